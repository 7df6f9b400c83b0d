#include "practice_fixture.h"

#include "engine/text/callbacks.h"
#include "platform/base/text.h"

#include <gmock/gmock.h>

#include <memory>

namespace practice_test {
namespace {

using vok::Action;
using vok::ScriptOperator;
namespace steps = vok::steps;

// Where line k (from 0) of the 48-word text is presented on pages of 3 rows.
struct Place {
    int row;
    int column;
};

Place place_of(Kind kind, int k)
{
    switch (kind) {
    case Kind::page: // two pieces a paired row, the second one column after the first
        return { k / 2 % 3 + 1, k % 2 == 0 ? 1 : 21 };
    case Kind::columns: // three rows down the left column, three down the right
        return { k % 6 % 3 + 1, k % 6 < 3 ? 1 : 40 };
    case Kind::centre: // rows 12 and 11 in turn, the block width centred
        return { 11 + (k + 1) % 2, (79 - 20) / 2 + 2 };
    }
    return {};
}

// Counts the times `step` acted.
vok::Step counting(vok::Step step, std::shared_ptr<int> count)
{
    return [step, count](const vok::ScreenView& view) {
        std::optional<Action> action = step(view);
        if (action)
            ++*count;
        return action;
    };
}

// Notes whether the screen ever showed `text`; never acts.
vok::Step noting(std::string text, std::shared_ptr<bool> seen)
{
    return [text, seen](const vok::ScreenView& view) -> std::optional<Action> {
        *seen = *seen || view.shows(text);
        return {};
    };
}

// From `seconds` on the virtual clock, `step`.
vok::Step from(double seconds, vok::Step step)
{
    auto const due = static_cast<std::int64_t>(seconds * 100 + 0.5);
    return [due, step](const vok::ScreenView& view) -> std::optional<Action> {
        if (view.time < due)
            return {};
        return step(view);
    };
}

class PracticeKinds : public PracticeTest, public ::testing::WithParamInterface<Kind> { };

// Every piece one period after the one before, across pages: exposure 0.4 s and the rest of the
// period 0.6 s, each ending 0.043 s early on the 1/100 s polls (0.36 s and 0.56 s).
TEST_P(PracticeKinds, ReadToTheEndAtTheStudentsPace)
{
    Kind const kind = GetParam();
    auto clicks = std::make_shared<int>(0);
    auto speed_line = std::make_shared<bool>(false);
    ScriptOperator script;
    auto run_panel = std::make_shared<bool>(false);
    script.whenever(noting(marker(208) + "261" + marker(207), speed_line));
    script.whenever([run_panel](const vok::ScreenView& view) -> std::optional<Action> {
        auto const shown = [&view](int face) { return view.controls.visible_with_face(face) != nullptr; };
        *run_panel = *run_panel
            || (view.timed && shown(faces::faster) && shown(faces::slower) && shown(faces::stop) && shown(faces::greyed_continue));
        return {};
    });
    script.whenever(counting(click(faces::go_on), clicks)).whenever(counting(click(faces::finish), clicks));

    std::optional<double> const wpm = run(kind, std::move(script));

    std::vector<Write> const shown = pieces();
    ASSERT_EQ(shown.size(), 12u);
    for (int k = 0; k < 12; ++k) {
        SCOPED_TRACE("line " + std::to_string(k));
        const Write& piece = shown[static_cast<std::size_t>(k)];
        // The centre practice shows the row's whole block width, the blank after the line too.
        EXPECT_EQ(piece.text, kind == Kind::centre ? line_of(k) + " " : line_of(k));
        EXPECT_EQ(piece.row, place_of(kind, k).row);
        EXPECT_EQ(piece.column, place_of(kind, k).column);
        EXPECT_EQ(piece.colour, "W+/B");
        EXPECT_EQ(piece.time, 92 * k);
        std::optional<Write> const end = end_of(piece);
        ASSERT_TRUE(end.has_value());
        EXPECT_TRUE(end->blank());
        EXPECT_EQ(end->time - piece.time, 36);
    }
    // A summary after each of two pages, or after the one pass, then the speed summary.
    EXPECT_EQ(*clicks, kind == Kind::centre ? 2 : 3);
    EXPECT_TRUE(*run_panel);
    EXPECT_TRUE(*speed_line);

    // 48 words in 11 whole seconds.
    ASSERT_TRUE(wpm.has_value());
    EXPECT_EQ(*wpm, 261);
    EXPECT_EQ(state.TOT_SEG, 11);
    EXPECT_TRUE(state.FIN_OK);
    EXPECT_EQ(state.UltPalabraSel, 48);
    EXPECT_EQ(state.UltTextoSel, text_path);
    EXPECT_EQ(state.TIEMPO, 1.0);
    // The text as single-block rows, for the comprehension check.
    EXPECT_EQ(engine::row_count(state.TodoEsp), 12);
    EXPECT_EQ(vok::trim(engine::text_row(state.TodoEsp, 12)), line_of(11));
    EXPECT_EQ(stored_period(), 10);
}

INSTANTIATE_TEST_SUITE_P(Practices, PracticeKinds, ::testing::Values(Kind::page, Kind::columns, Kind::centre),
    [](const ::testing::TestParamInfo<Kind>& info) { return std::string(name_of(info.param)); });

// What the student does next: click a face once it shows (Esc when `face` is 0), not before
// `from` seconds.
struct Act {
    int face;
    double from { 0 };
};
constexpr int escape = 0;

// One run of a practice as the student steers it.
struct Flow {
    const char* name;
    Kind kind;
    std::vector<Act> acts;
    double wpm;
    double seconds; // TOT_SEG
    bool finished;  // FIN_OK
    int pieces;
    const char* crt; // nullptr: not looked at
};

void PrintTo(const Flow& flow, std::ostream* out) { *out << flow.name; }

class PracticeFlows : public PracticeTest, public ::testing::WithParamInterface<Flow> { };

TEST_P(PracticeFlows, CountOnlyThePagesReadToTheirEnd)
{
    const Flow& flow = GetParam();
    auto levels_shown = std::make_shared<bool>(false);
    ScriptOperator script;
    script.whenever([levels_shown](const vok::ScreenView& view) -> std::optional<Action> {
        *levels_shown = *levels_shown || view.controls.visible_with_face(faces::levels);
        return {};
    });
    for (const Act& act : flow.acts)
        script.then(from(act.from, act.face == escape ? steps::press(vok::key::escape) : click(act.face)));

    std::optional<double> const wpm = run(flow.kind, std::move(script));

    ASSERT_TRUE(wpm.has_value());
    EXPECT_EQ(*wpm, flow.wpm);
    EXPECT_EQ(state.TOT_SEG, flow.seconds);
    EXPECT_EQ(state.FIN_OK, flow.finished);
    EXPECT_EQ(*levels_shown, flow.finished);
    EXPECT_EQ(static_cast<int>(pieces().size()), flow.pieces);
    if (flow.crt) {
        EXPECT_EQ(state.CRT, flow.crt);
    }
    // Stored also when the student finished early.
    EXPECT_EQ(stored_period(), 10);
}

using namespace faces;
INSTANTIATE_TEST_SUITE_P(Practices, PracticeFlows,
    ::testing::Values(
        // Stop during the second piece: the page ends there, uncounted; Finish gives 0.
        Flow { "PageStopThenFinish", Kind::page, { { stop, 1.5 }, { finish } }, 0, 0, false, 2, "T" },
        Flow { "ColumnsStopThenFinish", Kind::columns, { { stop, 1.5 }, { finish } }, 0, 0, false, 2, "T" },
        Flow { "CentreStopThenFinish", Kind::centre, { { stop, 1.5 }, { finish } }, 0, 0, false, 2, "T" },
        // Stopped on its last row (the 12th, from 10.12 s), the text is not read to its end.
        Flow { "CentreStopOnTheLastRow", Kind::centre, { { stop, 10.3 }, { finish } }, 0, 0, false, 12, "T" },
        Flow { "CentreEscapeOnTheLastRow", Kind::centre, { { escape, 10.7 }, { finish } }, 0, 0, false, 12, "T" },
        // Stop, then Repeat: the page again from its first row; the stopped attempt not counted.
        // Pages from 1.84 s to 7.36 s and on to 12.88 s: 6 + 5 whole seconds.
        Flow { "PageStopThenRepeat", Kind::page, { { stop, 1.5 }, { repeat }, { go_on }, { go_on }, { go_on } }, 261, 11, true, 14,
            nullptr },
        // Esc in the second row's hold: the next page starts with that row (rows 2 to 7, then
        // 8 to 12): 44 words in 6 + 4 seconds.
        Flow { "ColumnsEscapeThenContinue", Kind::columns, { { escape, 1.5 }, { go_on }, { go_on }, { go_on }, { go_on } }, 264, 10, true, 13,
            nullptr },
        // A page read twice counts twice: 72 words in 5 + 6 + 5 seconds.
        Flow { "PageRepeatedCountsTwice", Kind::page, { { repeat }, { go_on }, { go_on }, { go_on } }, 270, 16, true, 18, nullptr },
        Flow { "LastPageRepeated", Kind::page, { { go_on }, { repeat }, { go_on }, { go_on } }, 270, 16, true, 18, nullptr },
        // The centre practice: two whole passes, or Repeat on the speed summary.
        Flow { "CentreRepeatedPass", Kind::centre, { { repeat }, { finish }, { go_on } }, 261, 22, true, 24, "T" },
        Flow { "CentreRepeatOnTheSpeedSummary", Kind::centre, { { finish }, { repeat } }, 261, 11, true, 12, "X" },
        // A complete pass, then one stopped: the text is not finished, whatever the first pass read.
        Flow { "CentreSecondPassStopped", Kind::centre, { { repeat }, { stop, 14.0 }, { finish } }, 0, 11, false, 16, "T" }),
    [](const ::testing::TestParamInfo<Flow>& info) { return std::string(info.param.name); });

}
}

