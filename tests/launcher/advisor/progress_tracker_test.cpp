// The launcher's progress rebuild from hand-made logs, and how it reads the current-student
// file and the log.

#include "launcher/advisor/advisor.h"
#include "launcher/shell/launcher_fixture.h"
#include "log_records.h"
#include "platform/base/program_exit.h"
#include "support/shipped_texts.h"

#include <optional>
#include <sstream>

namespace {

using advisor_test::LogRecord;
using advisor_test::part;
using launcher_test::Folder;
namespace fs = std::filesystem;

// Which lessons a flag array marks, as "10100" for lessons 1 and 3.
std::string lessons_marked(const std::array<bool, 6>& flags)
{
    std::string marked;
    // Element 0 of the six is skipped: lessons are numbered from 1, so element and lesson number
    // agree.
    for (std::size_t lesson = 1; lesson <= 5; ++lesson)
        marked += flags[lesson] ? '1' : '0';
    return marked;
}

// The progress in one line: the flags, the last lesson and speed, the practice time, the lessons
// complete and in progress, and the part counters that are not 0.
std::string described(const launcher::LauncherState& state)
{
    std::ostringstream line;
    // Tests compare this line as a whole, so a change of wording, order or spacing here has to be
    // made in the expected texts too. INICIO appears only while its flag is set, and the quotes
    // keep an empty last lesson visible. Trailing blanks are trimmed from the name, leading ones
    // are not.
    line << (state.INICIO ? "INICIO " : "") << "EV_INI " << state.EV_INI << " ULT_LEC '"
         << vok::trim_right(state.ULT_LEC) << "' ULTI_EVAL " << state.ULTI_EVAL << " TRABAJO_PR "
         << state.TRABAJO_PR << " COMP " << lessons_marked(state.LE_COMP) << " INCO "
         << lessons_marked(state.LE_INCO);
    for (std::size_t lesson = 1; lesson <= 5; ++lesson) {
        for (std::size_t slot = 1; slot <= 4; ++slot) {
            // Lesson and slot are written side by side, so EJ24 1 means lesson 2, slot 4, count 1.
            // Since zeros are left out, an expected line without a counter also demands that it be
            // 0.
            if (state.EJ[lesson][slot] != 0)
                line << " EJ" << lesson << slot << " " << state.EJ[lesson][slot];
        }
    }
    return line.str();
}

// One log in file order and the line that described() must give for it. The level flag comes last
// so that cases which don't need it can leave it out.
struct Case {
    const char* name;
    std::vector<LogRecord> log;
    const char* expected;
    bool lNivelB { false };
};

// The start and end times keep their equal defaults, so the record lasts 0 seconds, and its name
// holds neither a digit nor the lesson marker.
LogRecord initial(double speed = 250)
{
    return { "ANA", "Evaluacion", "EV0", speed };
}

// A record of a practice course: its lesson names hold no lesson digit.
LogRecord practice(std::string course, std::string start, std::string end, double speed = 0)
{
    // EJ2 is a part that lesson 4 counts, so a counter that moved here would show that the lesson
    // had been taken from something other than the name's digit.
    return { "ANA", "Centro A", "EJ2", speed, std::move(course), std::move(start), std::move(end) };
}

TEST(ProgressTracker, CountsTheLogAsItsRulesSay)
{
    // The slots follow from the part codes: EJ4, EJ5 and PR3 fill slots 1 to 3 of lesson 1; EJ3,
    // EJ6 and PR2 those of lessons 2 and 3; evaluations go to slot 4. Practice time is in seconds:
    // 10:00:00 to 10:10:00 gives 600, 23:59:00 to 00:04:30 gives 330, together 930, while the hour
    // of "Otro curso" adds nothing. In the case after it, the speed of 700 wipes out the 600
    // seconds gathered before, and the next ten minutes add none.
    const Case cases[] = {
        { "empty log", {}, "INICIO EV_INI 1 ULT_LEC '' ULTI_EVAL 0 TRABAJO_PR 0 COMP 00000 INCO 00000" },
        { "one record", { initial() },
            "INICIO EV_INI 1 ULT_LEC 'Evaluacion' ULTI_EVAL 0 TRABAJO_PR 0 COMP 00000 INCO 00000" },
        { "the first record is never counted, a second initial evaluation is", { initial(), initial(280) },
            "EV_INI 2 ULT_LEC 'Evaluacion' ULTI_EVAL 280 TRABAJO_PR 0 COMP 00000 INCO 00000" },
        { "lesson 1 complete",
            { initial(), part("Leccion 1", "EJ4"), part("Leccion 1", "EJ5"), part("Leccion 1", "PR3") },
            "EV_INI 1 ULT_LEC 'Leccion 1' ULTI_EVAL 300 TRABAJO_PR 0 COMP 10000 INCO 00000 EJ11 1 EJ12 1 "
            "EJ13 1" },
        { "lesson 2 without its evaluation at level B: complete",
            { initial(), part("Leccion 2", "EJ3"), part("Leccion 2", "EJ6"), part("Leccion 2", "PR2") },
            "EV_INI 1 ULT_LEC 'Leccion 2' ULTI_EVAL 300 TRABAJO_PR 0 COMP 01000 INCO 00000 EJ21 1 EJ22 1 "
            "EJ23 1",
            true },
        { "lesson 2 without its evaluation, not at level B: in progress",
            { initial(), part("Leccion 2", "EJ3"), part("Leccion 2", "EJ6"), part("Leccion 2", "PR2") },
            "EV_INI 1 ULT_LEC 'Leccion 2' ULTI_EVAL 300 TRABAJO_PR 0 COMP 00000 INCO 01000 EJ21 1 EJ22 1 "
            "EJ23 1" },
        { "lesson 3 complete while lesson 2 is not",
            { initial(), part("Leccion 3", "EJ3"), part("Leccion 3", "EJ6"), part("Leccion 3", "PR2"),
                part("Leccion 2", "EJ3") },
            "EV_INI 1 ULT_LEC 'Leccion 2' ULTI_EVAL 300 TRABAJO_PR 0 COMP 00100 INCO 01000 EJ21 1 EJ31 1 "
            "EJ32 1 EJ33 1",
            true },
        { "a drill's speed after an evaluation is the last speed",
            { initial(), part("Leccion 2", "EV2", 900), part("Leccion 2", "EJ3", 350) },
            "EV_INI 1 ULT_LEC 'Leccion 2' ULTI_EVAL 350 TRABAJO_PR 0 COMP 00000 INCO 01000 EJ21 1 EJ24 1" },
        { "an evaluation at 0 is the last speed",
            { initial(), part("Leccion 4", "EJ2", 900), part("Leccion 4", "EV1", 0) },
            "EV_INI 1 ULT_LEC 'Leccion 4' ULTI_EVAL 0 TRABAJO_PR 0 COMP 00000 INCO 00010 EJ41 1 EJ44 1" },
        { "a part of another lesson counts nowhere", { initial(), part("Leccion 3", "EJ4") },
            "EV_INI 1 ULT_LEC 'Leccion 3' ULTI_EVAL 300 TRABAJO_PR 0 COMP 00000 INCO 00000" },
        { "the lowest digit of the name decides the lesson", { initial(), part("Leccion 5 (4)", "EJ2") },
            "EV_INI 1 ULT_LEC 'Leccion 5 (4)' ULTI_EVAL 300 TRABAJO_PR 0 COMP 00000 INCO 00010 EJ41 1" },
        { "practice time counts after a speed above 800, course names trimmed, past midnight too",
            { initial(), part("Leccion 1", "EJ4", 900), practice("Curso de centro", "10:00:00", "10:10:00"),
                practice("  Curso de pagina", "23:59:00", "00:04:30"),
                practice("Otro curso", "11:00:00", "12:00:00") },
            "EV_INI 1 ULT_LEC 'Leccion 1' ULTI_EVAL 900 TRABAJO_PR 930 COMP 00000 INCO 10000 EJ11 1" },
        { "a speed resets the practice time, and after one of 800 or less none counts",
            { initial(), part("Leccion 1", "EJ4", 900), practice("Curso de columnas", "10:00:00", "10:10:00"),
                practice("Curso de columnas", "10:10:00", "10:20:00", 700),
                practice("Curso de columnas", "10:20:00", "10:30:00") },
            "EV_INI 1 ULT_LEC 'Leccion 1' ULTI_EVAL 700 TRABAJO_PR 0 COMP 00000 INCO 10000 EJ11 1" },
        { "a course record of a lesson counts as the lesson's",
            { initial(), part("Leccion 1", "EJ4", 900),
                { "ANA", "Leccion 1", "EJ5", 0, "Curso de centro", "10:00:00", "10:10:00" } },
            "EV_INI 1 ULT_LEC 'Leccion 1' ULTI_EVAL 900 TRABAJO_PR 0 COMP 00000 INCO 10000 EJ11 1 EJ12 1" },
        { "the last lesson is the last name with the marker",
            { initial(), part("Leccion 2", "EJ3"), practice("Curso de centro", "10:00:00", "10:01:00") },
            "EV_INI 1 ULT_LEC 'Leccion 2' ULTI_EVAL 300 TRABAJO_PR 0 COMP 00000 INCO 01000 EJ21 1" },
    };
    for (const Case& c : cases) {
        // Counted at once, and in two counts with the log cut at each record: the second count
        // reads only the records appended after the first, and the two give what one gives.
        for (std::size_t cut = 0; cut <= c.log.size(); ++cut) {
            SCOPED_TRACE(std::string(c.name) + ", cut after record " + std::to_string(cut));
            test_support::TemporaryFolder folder("vok-tracker");
            fs::path const path = folder / "BITACORA.DBF";
            // The table is created even when the cut is 0, so the first count then finds an
            // existing log without records.
            advisor_test::append_records(path, { c.log.begin(), c.log.begin() + static_cast<std::ptrdiff_t>(cut) }, true);

            // One state serves both counts: whatever the second needs to know about the records
            // already read must have stayed in it.
            launcher::LauncherState state;
            // The cases spell their course and lesson names to match these four texts, without
            // accents. Changing a text here means changing the logs as well.
            state.aTa.set(35, "Curso de centro");
            state.aTa.set(36, "Curso de columnas");
            state.aTa.set(37, "Curso de pagina");
            state.aTa.set(57, "Leccion");
            state.lNivelB = c.lNivelB;
            // The log is opened afresh for each count and released when the lambda returns,
            // because append_records then asks for it in Exclusive mode. A failed ASSERT leaves
            // the lambda, not the test.
            auto const count = [&] {
                std::unique_ptr<vok::dbf::Table> log;
                ASSERT_TRUE(vok::dbf::Table::open(path, vok::dbf::OpenMode::Shared, &log).is_ok());
                launcher::count_progress(state, *log);
            };
            count();
            advisor_test::append_records(path, { c.log.begin() + static_cast<std::ptrdiff_t>(cut), c.log.end() });
            // What the first count published must not show through.
            state.EJ[5][2] = 7;
            // No case expects anything of lesson 5, so a leftover would show as EJ52 7 or as a 1
            // in the last place of COMP, and 1234 is a speed in none of the logs. With the cut at
            // the end of the log nothing is appended, yet the second count still has to put the
            // right values back.
            state.LE_COMP[5] = true;
            state.ULTI_EVAL = 1234;
            count();

            EXPECT_EQ(described(state), c.expected);
        }
    }
}

// The tracker as the launcher runs it, on an install folder of its own.
class Tracker : public ::testing::Test {
protected:
    Tracker()
    {
        launcher.state.aTa = test_support::shipped_texts(1);
        // Message boxes are answered and other screens closed, so a box that comes up does not
        // hold the test; what it said can be read from desktop.boxes() afterwards.
        desktop.set_operator([](const vok::ScreenView& view) {
            return view.message_box ? vok::Action::answer() : vok::Action::close();
        });
    }

