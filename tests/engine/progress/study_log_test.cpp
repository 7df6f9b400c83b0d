/*
 * Checks how BITACOR judges a finished section, stores it and reports trouble. It notes the
 * section and lesson in ULT_EJ and ULT_LEC, runs the checks that apply, showing a box for each one
 * that fails, and then either refuses or appends a log record and a fixed-width line to the
 * results file. A refusal leaves the log on the student's last record. DESCRIP, file_name_of,
 * ResultsLine and block_speed, which have to do with that line and with the speed ceiling, are
 * also tested on their own.
 */
#include "engine/progress/study_log.h"

#include "support.h"

#include <gmock/gmock.h>

#include <functional>
#include <optional>
#include <vector>


namespace engine {
namespace {

using testing::LogRecord;
using testing::oem;

// The tests read BITACOR's effects from three places: the log table, the message boxes and the
// results file. Boxes pile up during a test, so tests with several calls compare only those added
// since the last one.
class Bitacor : public testing::ProgressTest {
protected:
    // A call as the section steps make it, with the student's name and course.
    bool log_result(std::string_view lesson, std::string_view section, double wpm, double score, std::string_view start = "14:17:30")
    {
        // 0.9 is the starting pace in seconds, stored as 9 tenths in LAPSO_INI. The final pace
        // comes from state.TIEMPO instead.
        return BITACOR(engine, start, 0.9, engine.state.W2_NOMY, text(129), lesson, section, wpm, score);
    }