namespace practice_test {
namespace {

ScriptOperator read_after(std::vector<std::pair<double, int>> keys)
{
    ScriptOperator script = read_to_the_end();
    for (auto const& [seconds, key] : keys)
        script.then(from(seconds, steps::press(key)));
    return script;
}

std::vector<std::int64_t> intervals(const std::vector<Write>& shown)
{
    std::vector<std::int64_t> result;
    for (std::size_t index = 1; index < shown.size(); ++index)
        result.push_back(shown[index].time - shown[index - 1].time);
    return result;
}

// Faster twice during the first exposure: the hold that runs is shortened at once; Slower four
// times during the fifth exposure: that piece's hold is longer. The period ends slower than the
// student's, and is stored all the same.
TEST_F(PracticeTest, FasterAndSlowerActOnThePieceBeingShown)
{
    std::optional<double> const wpm = run(Kind::page,
        read_after({ { 0.1, '+' }, { 0.2, '+' }, { 3.0, '-' }, { 3.0, '-' }, { 3.0, '-' }, { 3.0, vok::key::down } }));

    ASSERT_TRUE(wpm.has_value());
    std::vector<std::int64_t> const gaps = intervals(pieces());
    ASSERT_EQ(gaps.size(), 11u);
    EXPECT_THAT(std::vector<std::int64_t>(gaps.begin(), gaps.begin() + 5), ::testing::ElementsAre(72, 72, 72, 72, 112));
    EXPECT_EQ(gaps.back(), 112);
    EXPECT_DOUBLE_EQ(state.TIEMPO, 1.2);
    EXPECT_EQ(stored_period(), 12);
}

struct Limit {
    Kind kind;
    int key;
    double period; // tenths
};

void PrintTo(const Limit& limit, std::ostream* out) { *out << name_of(limit.kind) << " key " << limit.key; }

class SpeedLimits : public PracticeTest, public ::testing::WithParamInterface<Limit> { };

// Ten presses: Faster stops at the exposure and a tenth, Slower at the lesson's period.
TEST_P(SpeedLimits, StopAtTheirLimits)
{
    const Limit& limit = GetParam();
    std::vector<std::pair<double, int>> keys(10, { 0.1, limit.key });
    ASSERT_TRUE(run(limit.kind, read_after(keys)).has_value());
    EXPECT_EQ(engine::tenths(state.TIEMPO), limit.period);
    EXPECT_EQ(stored_period(), limit.period);
    // From the second piece on, one piece a period.
    std::vector<std::int64_t> const gaps = intervals(pieces());
    EXPECT_EQ(gaps.back(), static_cast<std::int64_t>(limit.period * 10 - 8));
}

INSTANTIATE_TEST_SUITE_P(Practices, SpeedLimits,
    ::testing::Values(Limit { Kind::page, '+', 5 }, Limit { Kind::columns, vok::key::up, 5 }, Limit { Kind::centre, '+', 5 },
        Limit { Kind::page, '-', 15 }, Limit { Kind::columns, '-', 15 }, Limit { Kind::centre, vok::key::down, 15 }));

// A missing text, or one of blanks only: nothing is shown or stored, FIN_OK is false and the
// caller is told by the empty result.
TEST_P(PracticeKinds, WithoutATextPresentNothing)
{
    for (bool const exists : { false, true }) {
        SCOPED_TRACE(exists ? "blank text" : "missing text");
        files.files.erase(text_path);
        if (exists)
            files.files[text_path] = "   \r\n\r\n  ";
        state.FIN_OK = true;
        std::size_t const controls = desktop.controls().controls().size();
        std::size_t const entries = desktop.transcript().entries().size();

        EXPECT_FALSE(run(GetParam(), ScriptOperator()).has_value());
        EXPECT_FALSE(state.FIN_OK);
        EXPECT_EQ(desktop.controls().controls().size(), controls);
        EXPECT_EQ(desktop.transcript().entries().size(), entries);
        EXPECT_EQ(stored_period(), 7);
    }
}

// The record is held by another program: the lock routine says so, nothing is stored, and the
// speed measured is still the practice's result.
TEST_F(PracticeTest, ARefusedLockKeepsTheSpeed)
{
    open_students(true);
    std::unique_ptr<vok::dbf::Table> other;
    ASSERT_TRUE(vok::dbf::Table::open(students_file(), vok::dbf::OpenMode::Shared, &other).is_ok());
    other->go_top();
    ASSERT_TRUE(other->lock_record().is_ok());
    state.TodoEsp = engine::RDATAESP(engine, " ", text_path, state.W2_ULT_BLY, false, false);
    ScriptOperator script = read_to_the_end();
    script.whenever([](const vok::ScreenView& view) -> std::optional<Action> {
        if (view.message_box)
            return Action::answer();
        return {};
    });
    desktop.set_operator(std::move(script));

    std::optional<double> const wpm = engine::PRACTICA3(engine);

    ASSERT_TRUE(wpm.has_value());
    EXPECT_EQ(*wpm, 261);
    EXPECT_TRUE(state.FIN_OK);
    EXPECT_EQ(desktop.boxes(), std::vector<std::string> { marker(395) });
    other.reset();
    EXPECT_EQ(stored_period(), 7);
}

// Seven rows on pages of six: the seventh is presented on a page of its own (the course's first
// engine took the text as read once a page ended one row before its end).
TEST_F(PracticeTest, TheLastRowIsPresented)
{
    files.files[text_path] = numbered_words(28);
    auto clicks = std::make_shared<int>(0);
    ScriptOperator script;
    script.whenever(counting(click(faces::go_on), clicks));

    std::optional<double> const wpm = run(Kind::columns, std::move(script));

    std::vector<Write> const shown = pieces();
    ASSERT_EQ(shown.size(), 7u);
    EXPECT_EQ(shown.back().text, line_of(6));
    EXPECT_EQ(shown.back().row, 1);
    EXPECT_EQ(shown.back().column, 1);
    EXPECT_EQ(*clicks, 3); // two pages and the speed summary
    ASSERT_TRUE(wpm.has_value());
    EXPECT_EQ(*wpm, vok::INT(28 * 60 / state.TOT_SEG));
}

// On the centre practice's summaries Enter goes on: after the pass to the speed summary, there
// to the lesson (CRT "T"), with the words read.
TEST_F(PracticeTest, EnterOnTheCentreSummariesGoesOn)
{
    ScriptOperator script;
    script.then(steps::wait_for_face(faces::finish)).then(steps::press(vok::key::enter));
    script.then(steps::wait_for_face(faces::levels)).then(steps::press(vok::key::enter));

    std::optional<double> const wpm = run(Kind::centre, std::move(script));

    ASSERT_TRUE(wpm.has_value());
    EXPECT_EQ(*wpm, 261);
    EXPECT_TRUE(state.FIN_OK);
    EXPECT_EQ(state.CRT, "T");
}

// Block widths of 1 to 4 present nothing on the centre practice; Finish then ends unfinished.
TEST_F(PracticeTest, TheCentrePracticeShowsNothingAtWidthFour)
{
    state.W2_ULT_BLY = 4;
    ScriptOperator script;
    script.then(click(faces::finish));
    std::optional<double> const wpm = run(Kind::centre, std::move(script));
    ASSERT_TRUE(wpm.has_value());
    EXPECT_EQ(*wpm, 0);
    EXPECT_FALSE(state.FIN_OK);
    EXPECT_TRUE(pieces().empty());
}

struct Display {
    Kind kind;
    const char* lesson;
    int record;
    std::vector<Place> first_page; // where the pre-display writes the first page's rows
};

void PrintTo(const Display& display, std::ostream* out) { *out << name_of(display.kind); }

class PreDisplay : public PracticeTest, public ::testing::WithParamInterface<Display> { };

// With "S" in CON_DES the page is on the console before it is presented and stays there; the
// lessons that highlight show each piece in the highlight colour, then write it back.
TEST_P(PreDisplay, ShowsThePageFirstAndKeepsIt)
{
    const Display& display = GetParam();
    state.W1_CON_DEY = "S";
    state.W1_LECCIOY = display.lesson;
    state.RERE = display.record;
    ASSERT_TRUE(run(display.kind, read_to_the_end()).has_value());

    std::vector<Write> const writes = console_writes(desktop.transcript());
    auto const first_piece
        = std::find_if(writes.begin(), writes.end(), [](const Write& write) { return write.colour == "GR+/B"; });
    ASSERT_NE(first_piece, writes.end());
    std::vector<Place> before;
    for (auto write = writes.begin(); write != first_piece; ++write)
        if (write->colour == "W+/B" && !write->blank())
            before.push_back({ write->row, write->column });
    ASSERT_EQ(before.size(), display.first_page.size());
    for (std::size_t index = 0; index < before.size(); ++index) {
        EXPECT_EQ(before[index].row, display.first_page[index].row);
        EXPECT_EQ(before[index].column, display.first_page[index].column);
    }
    int highlighted = 0;
    for (const Write& write : writes) {
        highlighted += write.colour == "GR+/B";
        EXPECT_FALSE(write.blank() && write.colour == "W+/B") << write.row << "," << write.column;
    }
    EXPECT_EQ(highlighted, 12);
}

INSTANTIATE_TEST_SUITE_P(Practices, PreDisplay,
    ::testing::Values(Display { Kind::page, "Leccion 5", 12, { { 1, 1 }, { 2, 1 }, { 3, 1 } } },
        Display { Kind::columns, "[116] tres", 0, { { 1, 1 }, { 2, 1 }, { 3, 1 }, { 1, 40 }, { 2, 40 }, { 3, 40 } } }));

// An own-text lesson reads the chosen text; any other lesson records its own text's path.
TEST_F(PracticeTest, AnOwnTextLessonReadsTheChosenText)
{
    state.W1_LECCIOY = "Curso [161]";
    state.UltTextoSel = "c:\\mio.txt";
    files.files["c:\\mio.txt"] = numbered_words(8);
    files.files[text_path] = numbered_words(4);
    laid_out = "c:\\mio.txt";

    ASSERT_TRUE(run(Kind::centre, read_to_the_end()).has_value());
    EXPECT_EQ(state.UltTextoSel, "c:\\mio.txt");
    EXPECT_EQ(state.UltPalabraSel, 8);
    EXPECT_EQ(engine::row_count(state.TodoEsp), 2);
}

}
}