    // Gives the code the tracker ended the program with, or nullopt when it returned normally and
    // the launcher would go on.
    std::optional<int> exit_code_of_tracker()
    {
        try {
            launcher::CHECA_ESTADO(launcher);
        } catch (const vok::ProgramExit& exit) {
            return exit.code;
        }
        return std::nullopt;
    }
    fs::path log_path() const { return folder.folders.install / "BITACORA.DBF"; }

    // The order matters: members are built from top to bottom, files needs the folder, and the
    // launcher needs both desktop and files.
    Folder folder;
    vok::HeadlessDesktop desktop;
    vok::RealFileSystem files { folder.folders };
    launcher::Launcher launcher { desktop, files };
};

TEST_F(Tracker, ReadsTheCurrentStudentAndCountsTheirRecordsOnly)
{
    // Added to the log that the folder already has, as no new table is asked for. ANA gets 2
    // drills, her own EJ4 and the one stored with two leading blanks, so those blanks do not count
    // as a difference. For " ANA" all four EJ4 records and both initial evaluations count. BETO
    // has no records, and his evaluation count is 1 as with an empty log.
    advisor_test::append_records(log_path(),
        { { "ANA", "Evaluación inicial", "EV0", 250 }, part("Lección 1", "EJ4"),
            { "ANABEL", "Evaluación inicial", "EV0", 260 }, { "ANABEL", "Lección 1", "EJ4" },
            { "ANABEL", "Lección 1", "EJ4" }, { "  ANA", "Lección 1", "EJ4" } });
    struct Case {
        const char* file;
        const char* student;
        int drills;
        int evaluations;
    };
    const Case cases[] = {
        { "ANA", "ANA", 2, 1 },
        { "ANA\r\n", "ANA", 2, 1 },
        // Names compare exactly: ANA is not ANABEL.
        { "ANABEL", "ANABEL", 2, 1 },
        // A name that begins with a blank keeps every record.
        { " ANA", " ANA", 4, 2 },
        { "BETO", "BETO", 0, 1 },
    };
    // The same launcher runs the cases in turn, so counts must be replaced and not added to: BETO
    // follows a case that left 4 drills and has to show 0.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        folder.write_machine("UltAlumno.tx", c.file);
        EXPECT_EQ(exit_code_of_tracker(), std::nullopt);
        EXPECT_EQ(launcher.state.UltAlumno, c.student);
        EXPECT_EQ(launcher.state.EJ[1][1], c.drills);
        EXPECT_EQ(launcher.state.EV_INI, c.evaluations);
        // The tracker must not leave the log selected as the current table once it returns.
        EXPECT_EQ(launcher.tables.current(), nullptr);
    }
}

