// The results window's rules (selection, ranks, orders, report) and the window itself on the
// headless desktop with files in memory.

#include "engine/shell/engine_state.h"
#include "engine/students/report.h"
#include "engine/students/results.h"
#include "platform/base/program_exit.h"
#include "platform/headless/headless.h"
#include "support/shipped_texts.h"
#include "engine/students/results_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace students_test;
using engine::ResultsOrder;

// Both text tables are loaded before the first test and stay constant, so the tests can share
// them. Their entries are OEM text, which is why messages pass them through oem_to_utf8.
vok::Translations const spanish = test_support::shipped_texts(1);
vok::Translations const english = test_support::shipped_texts(2);

// Results lines count columns in bytes, so the accented names have to be in the one-byte OEM code
// page before they are compared or measured. In UTF-8 "Lección 1" would take ten bytes instead of
// nine.
std::string oem(std::string_view utf8) { return vok::utf8_to_oem(utf8); }

// The lesson and part names of the lines, "lesson/part" each, trimmed, in UTF-8.
std::vector<std::string> names_of(const std::vector<std::string>& lines)
{
    std::vector<std::string> names;
    // Lesson is columns 1 to 15, part 17 to 31 and speed 33 to 36. The speed comes along as a
    // third piece because it tells apart results that share lesson and part. A line must have at
    // least 32 characters, or substr throws; a blank one gives "//".
    for (const std::string& line : lines)
        names.push_back(vok::oem_to_utf8(std::string(vok::trim(line.substr(0, 15))) + "/"
            + std::string(vok::trim(line.substr(16, 15))) + "/" + std::string(vok::trim(line.substr(32, 4)))));
    return names;
}

// Ranks are two-digit texts, and different texts may share one: "Centro" and "Página" are both 07,
// so the lesson order has to settle such ties by something else. The trailing blanks of "Visual
// página  " do not count, as a field cut from a results line is padded.
TEST(ResultsRanks, LessonAndPartRanksFollowTheirTexts)
{
    struct Case {
        const char* lesson;
        const char* rank;
    } const lessons[] {
        { "Prueba inicial", "01" }, { "Eval. inicial", "01" }, { "Lección 1", "02" }, { "Lección 2", "03" }, { "Lección 3", "04" },
        { "Lección 4", "05" }, { "Lección 5", "06" }, { "Centro", "07" }, { "Página", "07" },
        { "Centro libre", "08" }, { "Eval. Pág libre", "08" },
    };
    for (const auto& c : lessons)
        EXPECT_EQ(engine::ORLEC(spanish, oem(c.lesson)), c.rank) << c.lesson;

    struct Part {
        const char* part;
        const char* rank;
    } const parts[] {
        { "Visual centro", "01" }, { "Visual columnas", "01" }, { "Visual página  ", "01" },
        { "Frases centro", "02" }, { "Frases página", "02" }, { "Práct. columnas", "03" }, { "Práct. página", "03" },
        { "Eval. columnas", "04" }, { "Eval. página", "04" },
        // Exact equality: neither a prefix nor a longer text; the initial evaluation and
        // file names of own texts take the last slot.
        { "Visual", "05" }, { "Visual centro x", "05" }, { " ", "05" }, { "cuento.txt", "05" },
    };
    for (const auto& c : parts)
        EXPECT_EQ(engine::OREJ(spanish, oem(c.part)), c.rank) << c.part;

    // A translation file without the texts ranks nothing ahead of anything.
    vok::Translations const none;
    // With no texts to match, a lesson falls to 07 and a part to 05, the same ranks that unmatched
    // names get. In particular a blank part must not match a text that is absent and so move up to
    // 01.
    EXPECT_EQ(engine::ORLEC(none, "Lesson 1"), "07");
    EXPECT_EQ(engine::OREJ(none, " "), "05");
}

TEST(ResultsOrders, EachRadioCaptionChoosesItsOwnOrderInBothLanguages)
{
    // Order is chosen by the caption's text and not by a button number, so the test takes the
    // captions from each language's own table. A caption that matches none leaves the lines as
    // given.
    for (const vok::Translations* aTa : { &spanish, &english }) {
        EXPECT_EQ(engine::order_of(*aTa, (*aTa)[57]), ResultsOrder::Lesson) << (*aTa)[57];
        EXPECT_EQ(engine::order_of(*aTa, (*aTa)[167]), ResultsOrder::Speed) << (*aTa)[167];
        EXPECT_EQ(engine::order_of(*aTa, (*aTa)[168]), ResultsOrder::Effective) << (*aTa)[168];
        EXPECT_EQ(engine::order_of(*aTa, (*aTa)[164]), ResultsOrder::Date) << (*aTa)[164];
        EXPECT_EQ(engine::order_of(*aTa, "?"), ResultsOrder::AsGiven);
    }
}