    // The text of a two-line box. Blanks at the end of the first text are cut before the line
    // break; the second text is used as it is.
    std::string box(int first, int second) const { return std::string(vok::trim_right(text(first))) + "\r\n" + text(second); }
};

// Each flag decides whether a failed check refuses the result or only warns: 403, or 149 for the
// initial test, goes with a refusal, and 404 or 150 with a kept result. A kept one goes on to the
// next check, so a zero score can warn and the minimum still refuse. The ceiling is checked before
// the score: at 481 words with a score of 0, only the ceiling's box appears.
TEST_F(Bitacor, EachCheckStoresOrRefusesByItsFlag)
{
    std::string const course_lesson = oem("Lección 4");
    std::string const own_text = oem("Página libre");
    // With every flag on, each failed check refuses; a case switches off just the one it is about.
    struct Flags {
        bool nPar1i { true };
        bool nPar2i { true };
        bool nPar3i { true };
        bool nPar4i { true };
    };
    struct Case {
        std::string_view what;
        std::string lesson;
        std::string_view section;
        double wpm;
        double score;
        Flags flags;
        bool stored;
        // The text numbers of the expected boxes, in the order they are shown. Empty means that no
        // box may appear, not that boxes go unchecked.
        std::vector<std::pair<int, int>> boxes;
        // The ceiling is this speed plus nPar4 percent: 240 x 2 = 480, so 480 is stored and 481 is
        // not. A period of 0 gives no speed to build on, and then even 5000 words per minute
        // passes.
        double period { 10 }; // the stored record's pace: 10 tenths at 20 characters is 240 wpm
    };
    // nPar1 500, nPar3 60, nPar4 100: an evaluation ceiling of 480 words per minute.
    std::vector<Case> const cases = {
        { "initial test too fast, refused", "", "EV0", 501, 90, {}, false, { { 148, 149 } } },
        { "initial test too fast, kept", "", "EV0", 501, 90, { .nPar1i = false }, true, { { 148, 150 } } },
        { "initial test at the ceiling, zero score: its only check", "", "EV0", 500, 0, {}, true, {} },
        { "drill zero score, refused", course_lesson, "EJ2", 200, 0, {}, false, { { 400, 403 } } },
        { "drill zero score, kept", course_lesson, "EJ2", 200, 0, { .nPar2i = false }, true, { { 400, 404 } } },
        { "drill score below zero, refused", course_lesson, "EJ5", 200, -25, {}, false, { { 400, 403 } } },
        { "drill below the minimum: not a drill check", course_lesson, "EJ7", 200, 10, {}, true, {} },
        { "practice below the minimum, refused", course_lesson, "PR1", 200, 59.9, {}, false, { { 401, 403 } } },
        { "practice below the minimum, kept", course_lesson, "PR1", 200, 59.9, { .nPar3i = false }, true, { { 401, 404 } } },
        { "practice at the minimum", course_lesson, "PR1", 200, 60, {}, true, {} },
        { "own-text practice has no minimum", own_text, "PR1", 200, 10, {}, true, {} },
        { "kept zero score, then the refused minimum", course_lesson, "PR1", 200, 0, { .nPar2i = false }, false, { { 400, 404 }, { 401, 403 } } },
        { "test above the ceiling, refused", course_lesson, "EV1", 481, 90, {}, false, { { 402, 403 } } },
        { "test at the ceiling", course_lesson, "EV1", 480, 90, {}, true, {} },
        { "test above the ceiling, kept", course_lesson, "EV1", 481, 90, { .nPar4i = false }, true, { { 402, 404 } } },
        { "the first refusal ends the checks", course_lesson, "EV1", 481, 0, {}, false, { { 402, 403 } } },
        { "test zero score, refused", course_lesson, "EV2", 200, 0, {}, false, { { 400, 403 } } },
        { "test below the minimum, refused", course_lesson, "EV2", 200, 30, {}, false, { { 401, 403 } } },
        { "own-text test below the minimum", own_text, "EV1", 200, 30, {}, true, {} },
        { "no stored pace gives no ceiling", course_lesson, "EV1", 5000, 90, {}, true, {}, 0 },
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.what);
        // The tables are closed while the student's pace for this case is written, and opened
        // again afterwards.
        engine.tables.close_all();
        student("ANA", c.period, 20);
        open_tables();
        EngineState& state = engine.state;
        state.nPar1 = 500;
        state.nPar3 = 60;
        state.nPar4 = 100;
        state.nPar1i = c.flags.nPar1i;
        state.nPar2i = c.flags.nPar2i;
        state.nPar3i = c.flags.nPar3i;
        state.nPar4i = c.flags.nPar4i;
        // Boxes and log records carry over from case to case, so each case measures what it adds
        // to these starting counts.
        size_t const boxes_before = boxes().size();
        int64_t const count_before = log().record_count();

        EXPECT_EQ(log_result(c.lesson, c.section, c.wpm, c.score), c.stored);

        std::vector<std::string> expected;
        for (auto const& [first, second] : c.boxes)
            expected.push_back(box(first, second));
        EXPECT_EQ(std::vector<std::string>(boxes().begin() + static_cast<long>(boxes_before), boxes().end()), expected);
        EXPECT_EQ(log().record_count(), count_before + (c.stored ? 1 : 0));
        // Set before any check, so a refusal sets them too.
        EXPECT_EQ(state.ULT_EJ, c.section);
        EXPECT_EQ(state.ULT_LEC, c.lesson);
    }
}

// Follows one accepted result into the log record and into the results line, where the same
// figures are rounded in different ways.
TEST_F(Bitacor, StoredRecordAndResultsLine)
{
    add_log({ { "ANA", oem("Lección 4"), "EJ2" } });
    open_tables();
    engine.state.TIEMPO = 0.7;
    engine.state.UltTextoSel = " ";
    engine.state.UltPalabraSel = 0;
    // An earlier line in the file shows that the result is added at the end and does not replace
    // what is there.
    files.files[vok::MemoryFileSystem::key("c:\\resulta.tx")] = "earlier line\r\n";
    // Another area is selected beforehand, so BITACOR has to select the log itself.
    engine.tables.select(areas::students);

    ASSERT_TRUE(log_result(oem("Lección 4"), "EJ7", 123.6, 87.5));

    EXPECT_EQ(engine.tables.selected(), areas::log);
    vok::dbf::Table& record = log();
    EXPECT_EQ(record.record_number(), 2);
    EXPECT_EQ(record.date("FECHA"), (vok::Date { 5, 3, 2024 }));
    EXPECT_EQ(record.text("HORA_INI"), "14:17:30");
    EXPECT_EQ(record.text("HORA_FIN"), "14:30:00");
    EXPECT_EQ(vok::trim_right(record.text("ALUMNO")), "ANA");
    EXPECT_EQ(vok::trim_right(record.text("CURSO")), text(129));
    EXPECT_EQ(vok::trim_right(record.text("LECCION")), oem("Lección 4"));
    EXPECT_EQ(record.text("PARTE"), "EJ7");
    EXPECT_EQ(record.number("PPM"), 124); // the field keeps whole words per minute
    EXPECT_EQ(record.number("LAPSO_INI"), 9);
    // The 0.7 seconds of TIEMPO, in tenths.
    EXPECT_EQ(record.number("LAPSO_FIN"), 7);
    EXPECT_EQ(vok::trim(record.text("TEXTO")), "");
    EXPECT_EQ(record.number("PALABRAS"), 0);
    // The log keeps the half point that the results line below rounds to 88.
    EXPECT_EQ(record.number("PUNTAJE"), 87.5);

    // Lesson, part, speed, score, speed x score, date, start, minutes, student.
    std::string const line = oem("Lección 4       ") + oem("Frases página   ") + " 124 " + " 88 " + " 108 "
        + "05/03/2024  " + "14:17:30 " + "12 " + "ANA                  " + "\r\n";
    // The column widths add up to this: 16 + 16 + 5 + 4 + 5 + 12 + 9 + 3 + 21, and 2 for the line
    // break.
    ASSERT_EQ(line.size(), 93u);
    EXPECT_EQ(results(), "earlier line\r\n" + line);
}

// Here the course and the lesson are fixed texts, not the student's own. A starting pace of 0 is
// stored as it is, and the selected text and its word count go into the record.
TEST_F(Bitacor, InitialEvaluationRecord)
{
    open_tables();
    engine.state.TIEMPO = 1.2;
    engine.state.UltTextoSel = "\\kolvam\\1\\EINICIAL.TXT";
    engine.state.UltPalabraSel = 612;

    ASSERT_TRUE(BITACOR(engine, "14:26:00", 0, engine.state.W2_NOMY, text(332), text(184), "EV0", 245, 80));

    EXPECT_EQ(log().number("LAPSO_INI"), 0);
    EXPECT_EQ(log().number("LAPSO_FIN"), 12);
    EXPECT_EQ(vok::trim_right(log().text("TEXTO")), "\\kolvam\\1\\EINICIAL.TXT");
    EXPECT_EQ(log().number("PALABRAS"), 612);
    EXPECT_EQ(vok::trim_right(log().text("CURSO")), text(332));
    // The initial evaluation has no part description.
    std::string const line = results();
    ASSERT_EQ(line.size(), 93u);
    // The part column is blank although a text was selected: the file name is reserved for
    // own-text lessons.
    EXPECT_EQ(line.substr(0, 32), vok::pad_right(text(184), 16) + vok::pad_right(" ", 16));
    // 245 x 80 / 100 = 196, and from 14:26:00 to 14:30:00 is 4 minutes.
    EXPECT_EQ(line.substr(32, 38), " 245  80  196 05/03/2024  14:26:00  4 ");
}

// Texts are cut one short of their column so that a blank always separates them: 15 of 16 for
// lesson and part, 20 of 21 for the student. A number too wide for its column becomes asterisks
// instead of losing digits: 12345 in four places, 100 minutes in two. A score of 100 just fits in
// three.
TEST(ResultsLine, FieldsAreCutAndPadded)
{
    ResultsLine const line {
        .lesson = "A lesson name far too long   ",
        .part = "mi_texto_largo_de_prueba.txt",
        .wpm = 12345,
        .score = 100,
        .date = { 31, 12, 2023 },
        .start_time = "23:59:59",
        .minutes = 100,
        .student = "A STUDENT NAME OF TWENTY-FIVE",
    };
    std::string const expected = std::string("A lesson name f ") + "mi_texto_largo_ " + "**** " + "100 " + "**** "
        + "31/12/2023  " + "23:59:59 " + "** " + "A STUDENT NAME OF TW " + "\r\n";
    EXPECT_EQ(line.format(), expected);
}

// Both kinds of slash end a folder name. A path without one is returned whole, and a path that
// ends in one has no file name, so the result is empty.
TEST(FileNameOf, SystemAndNativePaths)
{
    EXPECT_EQ(file_name_of("c:\\textos\\notas.txt"), "notas.txt");
    EXPECT_EQ(file_name_of("/home/ana/Documents/notas.txt"), "notas.txt");
    EXPECT_EQ(file_name_of("notas.txt"), "notas.txt");
    EXPECT_EQ(file_name_of("c:\\textos\\"), "");
}

// In an own-text lesson the part column shows the name of the student's file, where a course
// lesson shows the section's description. The log record keeps the full path.
TEST_F(Bitacor, OwnTextLessonLogsTheTextsFileName)
{
    open_tables();
    engine.state.UltTextoSel = "/home/ana/Documentos/cuento.txt";
    engine.state.UltPalabraSel = 1500;

    ASSERT_TRUE(log_result(oem("Página libre"), "PR1", 210, 80));

    EXPECT_EQ(results().substr(16, 16), "cuento.txt      ");
    EXPECT_EQ(vok::trim_right(log().text("TEXTO")), "/home/ana/Documentos/cuento.txt");
}

TEST_F(Bitacor, RefusalLeavesTheStudentsLastRecord)
{
    add_log({
        { .student = "ANA", .lesson = oem("Lección 4"), .section = "EJ2", .lapso_fin = 11 },
        { .student = "ANA", .lesson = oem("Lección 4"), .section = "EJ7", .lapso_fin = 12 },
        { .student = "ANABEL", .lesson = oem("Lección 4"), .section = "EJ2", .lapso_fin = 13 },
    });
    open_tables();
    // Starts on the first record, so the refusal has to move the log to record 2. Record 3 belongs
    // to ANABEL, whose name only begins like ANA's.
    log().go_top();

    EXPECT_FALSE(log_result(oem("Lección 4"), "EJ2", 100, 0));

    EXPECT_EQ(engine.tables.selected(), areas::log);
    EXPECT_EQ(log().record_number(), 2);
    EXPECT_EQ(log().number("LAPSO_FIN"), 12);
    EXPECT_EQ(results(), "");
}

// With no record of ANA's to stand on, the log is left past its end, where a numeric field reads
// as 0. ANABEL's 13 must not show through.
TEST_F(Bitacor, RefusalWithoutRecordsOfTheStudentLeavesTheEnd)
{
    add_log({ { .student = "ANABEL", .lesson = oem("Lección 4"), .section = "EJ2", .lapso_fin = 13 } });
    open_tables();

    EXPECT_FALSE(log_result(oem("Lección 4"), "EJ2", 100, 0));

    EXPECT_TRUE(log().at_end());
    EXPECT_EQ(log().number("LAPSO_FIN"), 0);
}

TEST_F(Bitacor, RefusedNetworkLockWritesNothing)
{
    add_log({ { .student = "ANA", .lesson = oem("Lección 2"), .section = "EJ3", .lapso_fin = 11 } });
    open_tables(true);
    // Another engine holds the lock of the record the append would write.
    std::unique_ptr<vok::dbf::Table> other;
    ASSERT_TRUE(vok::dbf::Table::open(path_of("BITACORA"), vok::dbf::OpenMode::Shared, &other).is_ok());
    // The log holds one record, so the append would write number 2. That lock can be held before
    // the record exists.
    ASSERT_TRUE(other->lock_record(2).is_ok());
    int64_t const start = desktop.virtual_clock().now();

    EXPECT_FALSE(log_result(oem("Lección 2"), "EJ6", 150, 70));

    // The lock is given up with a single box, not one for each try. Neither the log nor the
    // results file has changed, and the log stands on ANA's last stored record.
    EXPECT_EQ(boxes(), std::vector<std::string> { text(396) });
    EXPECT_EQ(log().record_count(), 1);
    EXPECT_EQ(log().record_number(), 1);
    EXPECT_EQ(log().text("PARTE"), "EJ3");
    // The virtual clock counts hundredths of a second, so eleven pauses of one second make 1100.
    EXPECT_EQ(results(), "");
    // Eleven tries, a second's pause after each.
    EXPECT_EQ(desktop.virtual_clock().now() - start, 1100);
    // The section is noted before the append is tried, so ULT_EJ names EJ6 although the log still
    // ends with EJ3.
    EXPECT_EQ(engine.state.ULT_EJ, "EJ6");

    // Once the other engine lets go, the result is stored and the lock released.
    other->unlock_all();
    EXPECT_TRUE(log_result(oem("Lección 2"), "EJ6", 150, 70));
    EXPECT_EQ(log().record_count(), 2);
    // The append has to release its own lock; the other engine proves it by taking the same lock
    // straight away.
    EXPECT_FALSE(log().holds_lock(2));
    EXPECT_TRUE(other->lock_record(2).is_ok());
}

// The log record is stored before the results file is written. When the file fails, the record
// stays, the call still returns true and the student sees one box.
TEST_F(Bitacor, FailedResultsFileKeepsTheRecord)
{
    open_tables();
    files.failing_writes[vok::MemoryFileSystem::key("c:\\resulta.tx")] = true;

    EXPECT_TRUE(log_result(oem("Lección 4"), "EJ2", 100, 50));

    EXPECT_EQ(log().record_count(), 1);
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_THAT(boxes()[0], ::testing::HasSubstr("resulta.tx"));
}

// A file that fails is named by its place in the chosen language, with the reason after it,
// and never by the path the machine stores it under.
TEST_F(Bitacor, FileProblemsAreNamedInTheChosenLanguage)
{
    struct Case {
        const char* name;
        int text;
        // A function, not a string, because text() depends on the language, which is chosen only
        // after this table is built.
        std::function<std::string()> expected; // the file's line
        bool stored;
    };
    const Case cases[] = {
        { "results file refused", 501, [this] { return "resulta.tx, " + text(771) + ": " + text(786); }, true },
        { "score too wide", 503, [this] { return "BITACORA.DBF: " + text(807) + "PUNTAJE"; }, true },
        // A log the disk or the file-size limit refuses: the real program, in tests/programs.
    };
    for (int language : { 1, 2 }) {
        for (const Case& c : cases) {
            // Names the case and the language, as each row runs once in both.
            SCOPED_TRACE(std::string(c.name) + " " + std::to_string(language));
            // A fresh, empty log each time.
            engine.tables.close_all();
            files.failing_writes.clear();
            std::filesystem::remove(path_of("BITACORA"));
            ASSERT_TRUE(vok::dbf::create_table(path_of("BITACORA"), vok::schemas::BITACORA()).is_ok());
            use_language(language);
            open_tables();
            std::size_t const boxes_before = boxes().size();
            double score = 50;
            if (c.text == 501)
                files.failing_writes[vok::MemoryFileSystem::key("c:\\resulta.tx")] = true;
            if (c.text == 503)
                score = 1e10;
            bool const stored = log_result(oem("Lección 4"), "EJ2", 100, score);

            EXPECT_EQ(stored, c.stored);
            ASSERT_EQ(boxes().size(), boxes_before + 1);
            EXPECT_EQ(boxes().back(), text(c.text) + "\r\n" + c.expected());
        }
    }
}

// EJ7 and EJ8 share one description. The initial evaluation and an unknown code give a single
// blank, not an empty string.
TEST_F(Bitacor, DescripByLanguage)
{
    struct Case {
        std::string_view code;
        int text;
    } const cases[] = {
        { "EJ4", 173 }, { "EJ5", 174 }, { "PR3", 175 }, { "EJ3", 176 }, { "EJ6", 177 }, { "PR2", 178 },
        { "EV2", 179 }, { "EJ2", 180 }, { "EJ7", 181 }, { "EJ8", 181 }, { "PR1", 182 }, { "EV1", 183 },
        { "EV0", 0 }, { "EVI", 0 }, { "", 0 },
    };
    for (int const language : { 1, 2 }) {
        use_language(language);
        for (Case const& c : cases) {
            std::string const expected = c.text ? text(c.text) : std::string(" ");
            // Without this check, an empty text would match an equally empty answer from DESCRIP
            // and the case would prove nothing.
            ASSERT_FALSE(expected.empty());
            EXPECT_EQ(DESCRIP(engine.state, c.code), expected) << language << " " << c.code;
        }
    }
}

// The period is in tenths of a second for each block of characters. At 8 tenths, 600 / 8 = 75
// blocks pass in a minute; at 30 characters each that is 2250, and the expected 450 counts five
// characters to a word. A period of 0 gives 0 instead of a division by zero.
TEST(BlockSpeed, PaceFormula)
{
    EXPECT_DOUBLE_EQ(block_speed(10, 20), 240);
    EXPECT_DOUBLE_EQ(block_speed(8, 30), 450);
    EXPECT_DOUBLE_EQ(block_speed(0, 30), 0);
}

}
}