TEST_F(Tracker, EndsTheLauncherOnTheExitRequestOrWithoutAFile)
{
    struct Case {
        std::optional<std::string> file;
        std::optional<std::string> left;
    };
    // The leading @ is the request to end. The file is written back without it and without the
    // line end, cut to 20 characters: the 26 letters end at T.
    const Case cases[] = {
        { "@ANA", "ANA" },
        { "@ANA\r\n", "ANA" },
        { "@ABCDEFGHIJKLMNOPQRSTUVWXYZ", "ABCDEFGHIJKLMNOPQRST" },
        { std::nullopt, std::nullopt },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file.value_or("no file"));
        // Clears what the case before left, since the last case needs the file to be absent;
        // removing a missing file is no error.
        fs::remove(folder.folders.machine / "UltAlumno.tx");
        if (c.file)
            folder.write_machine("UltAlumno.tx", *c.file);
        EXPECT_EQ(exit_code_of_tracker(), 0);
        // Where there was no file, ending must not create one.
        EXPECT_EQ(fs::exists(folder.folders.machine / "UltAlumno.tx"), c.left.has_value());
        if (c.left) {
            EXPECT_EQ(Folder::read(folder.folders.machine / "UltAlumno.tx"), *c.left);
        }
    }
    // The boxes add up over the loop, so one check covers the four cases: neither way of ending
    // shows a message.
    EXPECT_TRUE(desktop.boxes().empty());
}