// The speeds 200 to 230 serve as labels: they show in the result which lines were taken. "ANABEL",
// "ana" and "AN" cover a longer name, another case and a shorter name.
TEST(StudentResults, TakesOnlyTheExactNameInFileOrder)
{
    std::string const file = results_file({
        { "Lección 1", "Visual centro", 200, 90, { 1, 3, 2024 }, "10:00:00", "ANA" },
        { "Lección 1", "Visual centro", 210, 90, { 1, 3, 2024 }, "10:10:00", "ANABEL" },
        { "Lección 1", "Visual centro", 220, 90, { 1, 3, 2024 }, "10:20:00", "ana" },
        { "Lección 1", "Visual centro", 230, 90, { 1, 3, 2024 }, "10:30:00", "AN" },
    });
    // A line ended by LF only, and a last line without its line end, count too.
    std::string line = results_line({ "Lección 2", "Visual columnas", 240, 90, { 2, 3, 2024 }, "10:40:00", "ANA" });
    // Cuts off the CR LF, so that the line can be added below once with LF alone and once with no
    // ending.
    line.erase(line.size() - 2);
    std::string const with_odd_ends = file + line + "\n" + line;

    // The name is asked for with trailing blanks and still matches, while the order of the file is
    // kept.
    std::vector<std::string> const selected = engine::student_results(with_odd_ends, "ANA   ");
    EXPECT_EQ(names_of(selected),
        (std::vector<std::string> { "Lección 1/Visual centro/200", "Lección 2/Visual columnas/240",
            "Lección 2/Visual columnas/240" }));
    // The line ending is removed whichever form it had, so each line taken is exactly the 91
    // columns that the sorting and the report index into.
    for (const std::string& taken : selected)
        EXPECT_EQ(taken.size(), 91u);
    // An empty or blank name selects nothing. Without that rule a blank line of 91 columns, whose
    // name field is blank too, would count as a result of the student " ".
    EXPECT_TRUE(engine::student_results(file, "").empty());
    EXPECT_TRUE(engine::student_results(file + std::string(91, ' ') + "\r\n", " ").empty());
}

// One set of lines is sorted in four ways, each time from the same constant input, so no case
// depends on the one before. Lesson and date run upwards, speed and effective speed downwards.
TEST(SortResults, OrdersByLessonSpeedEffectiveSpeedAndDate)
{
    std::vector<std::string> const lines = engine::student_results(results_file({
        { "Lección 2", "Práct. columnas", 250, 80, { 3, 3, 2024 }, "09:00:00" },
        { "Centro libre", "cuento.txt", 300, 50, { 4, 3, 2024 }, "09:00:00" },
        { "Lección 2", "Visual columnas", 1200, 10, { 4, 3, 2024 }, "08:00:00" },
        { "Centro", "Práct. centro", 0, 0, { 2, 3, 2024 }, "11:00:00" },
        { "Lección 2", "Visual columnas", 400, 100, { 2, 3, 2024 }, "10:00:00" },
        { "Prueba inicial", " ", 180, 90, { 1, 3, 2024 }, "09:00:00" },
        { "Lección 1", "Frases centro", 500, 20, { 2, 3, 2024 }, "09:30:00" },
    }),
        "ANA");
    // Effective speed is speed times score over 100. The fastest line, 1200 at 10 %, comes to 120
    // and so drops behind 180 at 90 %, which is 162. By lesson, the two "Visual columnas" lines of
    // "Lección 2" tie on both ranks, and 400 goes before 1200 although the file has them the other
    // way round. By date, the three results of 2 March follow their times: 09:30, 10:00, 11:00.
    struct Case {
        ResultsOrder order;
        std::vector<std::string> names;
    } const cases[] {
        { ResultsOrder::Lesson,
            { "Prueba inicial//180", "Lección 1/Frases centro/500", "Lección 2/Visual columnas/400",
                "Lección 2/Visual columnas/1200", "Lección 2/Práct. columnas/250", "Centro/Práct. centro/0",
                "Centro libre/cuento.txt/300" } },
        { ResultsOrder::Speed,
            { "Lección 2/Visual columnas/1200", "Lección 1/Frases centro/500", "Lección 2/Visual columnas/400",
                "Centro libre/cuento.txt/300", "Lección 2/Práct. columnas/250", "Prueba inicial//180",
                "Centro/Práct. centro/0" } },
        // Effective speeds 200, 150, 120, 100, 400, 162, 0.
        { ResultsOrder::Effective,
            { "Lección 2/Visual columnas/400", "Lección 2/Práct. columnas/250", "Prueba inicial//180",
                "Centro libre/cuento.txt/300", "Lección 2/Visual columnas/1200", "Lección 1/Frases centro/500",
                "Centro/Práct. centro/0" } },
        { ResultsOrder::Date,
            { "Prueba inicial//180", "Lección 1/Frases centro/500", "Lección 2/Visual columnas/400",
                "Centro/Práct. centro/0", "Lección 2/Práct. columnas/250", "Lección 2/Visual columnas/1200",
                "Centro libre/cuento.txt/300" } },
    };
    for (const auto& c : cases)
        EXPECT_EQ(names_of(engine::sort_results(spanish, lines, c.order)), c.names) << static_cast<int>(c.order);
}

