#include "phrase_fixture.h"

#include <gtest/gtest.h>

#include <functional>

namespace engine::testing {
namespace {

using vok::ScriptOperator;
namespace steps = vok::steps;

constexpr const char* plain_colour = "W+/B";
constexpr const char* highlight_colour = "GR+/B";

struct Place {
    int row;
    int column;
    bool operator==(const Place&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Place& place)
{
    return out << place.row << "," << place.column;
}

// What differs between the four drills, as a student sees it at screen class 1.
struct LayoutCase {
    const char* name;
    PhraseLayout layout;
    const char* section;
    // The place of line n (from 0) of a call's first run, for a line `length` long.
    std::function<Place(int n, int length)> place;
    bool window_of_one_line; // else the window closes after every third line of the call
    bool status_line_kept;
};

Place paired(int n, int left, int right)
{
    return { n % 40 / 2 + 2, n % 2 == 0 ? left : right };
}

const std::vector<LayoutCase>& layouts()
{
    static const std::vector<LayoutCase> cases {
        { "centre", PhraseLayout::CentreRows, "EJ5",
            [](int n, int length) {
                return Place { n % 2 == 0 ? 12 : 11, (79 - length) / 2 + 1 };
            },
            false, false },
        { "columns", PhraseLayout::Columns, "EJ6",
            [](int n, int) {
                return Place { n % 38 % 19 + 2, n % 38 < 19 ? 1 : 40 };
            },
            false, true },
        { "pairs", PhraseLayout::PairedRows, "EJ7", [](int n, int) { return paired(n, 5, 36); }, false,
            true },
        { "pairs_one_line_window", PhraseLayout::PairedRowsOneLine, "EJ8",
            [](int n, int) { return paired(n, 1, 37); }, true, true },
    };
    return cases;
}

// The counters a student's presses come to, one press during each line pressed for: a press
// inside the hit window scores the line's shared words, one outside it the shared words of the
// run's last matching line (2 before the first).
struct Score {
    int total { 0 };
    int hits { 0 };
    int false_alarms { 0 };
};

Score expected_score(const std::vector<LineWrite>& shown, Student student, bool window_of_one_line)
{
    Score score;
    bool window = false;
    int weight = 2;
    for (std::size_t index = 0; index < shown.size(); ++index) {
        int const shared = shared_words(shown[index].text, drill_phrase);
        if (shared > 0) {
            window = true;
            weight = shared;
            score.total += shared;
        }
        if (student == Student::eager || (student == Student::attentive && shared > 0))
            (window ? score.hits : score.false_alarms) += window ? shared : weight;
        if (window_of_one_line || (index + 1) % 3 == 0)
            window = false;
    }
    return score;
}

struct StudentCase {
    const LayoutCase* layout;
    Student student;
    bool level_b;
};

std::string name_of(const ::testing::TestParamInfo<StudentCase>& info)
{
    static const char* const students[] { "attentive", "eager", "idle" };
    return std::string(info.param.layout->name) + "_" + students[static_cast<int>(info.param.student)]
        + (info.param.level_b ? "_level_b" : "_level_a");
}

std::vector<StudentCase> student_cases()
{
    std::vector<StudentCase> cases;
    for (const LayoutCase& layout : layouts()) {
        cases.push_back({ &layout, Student::attentive, false });
        cases.push_back({ &layout, Student::attentive, true });
        cases.push_back({ &layout, Student::eager, false });
        cases.push_back({ &layout, Student::eager, true });
        cases.push_back({ &layout, Student::idle, false });
    }
    return cases;
}

class PhraseStudent : public PhraseDrillTest, public ::testing::WithParamInterface<StudentCase> { };

// A full fixed run of 5 minutes, finished, the results closed: the lines, their places, colours
// and phases, the counters, the figures, the status line and the stored period.
TEST_P(PhraseStudent, ScoresTheFullRunByTheWordsSharedWithThePhrase)
{
    const StudentCase& c = GetParam();
    EngineState& state = engine.state;
    state.lNivelB = c.level_b;
    set_section(c.layout->section);
    PhraseDrill drill(c.layout->layout);
    ScriptOperator script = full_run();
    script.whenever(student_step(
        c.student, drill_phrase, c.level_b ? std::optional<std::string>(highlight_colour) : std::nullopt));
    desktop.set_operator(std::move(script));
    double const wpm = run_drill(engine, drill);

    EXPECT_TRUE(state.FIN_OK);
    EXPECT_EQ(state.CRT, "T");
    EXPECT_EQ(state.cFraseM, drill_phrase);
    EXPECT_EQ(state.UltTextoSel, " ");
    EXPECT_EQ(state.UltPalabraSel, 0);

    // About 0.82 s a line over 5 minutes; each line in its place, shown for the exposure (the
    // first poll at which 0.36 s + 0.043 s reach 0.4 s), its own erasure at the same place,
    // highlighted at level B when it holds words of the phrase.
    std::vector<LineWrite> const writes = line_writes(desktop.transcript());
    std::vector<LineWrite> const shown = lines();
    ASSERT_GT(shown.size(), 360u);
    ASSERT_LT(shown.size(), 370u);
    int words = 0;
    int matching = 0;
    for (std::size_t index = 0, write = 0; index < shown.size(); ++index) {
        while (writes[write].erase())
            ++write;
        const LineWrite& line = writes[write];
        const LineWrite& erasure = writes[write + 1];
        int const length = static_cast<int>(line.text.size());
        SCOPED_TRACE("line " + std::to_string(index) + " \"" + line.text + "\"");
        EXPECT_LE(length, 20);
        EXPECT_EQ((Place { line.row, line.column }), c.layout->place(static_cast<int>(index), length));
        ASSERT_TRUE(erasure.erase());
        EXPECT_EQ((Place { erasure.row, erasure.column }), (Place { line.row, line.column }));
        EXPECT_EQ(erasure.text.size(), line.text.size());
        EXPECT_EQ(erasure.time - line.time, 36);
        EXPECT_EQ(erasure.colour, plain_colour);
        bool const match = shared_words(line.text, drill_phrase) > 0;
        EXPECT_EQ(line.colour, c.level_b && match ? highlight_colour : plain_colour);
        words += static_cast<int>(words_of(line.text).size());
        matching += match ? 1 : 0;
        write += 2;
    }
    EXPECT_GT(matching, 10);

    Score const score = expected_score(shown, c.student, c.layout->window_of_one_line);
    EXPECT_EQ(state.nCheca, score.total);
    EXPECT_EQ(state.nAciertos, score.hits);
    EXPECT_EQ(state.nDesaciertos, score.false_alarms);
    if (c.student == Student::attentive) {
        EXPECT_EQ(state.nAciertos, state.nCheca);
        EXPECT_EQ(state.nDesaciertos, 0);
    }
    if (c.student == Student::eager) {
        EXPECT_GT(state.nDesaciertos, 0) << "lines with no match outside the window";
    }

    // Words over the call's 300 or 301 seconds.
    EXPECT_NEAR(wpm, words / 5.0, 1 + words / 1500.0);
    double const ratio
        = std::max(0, score.hits - score.false_alarms) / static_cast<double>(std::max(1, score.total));
    EXPECT_EQ(last_caption(marker(208)), marker(208) + std::to_string(static_cast<int>(wpm)) + marker(207));
    EXPECT_EQ(last_caption(marker(320)), marker(320) + vok::STR(ratio * 100, 4) + "%");
    EXPECT_EQ(last_caption(marker(210)), marker(210) + vok::STR(ratio * wpm, 4) + marker(207));
    if (c.student == Student::attentive) {
        EXPECT_EQ(last_caption(marker(320)), marker(320) + " 100%");
    }
    if (c.student == Student::idle) {
        EXPECT_EQ(last_caption(marker(320)), marker(320) + "   0%");
        EXPECT_EQ(last_caption(marker(210)), marker(210) + "   0" + marker(207));
    }

    // The status line: the phrase at level A only, the call's counters; left on the window by
    // the drills that keep it.
    std::string const counters = marker(340) + vok::STR(score.total, 4) + marker(292)
        + vok::STR(score.hits, 4) + marker(293) + vok::STR(score.false_alarms, 4);
    std::string const status = (c.level_b ? std::string(" ") : marker(339) + " " + drill_phrase) + counters;
    EXPECT_EQ(last_caption(c.level_b ? " " + marker(340) : marker(339)), status);
    EXPECT_EQ(desktop.view().shows(status), c.layout->status_line_kept);

    // The final period, stored; the buffer is the lesson runner's to update.
    EXPECT_EQ(students().number("ULT_TIEMPO"), 9);
    EXPECT_EQ(state.W2_ULT_TIY, 9);
    EXPECT_EQ(engine.tables.selected(), areas::sections);
}

TEST(PhraseFirstRun, FixedWhileTheLessonsPhrasePartHasNoRecord)
{
    struct Case {
        PhraseLayout layout;
        const char* lesson;
        std::array<int, 6> counters; // EJ[l][2] of lessons 1 to 5
        bool fixed;
    };
    for (const Case& c : std::vector<Case> {
             { PhraseLayout::CentreRows, "Leccion 1", { 0, 0, 1, 1, 1, 1 }, true },
             { PhraseLayout::CentreRows, "Leccion 1", { 0, 1, 0, 0, 0, 0 }, false },
             { PhraseLayout::CentreRows, "Otra", { 0, 0, 1, 1, 1, 1 }, true }, // by the counter alone
             { PhraseLayout::Columns, "Leccion 2", { 0, 1, 0, 1, 1, 1 }, true },
             { PhraseLayout::Columns, "Leccion 2", { 0, 1, 1, 0, 1, 1 }, false },
             { PhraseLayout::Columns, "Leccion 3", { 0, 1, 1, 0, 1, 1 }, true },
             { PhraseLayout::Columns, "Leccion 23", { 0, 1, 1, 0, 1, 1 }, true }, // either lesson
             { PhraseLayout::Columns, "Otra", { 0, 0, 0, 0, 0, 0 }, false }, // neither digit
             { PhraseLayout::PairedRows, "Leccion 4", { 0, 1, 1, 1, 0, 1 }, true },
             { PhraseLayout::PairedRows, "Leccion 4", { 0, 0, 0, 0, 1, 0 }, false },
             { PhraseLayout::PairedRowsOneLine, "Leccion 5", { 0, 1, 1, 1, 1, 0 }, true },
             { PhraseLayout::PairedRowsOneLine, "Leccion 5", { 0, 0, 0, 0, 0, 1 }, false },
         }) {
        vok::HeadlessDesktop desktop;
        vok::MemoryFileSystem files;
        Engine engine(desktop, files);
        engine.state.W1_LECCIOY = c.lesson;
        for (int lesson = 1; lesson <= 5; ++lesson)
            engine.state.EJ[lesson][2] = c.counters[lesson];
        PhraseDrill drill(c.layout);
        DrillCall call(engine, drill);
        EXPECT_EQ(call.fixed_run_length(), c.fixed) << static_cast<int>(c.layout) << " " << c.lesson;
        call.ACU_EJ = 250; // once the call has run TIEMPO_EJ seconds the length is free
        EXPECT_FALSE(call.fixed_run_length());
    }
}

TEST_F(PhraseDrillTest, StoppedEarlyTheCallStoresItsPeriodAndReturnsNothing)
{
    set_section("EJ5");
    PhraseDrill drill(PhraseLayout::CentreRows);
    ScriptOperator script;
    // Faster once (the + key on the focused Stop), Stop after ten seconds, then Finish.
    script.then(click(faces::start))
        .then(wait(2))
        .then(steps::press('+'))
        .then(wait(8))
        .then(click(faces::stop));
    script.then(steps::wait_for_face(faces::finish)).then(click(faces::finish));
    script.whenever(student_step(Student::eager, drill_phrase, std::nullopt));
    desktop.set_operator(std::move(script));
    EXPECT_EQ(run_drill(engine, drill), 0);

    EngineState& state = engine.state;
    EXPECT_FALSE(state.FIN_OK);
    EXPECT_EQ(state.CRT, "T");
    EXPECT_GT(state.nDesaciertos + state.nAciertos, 0);
    EXPECT_FALSE(last_caption(marker(208))) << "no results screen";
    EXPECT_EQ(students().number("ULT_TIEMPO"), 8);
    EXPECT_NEAR(state.TIEMPO, 0.8, 1e-9);
    // The line under way when Stop came was finished: the last erasure ends it.
    std::vector<LineWrite> const writes = line_writes(desktop.transcript());
    ASSERT_FALSE(writes.empty());
    EXPECT_TRUE(writes.back().erase());
}

TEST_F(PhraseDrillTest, ARefusedLockAtTheExitLosesOnlyThePeriod)
{
    set_section("EJ7");
    open_tables(true);
    std::unique_ptr<vok::dbf::Table> other;
    ASSERT_TRUE(vok::dbf::Table::open(path_of("ALUMNOS"), vok::dbf::OpenMode::Shared, &other).is_ok());
    other->go_top();
    ASSERT_TRUE(other->lock_record().is_ok());
    PhraseDrill drill(PhraseLayout::PairedRows);
    ScriptOperator script = full_run();
    script.whenever(student_step(Student::attentive, drill_phrase, std::nullopt));
    script.whenever([](const vok::ScreenView& view) -> std::optional<vok::Action> {
        if (view.message_box)
            return vok::Action::answer();
        return {};
    });
    desktop.set_operator(std::move(script));
    double const wpm = run_drill(engine, drill);

    EXPECT_TRUE(engine.state.FIN_OK);
    EXPECT_GT(wpm, 100);
    EXPECT_EQ(desktop.boxes(), std::vector<std::string> { marker(395) });
    EXPECT_EQ(other->number("ULT_TIEMPO"), 10);
    EXPECT_EQ(engine.tables.selected(), areas::sections);
}

TEST_F(PhraseDrillTest, ARepeatedRunGoesOnWithTheCountersOfTheCall)
{
    set_section("EJ8");
    engine.state.EJ[5][2] = 1; // the run length is free
    PhraseDrill drill(PhraseLayout::PairedRowsOneLine);
    ScriptOperator script;
    script.whenever(student_step(Student::attentive, drill_phrase, std::nullopt));
    script.then(spin_to(1))
        .then(click(faces::start))
        .then(steps::wait_for_face(faces::finish))
        .then(click(faces::repeat));
    script.then(spin_to(1))
        .then(click(faces::start))
        .then(steps::wait_for_face(faces::finish))
        .then(click(faces::finish));
    script.then(click(faces::go_on));
    desktop.set_operator(std::move(script));
    double const wpm = run_drill(engine, drill);

    EngineState& state = engine.state;
    EXPECT_TRUE(state.FIN_OK);
    EXPECT_GT(wpm, 100);
    // Both runs' lines count; the second run too begins at the left of row 2.
    std::vector<std::int64_t> const starts = run_starts();
    ASSERT_EQ(starts.size(), 2u);
    std::vector<LineWrite> const shown = lines();
    std::vector<LineWrite> const second = lines(starts[1]);
    ASSERT_FALSE(second.empty());
    EXPECT_LT(second.size(), shown.size());
    EXPECT_EQ((Place { second.front().row, second.front().column }), (Place { 2, 1 }));
    int total = 0;
    for (const LineWrite& line : shown)
        total += shared_words(line.text, drill_phrase);
    EXPECT_EQ(state.nCheca, total);
    EXPECT_EQ(state.nAciertos, total);
    EXPECT_EQ(state.nDesaciertos, 0);
}

// A block width of 0 or one wider than the window: lines of one character, or as long as a
// text row holds, each erased exactly where it was written; nothing hangs.
TEST_F(PhraseDrillTest, BlockWidthsOutsideTheWindowStillRun)
{
    struct Case {
        PhraseLayout layout;
        const char* section;
        double width;
        std::size_t longest;
    };
    for (const Case& c : std::vector<Case> {
             { PhraseLayout::CentreRows, "EJ5", 0, 1 },
             { PhraseLayout::CentreRows, "EJ5", 150, 99 },
             { PhraseLayout::Columns, "EJ6", -3, 1 },
             { PhraseLayout::Columns, "EJ6", 150, 99 },
         }) {
        SCOPED_TRACE(c.width);
        std::size_t const from = desktop.transcript().entries().size();
        engine.state.W2_ULT_BLY = c.width;
        engine.state.EJ = {};
        engine.state.EJ[1][2] = engine.state.EJ[2][2] = 1;
        engine.state.W1_LECCIOY = "Leccion 2";
        set_section(c.section);
        PhraseDrill drill(c.layout);
        ScriptOperator script;
        script.then(spin_to(1)).then(click(faces::start)).then(steps::wait_for_face(faces::finish));
        script.then(click(faces::finish)).then(click(faces::go_on));
        desktop.set_operator(std::move(script));
        EXPECT_GT(run_drill(engine, drill), 0);

        std::vector<LineWrite> writes;
        const auto& entries = desktop.transcript().entries();
        for (std::size_t index = from; index < entries.size(); ++index)
            if (std::optional<LineWrite> write = line_write(entries[index]))
                writes.push_back(*write);
        ASSERT_GT(writes.size(), 100u);
        std::size_t longest = 0;
        for (std::size_t index = 0; index + 1 < writes.size(); index += 2) {
            ASSERT_FALSE(writes[index].erase());
            ASSERT_TRUE(writes[index + 1].erase());
            EXPECT_EQ(writes[index + 1].row, writes[index].row);
            EXPECT_EQ(writes[index + 1].column, writes[index].column);
            EXPECT_EQ(writes[index + 1].text.size(), writes[index].text.size());
            longest = std::max(longest, writes[index].text.size());
        }
        EXPECT_LE(longest, c.longest);
        if (c.width > 79) {
            EXPECT_GT(longest, 79u) << "wider than the window";
        }
    }
}

// Esc ends a run at the end of its page, Stop or not, in the layouts with pages.
TEST_F(PhraseDrillTest, EscEndsTheRunAtTheEndOfThePageUnderWay)
{
    struct Case {
        PhraseLayout layout;
        const char* section;
        std::size_t lines; // shown in the run, Esc typed during the 7th
    };
    for (const Case& c : std::vector<Case> {
             { PhraseLayout::Columns, "EJ6", 38 },
             { PhraseLayout::PairedRows, "EJ7", 40 },
             { PhraseLayout::PairedRowsOneLine, "EJ8", 40 },
         }) {
        SCOPED_TRACE(c.section);
        std::int64_t const from = desktop.virtual_clock().now();
        set_section(c.section);
        PhraseDrill drill(c.layout);
        ScriptOperator script;
        script.then(click(faces::start)).then(wait(0.82 * 6 + 0.1)).then(steps::press(vok::key::escape));
        script.then(steps::wait_for_face(faces::finish)).then(click(faces::finish));
        desktop.set_operator(std::move(script));
        EXPECT_EQ(run_drill(engine, drill), 0);
        EXPECT_FALSE(engine.state.FIN_OK);
        EXPECT_EQ(lines(from).size(), c.lines);
    }
}

// "EJ5" has no pages and Esc never ends its runs: only Stop or the run length does.
TEST_F(PhraseDrillTest, EscNeverEndsACentredRun)
{
    set_section("EJ5");
    engine.state.EJ[1][2] = 1; // the spinner is offered: a 1-minute run
    PhraseDrill drill(PhraseLayout::CentreRows);
    ScriptOperator script;
    script.then(spin_to(1)).then(click(faces::start)).then(wait(0.82 * 6 + 0.1)).then(steps::press(vok::key::escape));
    script.then(wait(0.3)).then(steps::press(vok::key::escape));
    script.then(steps::wait_for_face(faces::finish)).then(click(faces::finish)).then(click(faces::go_on));
    desktop.set_operator(std::move(script));
    EXPECT_GT(run_drill(engine, drill), 0);
    EXPECT_TRUE(engine.state.FIN_OK);
    // A line every 0.82 s for the whole minute.
    EXPECT_EQ(lines().size(), 74u);
}

// Stopped during a matching left line, "EJ8" keeps its window open into the next run, whose
// first line an Enter then scores as a hit worth that line's shared words (none for a line
// without a match), never as a false alarm.
TEST_F(PhraseDrillTest, AOneLineWindowLeftOpenByStopCarriesIntoTheNextRun)
{
    set_section("EJ8");
    PhraseDrill drill(PhraseLayout::PairedRowsOneLine);
    auto seen = std::make_shared<std::size_t>(0);
    auto stopped = std::make_shared<bool>(false);
    ScriptOperator script;
    // First run: Stop as soon as a left line with the phrase's words shows.
    script.then(click(faces::start))
        .then([this, seen, stopped](const vok::ScreenView& view) -> std::optional<vok::Action> {
            const auto& entries = view.transcript.entries();
            for (; *seen < entries.size(); ++*seen) {
                std::optional<LineWrite> const write = line_write(entries[*seen]);
                if (write && !write->erase() && write->column == 1
                    && shared_words(write->text, drill_phrase) > 0) {
                    *stopped = true;
                    const vok::ControlState* stop = view.controls.visible_with_face(faces::stop);
                    return vok::Action::click(stop->id);
                }
            }
            return std::nullopt;
        });
    script.then(steps::wait_for_face(faces::repeat)).then(click(faces::repeat));
    // Second run: Enter during its first line, then Stop.
    script.then(click(faces::start)).then(wait(0.05)).then(steps::press(vok::key::enter));
    script.then(click(faces::stop)).then(steps::wait_for_face(faces::finish)).then(click(faces::finish));
    desktop.set_operator(std::move(script));
    run_drill(engine, drill);
    ASSERT_TRUE(*stopped);

    std::vector<std::int64_t> const starts = run_starts();
    ASSERT_EQ(starts.size(), 2u);
    std::vector<LineWrite> const second = lines(starts[1]);
    ASSERT_FALSE(second.empty());
    EXPECT_EQ((Place { second.front().row, second.front().column }), (Place { 2, 1 }));
    EXPECT_EQ(engine.state.nAciertos, shared_words(second.front().text, drill_phrase)) << second.front().text;
    EXPECT_EQ(engine.state.nDesaciertos, 0);
}

// Screen class 2: the lines centre in 74 columns, the results screen moves with the layout
// offset, and a column holds 21 places.
// Every press counts: two for each matching line make the percentage 200 and the effective
// speed twice the speed.
TEST_F(PhraseDrillTest, PressingTwiceForEveryMatchScoresAbove100)
{
    set_section("EJ6");
    engine.state.W1_LECCIOY = "Leccion 2";
    PhraseDrill drill(PhraseLayout::Columns);
    ScriptOperator script = full_run();
    script.whenever(student_step(Student::attentive, drill_phrase, std::nullopt, 2));
    desktop.set_operator(std::move(script));
    double const wpm = run_drill(engine, drill);

    EngineState& state = engine.state;
    EXPECT_GT(state.nCheca, 0);
    EXPECT_EQ(state.nAciertos, 2 * state.nCheca);
    EXPECT_EQ(state.nDesaciertos, 0);
    EXPECT_EQ(last_caption(marker(320)), marker(320) + " 200%");
    EXPECT_EQ(last_caption(marker(210)), marker(210) + vok::STR(2 * wpm, 4) + marker(207));
}

// Without an exposure a line is erased as soon as the status line has its counts, and the
// whole period is blank.
TEST_F(PhraseDrillTest, WithoutAnExposureTheWholePeriodIsBlank)
{
    set_section("EJ5");
    engine.state.W1_EXPOSIY = 0;
    engine.state.EJ[1][2] = 1;
    PhraseDrill drill(PhraseLayout::CentreRows);
    ScriptOperator script;
    script.then(spin_to(1)).then(click(faces::start)).then(steps::wait_for_face(faces::finish));
    script.then(click(faces::finish)).then(click(faces::go_on));
    desktop.set_operator(std::move(script));
    run_drill(engine, drill);

    std::vector<LineWrite> const writes = line_writes(desktop.transcript());
    ASSERT_GT(writes.size(), 100u);
    for (std::size_t index = 0; index + 2 < writes.size(); index += 2) {
        EXPECT_EQ(writes[index + 1].time, writes[index].time) << index;
        // The first poll at which the period's 0.9 s less 0.043 s has passed.
        EXPECT_EQ(writes[index + 2].time - writes[index].time, 86) << index;
    }
}

TEST_F(PhraseDrillTest, AtScreenClass2TheLayoutFollowsTheWindow)
{
    EngineState& state = engine.state;
    state.TAMAN = 2;
    state.Q = 80;
    state.QQ = 83;
    set_section("EJ5");
    PhraseDrill centre(PhraseLayout::CentreRows);
    ScriptOperator script = full_run();
    script.whenever(student_step(Student::attentive, drill_phrase, std::nullopt));
    desktop.set_operator(std::move(script));
    run_drill(engine, centre);
    for (const LineWrite& line : lines())
        ASSERT_EQ(line.column, (74 - static_cast<int>(line.text.size())) / 2 + 1) << line.text;
    for (const char* control : { "picture at 252,128 293x355 face 194", "label at 294,262 209x14 \"[208]",
             "label at 294,247 209x14 \"[320] 100%\"", "label at 294,232 209x14 \"[210]",
             "at 267,148 260x72" })
        EXPECT_TRUE(desktop.transcript().contains(control)) << control;

    std::int64_t const from = desktop.virtual_clock().now();
    state.W1_LECCIOY = "Leccion 2";
    set_section("EJ6");
    PhraseDrill columns(PhraseLayout::Columns);
    desktop.set_operator(full_run());
    run_drill(engine, columns);
    std::vector<LineWrite> const shown = lines(from);
    ASSERT_GT(shown.size(), 43u);
    for (std::size_t index = 0; index < shown.size(); ++index) {
        int const place = static_cast<int>(index % 42);
        ASSERT_EQ((Place { shown[index].row, shown[index].column }),
            (Place { place % 21 + 2, place < 21 ? 1 : 40 }))
            << index;
    }
}

INSTANTIATE_TEST_SUITE_P(Layouts, PhraseStudent, ::testing::ValuesIn(student_cases()), name_of);

}
}