TEST(TrackerWriteBack, RefusedWriteIsToldAndTheLauncherStillEnds)
{
    vok::HeadlessDesktop desktop;
    desktop.set_operator([](const vok::ScreenView& view) {
        return view.message_box ? vok::Action::answer() : vok::Action::close();
    });
    vok::MemoryFileSystem files;
    files.files["c:\\UltAlumno.tx"] = "@ANA";
    // The request can be read, but writing the name back without its @ fails.
    files.failing_writes["c:\\UltAlumno.tx"] = true;
    launcher::Launcher launcher(desktop, files);
    launcher.state.aTa = test_support::shipped_texts(1);
    try {
        launcher::CHECA_ESTADO(launcher);
        // Reached only if the tracker returns instead of throwing ProgramExit.
        ADD_FAILURE() << "the launcher did not end";
    } catch (const vok::ProgramExit& exit) {
        EXPECT_EQ(exit.code, 0);
    }
    // Has to stop the test when it fails, because the next check reads the first box.
    ASSERT_EQ(desktop.boxes().size(), 1u);
    EXPECT_TRUE(desktop.boxes()[0].starts_with(launcher.state.aTa[630] + "\r\n")) << desktop.boxes()[0];
    // The refused write leaves the file as it was, with the request still in it.
    EXPECT_EQ(files.files["c:\\UltAlumno.tx"], "@ANA");
}

TEST_F(Tracker, LogInUseEndsTheProgramWithItsMessage)
{
    folder.write_machine("UltAlumno.tx", "ANA");
    // The variable keeps the log locked until the test ends; if it were dropped at once, the
    // tracker could open the log.
    auto const held = folder.hold("BITACORA.DBF", vok::dbf::OpenMode::Exclusive);
    EXPECT_EQ(exit_code_of_tracker(), 1);
    EXPECT_EQ(desktop.boxes(),
        std::vector<std::string> {
            "** PROBLEMAS CON EL ARCHIVO DE BITACORA INICIAL 2. REPORTAR AL SUPERVISOR. **" });
}

}