TEST(SortResults, UnreadableDatesComeFirstAndUnreadableSpeedsLast)
{
    // Overwrites a field in place. The column is 1-based, and as many characters are replaced as
    // the text has, so the line keeps its width and the later fields stay where they are. Speed
    // starts at column 33, date at 47 and time at 59.
    auto with = [](std::string line, std::size_t column, std::string_view text) {
        line.replace(column - 1, text.size(), text);
        return line;
    };
    std::string const base = results_line({ "Lección 1", "Visual centro", 300, 90, { 5, 3, 2024 }, "10:00:00" });
    // Four variants of one line: speed "ab", speed 900 on a day that does not exist, a blank
    // speed, and speed 50 one second before the common time of 10:00:00.
    std::vector<std::string> const lines = engine::student_results(
        with(base, 33, "  ab") + with(with(base, 33, " 900"), 47, "31/02/2024") + with(base, 33, "    ")
            + with(with(base, 33, "  50"), 59, "09:59:59"),
        "ANA");
    EXPECT_EQ(names_of(engine::sort_results(spanish, lines, ResultsOrder::Speed)).front(), "Lección 1/Visual centro/900");
    // 31/02/2024 is well formed but no calendar day, so it sorts before the real dates. Next comes
    // 09:59:59, and the two lines with equal date and time keep their file order.
    EXPECT_EQ(names_of(engine::sort_results(spanish, lines, ResultsOrder::Date)),
        (std::vector<std::string> { "Lección 1/Visual centro/900", "Lección 1/Visual centro/50",
            "Lección 1/Visual centro/ab", "Lección 1/Visual centro/" }));
    // With 900 first and 50 second, the unreadable and the blank speed can only be in the last two
    // places. Their order between themselves is left open.
    std::vector<std::string> const by_speed = names_of(engine::sort_results(spanish, lines, ResultsOrder::Speed));
    EXPECT_EQ(by_speed[1], "Lección 1/Visual centro/50");
}

