/*
 * Checks what a drill makes of its outcome: counts become evaluation texts, a pace or period goes
 * into the student's record, and the results screen gets its text and bar. Translation texts are
 * bare markers, so an expected string shows which text numbers were chosen and in what order. The
 * evaluation cases need only the engine's state; the storing tests must first call open_tables,
 * which leaves the sections table selected. The refusal tests hold the student's row through a
 * second table handle, so the engine's own lock fails.
 */
#include "drill_fixture.h"

#include "engine/drills/drill_results.h"

#include <gtest/gtest.h>

namespace engine::testing {
namespace {

constexpr char paragraph[] = "\r\n\r\n";

// The separator goes in only once there is text before it, so {296, 313} gives "[296]", a blank
// line, then "[313]" with nothing trailing.
std::string joined(std::initializer_list<int> indices)
{
    std::string result;
    for (int index : indices)
        result += (result.empty() ? "" : paragraph) + marker(index);
    return result;
}

// Hits below 60 % of the targets give text 297 alone: 5 + 5 + 7 of 30 is about 57 %. From 60 % up,
// the balance between the places picks the first texts, and error and answer rates add the rest.
// Answers are hits plus errors, so 6 hits and 5 errors on 10 targets do not bring text 314, while
// 20 answers to 30 targets do.
TEST_F(DrillTest, RunEvaluationTexts)
{
    struct Case {
        std::string name;
        // Three groups of three, each in the order left, centre, right: targets, hits, errors.
        // Errors are summed over the places, so 3 and 3 on 10 targets count as 60 %.
        SpanRunCounts counts;
        bool level_b;
        std::string expected;
        bool repeat;
    } const cases[] {
        { "centre far ahead", { 10, 10, 10, 5, 10, 6, 0, 0, 0 }, false, joined({ 298, 299, 300, 301, 302, 313 }), true },
        { "right ahead", { 10, 10, 10, 6, 8, 10, 0, 0, 0 }, false, joined({ 303, 304, 300, 301, 302, 313 }), true },
        { "left ahead", { 10, 10, 10, 10, 8, 6, 0, 0, 0 }, false, joined({ 305, 306, 307, 308, 309, 310, 313 }), true },
        { "centre weakest", { 10, 10, 10, 9, 5, 8, 0, 0, 0 }, false, joined({ 296, 313 }), false },
        { "even", { 10, 10, 10, 8, 8, 8, 0, 0, 0 }, false, joined({ 296, 313 }), false },
        { "no centre hit", { 10, 10, 10, 9, 0, 9, 0, 0, 0 }, false, joined({ 296, 313, 314 }), true },
        // The centre group is taken first, though one end is also far behind; two answers in
        // three are too few.
        { "centre ahead, left far behind", { 10, 10, 10, 2, 10, 8, 0, 0, 0 }, false,
            joined({ 298, 299, 300, 301, 302, 313, 314 }), true },
        { "centre ahead, right far behind", { 10, 10, 10, 8, 10, 2, 0, 0, 0 }, false,
            joined({ 298, 299, 300, 301, 302, 313, 314 }), true },
        { "left end behind", { 10, 10, 10, 5, 10, 10, 0, 0, 0 }, false, joined({ 303, 304, 300, 301, 302, 313 }), true },
        { "right end behind", { 10, 10, 10, 10, 10, 5, 0, 0, 0 }, false,
            joined({ 305, 306, 307, 308, 309, 310, 313 }), true },
        { "targets at two places only", { 10, 10, 0, 10, 5, 0, 0, 0, 0 }, false, joined({ 296, 313 }), false },
        { "below 60 %", { 10, 10, 10, 5, 5, 7, 0, 0, 0 }, false, marker(297), true },
        { "no target", {}, false, marker(297), true },
        { "exactly 60 %, 50 % errors", { 10, 0, 0, 6, 0, 0, 5, 0, 0 }, false, joined({ 296, 312 }), false },
        { "more than 50 % errors", { 10, 0, 0, 6, 0, 0, 3, 0, 3 }, false, joined({ 296, 311 }), true },
        { "exactly 25 % errors", { 4, 0, 0, 3, 0, 0, 1, 0, 0 }, false, joined({ 296, 313 }), false },
        { "exactly 70 % answers", { 10, 0, 0, 7, 0, 0, 0, 0, 0 }, false, joined({ 296, 313 }), false },
        { "level B: no error text", { 10, 0, 0, 6, 0, 0, 0, 0, 0 }, true, joined({ 296, 314 }), true },
    };
    for (auto const& c : cases) {
        engine.state.lNivelB = c.level_b;
        // Evaluation only ever raises this flag, so without the reset one case's repeat would leak
        // into the next.
        engine.state.lRepite = false;
        EXPECT_EQ(evaluate_span_run(engine.state, c.counts), c.expected) << c.name;
        EXPECT_EQ(engine.state.lRepite, c.repeat) << c.name;
    }
    // Never cleared by a good run.
    engine.state.lRepite = true;
    evaluate_span_run(engine.state, { 10, 10, 10, 8, 8, 8, 0, 0, 0 });
    EXPECT_TRUE(engine.state.lRepite);
}

// The steps build on each other: each call is compared with what the record holds after the calls
// before it.
TEST_F(DrillTest, BestPaceUpdate)
{
    open_tables();
    vok::dbf::Table& students = *engine.tables.area(areas::students);
    // Stored 1.0 s at 20: 240 wpm; the same pace is not better.
    EXPECT_EQ(update_best_pace(engine, 1.0, 20, 10, 10), PaceUpdate::Unchanged);
    // Pace is width / 5 * 60 / period, so 20 at 1.2 s is 200 wpm, slower than the stored 240.
    EXPECT_EQ(update_best_pace(engine, 1.2, 20, 10, 10), PaceUpdate::Unchanged);
    // A period of 0 has no pace and must not count as an infinitely fast one.
    EXPECT_EQ(update_best_pace(engine, 0, 40, 10, 10), PaceUpdate::Unchanged);
    // Width 8 at 0.3 s (320 wpm) beats it; the record gets at least the preset width 10.
    EXPECT_EQ(update_best_pace(engine, 0.3, 8, 10, 10), PaceUpdate::Stored);
    EXPECT_EQ(students.number("ULT_BLOQUE"), 10);
    EXPECT_EQ(students.number("ULT_TIEMPO"), 3);
    // The state's copies started at 8 and 30, which would be 450 wpm; 320 was still stored, so the
    // comparison uses the table's record, and the copies then follow it.
    EXPECT_EQ(engine.state.W2_ULT_TIY, 3);
    EXPECT_EQ(engine.state.W2_ULT_BLY, 10);
    EXPECT_EQ(engine.tables.selected(), areas::sections);
    // A stored period of 0 is beaten by any pace; the period stored is at most the preset's.
    ASSERT_TRUE(students.set_number("ULT_TIEMPO", 0).is_ok());
    // 1.2 s would be 12 tenths; the preset's 10 caps it.
    EXPECT_EQ(update_best_pace(engine, 1.2, 8, 10, 10), PaceUpdate::Stored);
    EXPECT_EQ(students.number("ULT_TIEMPO"), 10);
}

// The engine's tables are opened shared so that a second handle can open the same file and lock
// the only student row. That handle is a member, so the lock lasts through the test body.
class LockedStudent : public DrillTest {
protected:
    void SetUp() override
    {
        DrillTest::SetUp();
        open_tables(true);
        ASSERT_TRUE(vok::dbf::Table::open(path_of("ALUMNOS"), vok::dbf::OpenMode::Shared, &other).is_ok());
        other->go_top();
        ASSERT_TRUE(other->lock_record().is_ok());
    }
    std::unique_ptr<vok::dbf::Table> other;
};

TEST_F(LockedStudent, ARefusedLockWritesNothingAndKeepsTheSelectedArea)
{
    // The refusal is reported in a message box, which needs an answer before the call can return.
    desktop.set_operator([](const vok::ScreenView& view) { return view.message_box ? vok::Action::answer() : vok::Action::nothing(); });
    EXPECT_EQ(update_best_pace(engine, 0.5, 30, 10, 10), PaceUpdate::Busy);
    EXPECT_FALSE(store_final_period(engine));
    EXPECT_EQ(other->number("ULT_TIEMPO"), 10);
    EXPECT_EQ(engine.tables.selected(), areas::sections);
    // One box for each of the two refused calls.
    EXPECT_EQ(desktop.boxes(), (std::vector<std::string> { marker(395), marker(395) }));
}

TEST_F(LockedStudent, AFinishedDrillStillReturnsItsSpeedWhenItsPeriodCannotBeStored)
{
    // Left empty until the drill's leave slot runs, which tells a slot that was never called from
    // a store that was refused.
    std::optional<bool> stored;
    drill.on_leave = [&](DrillCall& call) { stored = store_final_period(call.engine); };
    vok::ScriptOperator script;
    script.then(click(faces::start)).then(vok::steps::wait_for_face(faces::finish)).then(click(faces::finish));
    script.then(click(faces::go_on));
    double const wpm = run(std::move(script));
    ASSERT_TRUE(stored.has_value());
    EXPECT_FALSE(*stored);
    EXPECT_NEAR(wpm, 196, 2);
    EXPECT_EQ(other->number("ULT_TIEMPO"), 10);
}

TEST_F(DrillTest, TheFinalPeriodIsStoredInTenths)
{
    open_tables();
    // The state holds the period in seconds and the record in tenths, so 0.7 becomes 7.
    engine.state.TIEMPO = 0.7;
    EXPECT_TRUE(store_final_period(engine));
    EXPECT_EQ(engine.tables.area(areas::students)->number("ULT_TIEMPO"), 7);
}

TEST_F(DrillTest, ResultsTextBottomBarAndSettings)
{
    open_tables();
    engine.state.nAciertos = 8;
    engine.state.nCheca = 10;
    // Both calls share the same counts, 8 of 10, and differ only in the evaluation text passed;
    // with 297 a single blank fills the feedback's place.
    std::string const low = span_results_text(engine, marker(297), 300, 60);
    EXPECT_TRUE(low.starts_with(marker(316) + paragraph + marker(297) + paragraph + " \r\n\r\n")) << low;
    std::string const good = span_results_text(engine, marker(296), 300, 60);
    EXPECT_TRUE(good.starts_with(marker(316) + paragraph + marker(296) + paragraph)) << good;
    EXPECT_NE(good, low); // the feedback message stands where the blank stood
    EXPECT_EQ(current_section(engine), "EJ2");

    engine.state.TAMAN = 2;
    vok::ControlId const bar = lay_bottom_button_bar(engine);
    EXPECT_EQ(desktop.rect(bar), (vok::Rect { 1, 1, 790, 78 }));
    // The numbers come from the state's copies, 8 and 30, not from the record's 10 and 20, and
    // each is right-aligned in four columns.
    EXPECT_EQ(settings_text(engine.state), marker(261) + "   8" + marker(262) + "  30");
}

}
}
