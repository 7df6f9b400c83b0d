#include "practice_fixture.h"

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
    case Kind::centre: // rows 12 and 11 in turn, centred
        return { 11 + (k + 1) % 2, (79 - 19) / 2 + 2 };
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
    script.whenever(noting(marker(208) + "261" + marker(207), speed_line));
    script.whenever(counting(click(faces::go_on), clicks)).whenever(counting(click(faces::finish), clicks));

    std::optional<double> const wpm = run(kind, std::move(script));

    std::vector<Write> const shown = pieces();
    ASSERT_EQ(shown.size(), 12u);
    for (int k = 0; k < 12; ++k) {
        SCOPED_TRACE("line " + std::to_string(k));
        const Write& piece = shown[static_cast<std::size_t>(k)];
        EXPECT_EQ(piece.text, line_of(k));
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