// The name's field starts after 25 blanks and is 20 wide; half the free room, rounded down, goes
// before the name. JUAN leaves 16, so 25 + 8 = 33 blanks; PEDRO leaves 15, so 25 + 7 = 32. No
// blanks follow the name.
TEST(ReportText, CentresTheNameInTwentyColumnsAndDropsItFromTheBody)
{
    struct Case {
        std::string name;
        std::string second_line;
    } const cases[] {
        { "ABCDEFGHIJKLMNOPQRST", std::string(25, ' ') + "ABCDEFGHIJKLMNOPQRST" },
        { "JUAN", std::string(33, ' ') + "JUAN" },
        { "PEDRO", std::string(32, ' ') + "PEDRO" },
        // A name never takes the date's place.
        { "YYYYYYYYYY", std::string(30, ' ') + "YYYYYYYYYY" },
        { "", std::string(35, ' ') },
    };
    for (const auto& c : cases) {
        // An empty name selects nothing, so that case searches for "x" and puts a single blank
        // line in place of the result. This is the line the window shows for a student without
        // results.
        std::vector<std::string> const lines = engine::student_results(
            results_file({ { "Lección 1", "Visual centro", 300, 90, { 5, 3, 2024 }, "10:00:00", c.name },
                { "Lección 2", "Visual columnas", 310, 90, { 6, 3, 2024 }, "10:00:00", c.name } }),
            c.name.empty() ? "x" : c.name);
        std::vector<std::string> const shown = c.name.empty() ? std::vector<std::string> { std::string(91, ' ') } : lines;
        // report_text is given no name: it has to take it from the lines themselves, where it
        // stands after column 70.
        std::string const report = engine::report_text(spanish, shown, { 7, 3, 2024 });
        ASSERT_EQ(report.substr(report.size() - 2), "\r\n");
        std::vector<std::string> const report_lines = lines_of(report);
        // Seven heading lines come before the body. lines_of adds no empty line after the last CR
        // LF, so the count is exact; it is asserted because the checks below index into the lines.
        ASSERT_EQ(report_lines.size(), 7 + shown.size()) << c.name;
        EXPECT_EQ(report_lines[0], spanish[188]);
        EXPECT_EQ(report_lines[1], c.second_line);
        EXPECT_EQ(report_lines[2], std::string(30, ' ') + "07/03/2024");
        EXPECT_EQ(report_lines[3], "");
        EXPECT_EQ(report_lines[4], std::string(70, '-'));
        EXPECT_EQ(report_lines[5], spanish[189]);
        EXPECT_EQ(report_lines[6], std::string(70, '-'));
        // The first 70 columns pass unchanged; what is cut off is the name, which the second line
        // already shows.
        for (std::size_t i = 0; i < shown.size(); ++i)
            EXPECT_EQ(report_lines[7 + i], shown[i].substr(0, 70)) << c.name;
    }
}

// Each column title of the report stands over its column as the results line fills it: the
// figures' titles end where the figures end, the others begin where their field begins.
TEST(ReportText, ColumnTitlesStandOverTheirColumnsInBothLanguages)
{
    struct Run {
        std::size_t first;
        std::size_t last; // 1-based, inclusive
    };
    // The runs of non-blanks of a line.
    auto runs_of = [](std::string_view line) {
        std::vector<Run> runs;
        for (std::size_t at = line.find_first_not_of(' '); at != std::string_view::npos;) {
            // The 0-based position just past a run equals the 1-based position of its last
            // character, so end needs no correction. In "ab cd" the runs are 1 to 2 and 4 to 5;
            // the second has no blank after it and ends at the size of the line.
            std::size_t const end = std::min(line.find(' ', at), line.size());
            runs.push_back({ at + 1, end });
            at = line.find_first_not_of(' ', end);
        }
        return runs;
    };
    // Every field filled to its width, so each run of the body line is one whole field.
    std::string const body = engine::ResultsLine { .lesson = std::string(15, 'L'),
        .part = std::string(15, 'S'),
        .wpm = 1234,
        .score = 100,
        .date = { 31, 12, 2024 },
        .start_time = "23:59:59",
        .minutes = 45,
        .student = "ANA" }
                                 .format();
    // True for speed, percentage and effective speed, the right-aligned figures: "%" is one
    // character and must stand over the last digit of 100. The minutes are compared at their
    // beginning, since "Min" is wider than two digits.
    bool const ends_aligned[] = { false, false, true, true, true, false, false, false };
    for (const vok::Translations* texts : { &spanish, &english }) {
        std::vector<std::string> const report = lines_of(engine::report_text(*texts, { body }, { 7, 3, 2024 }));
        ASSERT_EQ(report.size(), 8u);
        std::vector<Run> const titles = runs_of(report[5]);
        std::vector<Run> const fields = runs_of(report[7]);
        // Eight runs, not nine: the student's name is not part of the report's body. Both counts
        // must hold before titles and fields can be compared pair by pair.
        ASSERT_EQ(fields.size(), 8u) << report[7];
        ASSERT_EQ(titles.size(), 8u) << vok::oem_to_utf8(report[5]);
        for (std::size_t i = 0; i < 8; ++i) {
            if (ends_aligned[i])
                EXPECT_EQ(titles[i].last, fields[i].last) << vok::oem_to_utf8(report[5]) << " title " << i;
            else
                EXPECT_EQ(titles[i].first, fields[i].first) << vok::oem_to_utf8(report[5]) << " title " << i;
        }
    }
}

// ---- The window

class ResultsWindow : public ::testing::Test {
protected:
    // The members are built in the order of their declaration, so files and desktop exist before
    // the engine that is made from them. The options only capture this; the editor function runs
    // later, when Print is used.
    ResultsWindow()
        : desktop(options_with_editor())
        , engine(desktop, files)
    {
        desktop.open_console_window("vok");
        engine.state.aTa = spanish;
        engine.state.UltAlumno = "ANA";
        // The lines are in none of the sorted orders, so a list left as read would fail. ANABEL's
        // line must never appear, in the list or in the report.
        files.files["c:\\resulta.tx"] = results_file({
            { "Lección 2", "Visual columnas", 250, 80, { 3, 3, 2024 }, "10:00:00" },
            { "Lección 1", "Visual centro", 1200, 50, { 1, 3, 2024 }, "11:00:00" },
            { "Lección 1", "Visual centro", 300, 90, { 1, 3, 2024 }, "12:00:00", "ANABEL" },
            { "Prueba inicial", " ", 180, 90, { 28, 2, 2024 }, "09:00:00" },
        });
    }

    // The editor notes the path and the report's body as it stands when it opens.
    vok::HeadlessOptions options_with_editor()
    {
        vok::HeadlessOptions options;
        options.start_date = { 7, 3, 2024 };
        options.editor = [this](std::string_view path) {
            opened_paths.emplace_back(path);
            // The body is read at the moment of opening, because a later sort writes the same file
            // again and the content the editor was given would be lost.
            opened.push_back(report_body());
            // Read at each call, so a test can set editor_status before run() and make the editor
            // fail.
            return editor_status;
        };
        return options;
    }

    std::vector<std::string> report_body()
    {
        // The file is UTF-8, while names_of cuts by byte position. Converting back to OEM makes
        // one byte one column again.
        std::vector<std::string> body = lines_of(vok::utf8_to_oem(files.files["c:\\VistaPrevia.tx"]));
        // Drops the seven heading lines. The limit keeps the erase within a shorter text, such as
        // a report that was never written, which then gives an empty body.
        body.erase(body.begin(), body.begin() + std::min<std::size_t>(7, body.size()));
        return names_of(body);
    }

    // Runs the window with `script` until its end; the exit code.
    int run(vok::ScriptOperator script)
    {
        // The script is kept in the fixture because the desktop calls it again for each step and
        // it has to remember how far it has come.
        m_script = std::move(script);
        desktop.set_operator([this](const vok::ScreenView& view) { return m_script(view); });
        try {
            // Finish ends the program by throwing ProgramExit, which is caught here so that the
            // test can go on and look at the state left behind.
            engine::RESULTADOS(engine, true);
        } catch (const vok::ProgramExit& exit) {
            return exit.code;
        }
    }

    // The window's results list is recognised by its kind, the first multi-line text found. The
    // result is null when no such control exists, as after Finish.
    const vok::ControlState* list() const
    {
        for (const vok::ControlState* state : desktop.controls().controls())
            if (state->kind == vok::ControlKind::MultiLineText)
                return state;
        return nullptr;
    }

    // A step that notes the list's lesson names and speeds, and the report's body.
    vok::Step note()
    {
        // Sends no input, so it can stand between two clicks without changing what it observes.
        // Without a list it stores an empty entry, which keeps listed and reported in step with
        // each other.
        return [this](const vok::ScreenView&) -> std::optional<vok::Action> {
            const vok::ControlState* shown = list();
            listed.push_back(shown ? names_of(lines_of(shown->caption)) : std::vector<std::string> {});
            reported.push_back(report_body());
            return vok::Action::nothing();
        };
    }

    // Captions on the screen are OEM, so the UTF-8 literal must be converted or an accented one
    // such as "Lección" would not be found.
    static vok::Step click_caption(const char* text) { return vok::steps::click_caption(vok::utf8_to_oem(text)); }
    // Buttons are found by the face for language 1, which has to agree with the Spanish texts the
    // constructor puts into the engine.
    static vok::Step finish() { return vok::steps::click_face(vok::language_face(1, 6)); }
    static vok::Step print() { return vok::steps::click_face(vok::language_face(1, 12)); }

    std::vector<std::string> opened_paths;
    // Entry i is the report body at the time opened_paths[i] was opened.
    std::vector<std::vector<std::string>> opened;
    vok::Status editor_status;
    vok::MemoryFileSystem files;
    vok::HeadlessDesktop desktop;
    engine::Engine engine;
    std::vector<std::vector<std::string>> listed;
    std::vector<std::vector<std::string>> reported;

private:
    vok::ScriptOperator m_script;
};

TEST_F(ResultsWindow, OpensInDateOrderAndEachRadioSortsTheListAndTheReport)
{
    // The first note comes before any click and so shows the order at opening. Speed and effective
    // speed give the same sequence here (1200, 250, 180 and 600, 200, 162), so the lesson order is
    // chosen between them; otherwise a click without effect would go unnoticed.
    vok::ScriptOperator script;
    script.then(note()).then(click_caption("Velocidad")).then(note()).then(click_caption("Lección")).then(note());
    script.then(click_caption("Vel. efectiva")).then(note()).then(click_caption("Fecha")).then(note()).then(finish());
    EXPECT_EQ(run(std::move(script)), 0);

    std::vector<std::string> const by_date { "Prueba inicial//180", "Lección 1/Visual centro/1200", "Lección 2/Visual columnas/250" };
    std::vector<std::vector<std::string>> const expected {
        by_date,
        { "Lección 1/Visual centro/1200", "Lección 2/Visual columnas/250", "Prueba inicial//180" },
        { "Prueba inicial//180", "Lección 1/Visual centro/1200", "Lección 2/Visual columnas/250" },
        { "Lección 1/Visual centro/1200", "Lección 2/Visual columnas/250", "Prueba inicial//180" },
        by_date,
    };
    EXPECT_EQ(listed, expected);
    EXPECT_EQ(reported, expected); // the report follows the list at every sort
    // Finish took the window down before the run ended.
    EXPECT_EQ(list(), nullptr);
    EXPECT_FALSE(engine.state.ComeSug1);
}

// Each column title stands over its own column of the results lines (1-based, each field with
// the blank after it), in both languages.
TEST(ResultsTitles, EachTitleStandsOverItsColumn)
{
    struct Field {
        int first;
        int last;
    };
    // The fields join without gaps and cover all 91 columns. The ninth, 71 to 91, is the student's
    // name, which the list shows and the report leaves out.
    static constexpr Field fields[] = { { 1, 16 }, { 17, 32 }, { 33, 37 }, { 38, 41 }, { 42, 46 }, { 47, 58 },
        { 59, 67 }, { 68, 70 }, { 71, 91 } };
    for (const vok::Translations* texts : { &spanish, &english }) {
        std::string const titles = (*texts)[169];
        std::vector<int> fields_titled;
        for (std::size_t start = titles.find_first_not_of(' '); start != std::string::npos;
             start = titles.find_first_not_of(' ', start)) {
            std::size_t const end = std::min(titles.find(' ', start), titles.size());
            int const first = static_cast<int>(start) + 1;
            int const last = static_cast<int>(end);
            // A title must lie wholly inside one field; one that crosses a border matches none and
            // fails here with its text and column.
            auto const field = std::find_if(std::begin(fields), std::end(fields),
                [&](const Field& f) { return first >= f.first && last <= f.last; });
            EXPECT_NE(field, std::end(fields)) << vok::oem_to_utf8(titles.substr(start, end - start)) << " at " << first;
            // Without this test a title that fits nowhere would be recorded as a tenth field,
            // index 9.
            if (field != std::end(fields))
                fields_titled.push_back(static_cast<int>(field - std::begin(fields)));
            start = end;
        }
        // Each field must have exactly one word over it, in order. A title of two words would
        // repeat its index, and a missing one would leave a gap.
        EXPECT_EQ(fields_titled, (std::vector<int> { 0, 1, 2, 3, 4, 5, 6, 7, 8 })) << vok::oem_to_utf8(titles);
    }
}

// The list carries the titles as its own title row in its monospaced face, and is wide enough
// for a whole line, the name at its end included, beside its scroll bar.
TEST_F(ResultsWindow, TheListTitlesItsColumnsAndShowsWholeLines)
{
    vok::ScriptOperator script;
    std::optional<vok::ControlState> shown;
    bool in_sight = false;
    script.then([&](const vok::ScreenView& view) -> std::optional<vok::Action> {
        if (const vok::ControlState* state = list()) {
            // Copied, because the control is gone once Finish has taken the window down, and the
            // checks below run after that.
            shown = *state;
            // Nothing covers it, not even the bottom bar at 640x480.
            in_sight = view.controls.covering(state->id).empty();
        }
        return vok::Action::nothing();
    });
    script.then(finish());
    EXPECT_EQ(run(std::move(script)), 0);
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->header, spanish[169]);
    EXPECT_EQ(shown->font, "8.Courier");
    EXPECT_FALSE(shown->wrap);
    constexpr int scroll_bar = 16;
    std::string const line = lines_of(shown->caption).front();
    EXPECT_EQ(line.size(), 91u);
    EXPECT_NE(line.find("ANA"), std::string::npos);
    // The width is measured in the list's own font. The scroll bar takes its 16 from the same
    // rectangle, so the line has to fit into what is left.
    EXPECT_LE(desktop.text_extent(shown->id, line).width + scroll_bar, shown->rect.width);
    // Within the window's frame; nothing of the window lies over it.
    EXPECT_GE(shown->rect.x, 3 + 2);
    EXPECT_LE(shown->rect.x + shown->rect.width, 3 + 626 - 2);
    EXPECT_TRUE(in_sight);
}

// Lines stored while the initial evaluation was "Eval. inicial" stay first with those stored
// since, on screen and in the report.
TEST_F(ResultsWindow, TheInitialEvaluationUnderItsFormerNameSortsFirstByLesson)
{
    // Both names of the initial evaluation have rank 01, and the one of 2023 comes before the one
    // of 2024. After them follow ranks 02, 05 and 07, so "Centro" is last although its speed is
    // the highest.
    files.files["c:\\resulta.tx"] = results_file({
        { "Lección 4", "Visual página", 250, 80, { 3, 3, 2024 }, "10:00:00" },
        { "Eval. inicial", " ", 150, 90, { 2, 3, 2023 }, "09:00:00" },
        { "Lección 1", "Visual centro", 300, 90, { 1, 3, 2024 }, "11:00:00" },
        { "Centro", "Práct. centro", 400, 90, { 4, 3, 2024 }, "11:00:00" },
        { "Prueba inicial", " ", 180, 90, { 28, 2, 2024 }, "09:00:00" },
    });
    vok::ScriptOperator script;
    script.then(click_caption("Lección")).then(note()).then(finish());
    EXPECT_EQ(run(std::move(script)), 0);
    std::vector<std::string> const by_lesson { "Eval. inicial//150", "Prueba inicial//180", "Lección 1/Visual centro/300",
        "Lección 4/Visual página/250", "Centro/Práct. centro/400" };
    EXPECT_EQ(listed, (std::vector<std::vector<std::string>> { by_lesson }));
    EXPECT_EQ(reported, (std::vector<std::vector<std::string>> { by_lesson }));
}

TEST_F(ResultsWindow, CloseRequestsAndEnterSortAgainButNeverEndIt)
{
    // If the close request or Enter ended the window, the note would never be taken and listed
    // would stay empty. The speed order chosen before them must still be in place afterwards.
    vok::ScriptOperator script;
    script.then(click_caption("Velocidad")).then(vok::steps::close()).then(vok::steps::press(vok::key::enter));
    script.then(note()).then(finish());
    EXPECT_EQ(run(std::move(script)), 0);
    ASSERT_EQ(listed.size(), 1u);
    EXPECT_EQ(listed[0].front(), "Lección 1/Visual centro/1200");
}

TEST_F(ResultsWindow, ControlsHiddenUntilTheFirstSortAreShownAtOpening)
{
    vok::ScriptOperator script;
    bool shown = false;
    // Looks at the window in the very first step, before any click: the Print button and two of
    // the captions can only be visible if opening the window has already sorted once.
    script.then([&](const vok::ScreenView& view) -> std::optional<vok::Action> {
        shown = view.controls.visible_with_face(vok::language_face(1, 12)) && view.controls.visible_with_caption(spanish[166])
            && view.controls.visible_with_caption(spanish[57]);
        return vok::Action::nothing();
    });
    script.then(finish());
    EXPECT_EQ(run(std::move(script)), 0);
    EXPECT_TRUE(shown);
}

TEST_F(ResultsWindow, PrintOpensTheReportOfTheLastSortEachTime)
{
    vok::ScriptOperator script;
    // The first Print follows no click and so gets the date order of the opening. The last two
    // have no sort between them and must open the same report twice.
    script.then(print()).then(click_caption("Velocidad")).then(print()).then(print()).then(finish());
    EXPECT_EQ(run(std::move(script)), 0);
    // The editor is a program outside the engine, so it is handed the resolved path and not the
    // engine's own "c:\\" name.
    std::string const path = files.resolve("c:\\VistaPrevia.tx").string();
    EXPECT_EQ(opened_paths, (std::vector<std::string> { path, path, path }));
    std::vector<std::string> const by_date { "Prueba inicial//180", "Lección 1/Visual centro/1200", "Lección 2/Visual columnas/250" };
    std::vector<std::string> const by_speed { "Lección 1/Visual centro/1200", "Lección 2/Visual columnas/250", "Prueba inicial//180" };
    EXPECT_EQ(opened, (std::vector<std::vector<std::string>> { by_date, by_speed, by_speed }));
}

TEST_F(ResultsWindow, AFailedReportIsToldAndNeverOpened)
{
    // The older report is still there when the write fails. Print must not open it, or the user
    // would take its old content for the present results.
    files.files["c:\\VistaPrevia.tx"] = "an older report";
    files.failing_writes["c:\\VistaPrevia.tx"] = true;
    vok::ScriptOperator script;
    // Registered for the whole run and not as a step, since the first box already appears while
    // the window opens, before the script's first click.
    script.whenever(vok::steps::answer_box());
    script.then(print()).then(finish());
    EXPECT_EQ(run(std::move(script)), 0);
    EXPECT_TRUE(opened.empty());
    ASSERT_EQ(desktop.boxes().size(), 2u); // at the write, and at Print
    for (const std::string& box : desktop.boxes()) {
        // Position 0 means that the box begins with this message; the file's name follows
        // somewhere after it.
        EXPECT_EQ(box.find(spanish[540]), 0u) << box;
        EXPECT_NE(box.find("VistaPrevia.tx"), std::string::npos) << box;
    }
}

TEST_F(ResultsWindow, AnEditorThatFailsIsTold)
{
    editor_status = vok::Status::io_error("no editor here").with_error_number(ENOENT).with_subject("xdg-open");
    vok::ScriptOperator script;
    script.whenever(vok::steps::answer_box()).then(print()).then(finish());
    EXPECT_EQ(run(std::move(script)), 0);
    std::string const report = files.resolve("c:\\VistaPrevia.tx").string();
    // The box is built from the status's subject and error number: ENOENT becomes the translated
    // text 785, and the status's own English wording does not appear. The last line tells where
    // the report can be found.
    EXPECT_EQ(desktop.boxes(),
        (std::vector<std::string> { spanish[541] + "\r\n" + spanish[811] + " xdg-open: " + spanish[785] + "\r\n" + spanish[812] + " " + report }));
}

TEST_F(ResultsWindow, AStudentWithoutResultsGetsOneBlankLine)
{
    engine.state.UltAlumno = "NADIE";
    vok::ScriptOperator script;
    // The second note follows a sort, which must keep the blank line and neither drop it nor add
    // another.
    script.then(note()).then(click_caption("Velocidad")).then(note()).then(finish());
    EXPECT_EQ(run(std::move(script)), 0);
    EXPECT_EQ(listed, (std::vector<std::vector<std::string>> { { "//" }, { "//" } }));
    std::vector<std::string> const report = lines_of(vok::utf8_to_oem(files.files["c:\\VistaPrevia.tx"]));
    ASSERT_EQ(report.size(), 8u);
    // The empty name is centred like any other: 25 blanks and half of 20 make 35. The body is the
    // blank line cut to 70 columns, so the report keeps its eight lines.
    EXPECT_EQ(report[1], std::string(35, ' '));
    EXPECT_EQ(report[7], std::string(70, ' '));
    EXPECT_TRUE(desktop.boxes().empty());
}

TEST_F(ResultsWindow, AMissingResultsFileIsAnEmptyListWithoutAMessage)
{
    // Before the first result is stored there is no file, so its absence counts as no results and
    // not as an error.
    files.files.erase("c:\\resulta.tx");
    vok::ScriptOperator script;
    script.then(note()).then(finish());
    EXPECT_EQ(run(std::move(script)), 0);
    EXPECT_EQ(listed, (std::vector<std::vector<std::string>> { { "//" } }));
    EXPECT_TRUE(desktop.boxes().empty());
}

}
