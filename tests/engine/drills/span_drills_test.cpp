#include "span_fixture.h"
#include "platform/dbf/testing/file_layers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

namespace engine::testing {
namespace {

using vok::ScriptOperator;
namespace steps = vok::steps;

// The block length of a width: an even width shows one character more.
int block_length(int width) { return width % 2 == 0 ? width + 1 : width; }

// One run of `minutes` (the spinner offered), finished; a finished call's results closed.
ScriptOperator short_run(int minutes)
{
    ScriptOperator script;
    script.then(spin_to(minutes)).then(click(faces::start)).then(steps::wait_for_face(faces::finish));
    script.then(click(faces::finish)).then([](const vok::ScreenView& view) -> std::optional<vok::Action> {
        if (const vok::ControlState* go_on = view.controls.visible_with_face(faces::go_on))
            return vok::Action::click(go_on->id);
        return vok::Action::nothing();
    });
    return script;
}

// The exposure and blank phases of every block, and its period to the next block, against the
// period in force: `period_of(t)` gives the period in tenths for a block shown t seconds into
// the run. Each phase ends with the first poll at which its elapsed time plus 0.043 s reaches
// its length.
void expect_phases(const std::vector<ConsoleWrite>& writes, int exposure_tenths, const std::function<int(double)>& period_of)
{
    auto phase = [](int tenths) { return static_cast<std::int64_t>(std::ceil(tenths * 10 - 4.3)); };
    ASSERT_FALSE(writes.empty());
    std::int64_t const start = writes.front().time;
    for (std::size_t index = 0; index + 2 < writes.size(); index += 2) {
        const ConsoleWrite& block = writes[index];
        const ConsoleWrite& erase = writes[index + 1];
        const ConsoleWrite& next = writes[index + 2];
        ASSERT_FALSE(block.erase()) << index;
        ASSERT_TRUE(erase.erase()) << index;
        int const period = period_of(static_cast<double>(block.time - start) / 100);
        EXPECT_EQ(erase.time - block.time, phase(exposure_tenths)) << "block at " << block.time;
        EXPECT_EQ(next.time - erase.time, phase(period - exposure_tenths)) << "block at " << block.time;
    }
}

TEST_F(SpanDrillTest, APerfectStudentScoresFullMarksAndRaisesTheBestPace)
{
    RowBlockDrill drill;
    ScriptOperator script = full_run();
    script.whenever(answer_every_digit(false));
    double const wpm = run_span(drill, std::move(script));

    EngineState& state = engine.state;
    EXPECT_TRUE(state.FIN_OK);
    EXPECT_EQ(state.CRT, "T");
    EXPECT_GT(state.nCheca, 30);
    EXPECT_EQ(state.nAciertos, state.nCheca);
    EXPECT_EQ(state.nDesaciertos, 0);
    EXPECT_EQ(score(), 100);
    EXPECT_EQ(drill.cMensaF(), marker(296) + "\r\n\r\n" + marker(313));
    // Three words a block over the call's seconds.
    auto const blocks = blocks_of(console_writes(desktop.transcript()));
    EXPECT_NEAR(wpm, blocks.size() * 3 * 60.0 / 300, 1);
    EXPECT_EQ(state.UltTextoSel, " ");
    EXPECT_EQ(state.UltPalabraSel, 0);

    // Widths 18 to 26 each ended with no omission, so the last of them is the best: width 26
    // at 0.6 s (sped up at the 2nd and 4th width changes), 520 wpm against the stored 240.
    EXPECT_EQ(drill.pace_update(), PaceUpdate::Stored);
    EXPECT_EQ(students().number("ULT_BLOQUE"), 26);
    EXPECT_EQ(students().number("ULT_TIEMPO"), 6);
    EXPECT_EQ(state.W2_ULT_BLY, 26);
    EXPECT_EQ(state.W2_ULT_TIY, 6);
    EXPECT_EQ(engine.tables.selected(), areas::sections);

    ASSERT_TRUE(results_text().has_value());
    EXPECT_NE(results_text()->find(marker(296)), std::string::npos);
    // On the way out: the settings text on the status line, over a fresh bottom button bar.
    EXPECT_TRUE(desktop.view().shows(marker(261) + "   6" + marker(262) + "  26"));
}

TEST_F(SpanDrillTest, ARecordLockRefusedForAReasonOfItsOwnIsSaidOnceAndBlamesNoOtherMachine)
{
    vok::dbf::RefusingLocksFileLayer refusing;
    vok::dbf::ScopedDefaultFileLayer const layer(refusing);
    open_tables(true);
    RowBlockDrill drill;
    ScriptOperator script = one_run();
    script.whenever(answer_every_digit(false));
    run_span(drill, std::move(script));
    EXPECT_EQ(drill.pace_update(), PaceUpdate::Refused);
    ASSERT_EQ(desktop.boxes().size(), 1u);
    // The lock routine's own box, naming the table; none of 395's.
    EXPECT_NE(desktop.boxes()[0].find("ALUMNOS.DBF"), std::string::npos) << desktop.boxes()[0];
    EXPECT_EQ(desktop.boxes()[0].find(marker(395)), std::string::npos) << desktop.boxes()[0];
    EXPECT_FALSE(results_text().has_value());
}

TEST_F(SpanDrillTest, ALockedStudentRecordSkipsTheResultsButNotTheSpeed)
{
    std::unique_ptr<vok::dbf::Table> other;
    ASSERT_NO_FATAL_FAILURE(lock_student_elsewhere(&other));
    RowBlockDrill drill;
    ScriptOperator script = one_run();
    script.whenever(answer_every_digit(false));
    double const wpm = run_span(drill, std::move(script));
    EXPECT_EQ(drill.pace_update(), PaceUpdate::Busy);
    // Once from the lock routine, once from the drill.
    EXPECT_EQ(desktop.boxes(), (std::vector<std::string> { marker(395), marker(395) }));
    EXPECT_FALSE(results_text().has_value());
    EXPECT_TRUE(engine.state.FIN_OK);
    EXPECT_GT(wpm, 100);
    EXPECT_EQ(other->number("ULT_TIEMPO"), 10);
    EXPECT_EQ(engine.tables.selected(), areas::sections);
    EXPECT_TRUE(desktop.view().shows(settings_text(engine.state)));
}

TEST_F(SpanDrillTest, RowBlocksOnTheTranscriptOfAStudentWhoNeverAnswers)
{
    RowBlockDrill drill;
    double const wpm = run_span(drill, full_run());
    EngineState& state = engine.state;
    EXPECT_TRUE(state.FIN_OK);
    EXPECT_GT(wpm, 0);
    EXPECT_EQ(state.nAciertos, 0);
    EXPECT_EQ(score(), 0);
    EXPECT_EQ(drill.cMensaF(), marker(297));
    EXPECT_TRUE(state.lRepite);
    ASSERT_TRUE(results_text().has_value());
    EXPECT_NE(results_text()->find(marker(316) + "\r\n\r\n" + marker(297) + "\r\n\r\n \r\n\r\n"), std::string::npos);
    // A run without a single hit earns no pace.
    EXPECT_EQ(drill.pace_update(), PaceUpdate::Unchanged);
    EXPECT_EQ(students().number("ULT_TIEMPO"), 10);
    EXPECT_EQ(students().number("ULT_BLOQUE"), 20);
    // The zero score is refused by the log writer (the preset's reject flag is set).
    state.nPar2i = true;
    EXPECT_FALSE(BITACOR(engine, "10:00:00", 0.8, "ANA", "Curso", state.W1_LECCIOY, "EJ2", wpm, score()));
    EXPECT_EQ(engine.tables.area(areas::log)->record_count(), 0);

    std::vector<ConsoleWrite> const writes = console_writes(desktop.transcript());
    std::vector<ConsoleWrite> const blocks = blocks_of(writes);
    ASSERT_GT(blocks.size(), 300u);
    std::int64_t const start = blocks.front().time;
    int const window_columns = vok::console_geometry(1).columns;
    int row = 2;
    int place = 0;
    for (std::size_t index = 0; index < blocks.size(); ++index) {
        const ConsoleWrite& block = blocks[index];
        // 18 wide for 30 s, 2 more every 30 s up to the lesson's 28.
        int const width = std::min(18 + static_cast<int>((block.time - start) / 3000) * 2, 28);
        ASSERT_EQ(static_cast<int>(block.text.size()), block_length(width)) << "block " << index;
        // Row after row from console row 2, pages of 20 rows; each row left to right.
        if (block.row != row) {
            EXPECT_EQ(block.row, row == 21 ? 2 : row + 1) << "block " << index;
            row = block.row;
            place = 0;
        }
        EXPECT_EQ(block.column, 1 + place * width) << "block " << index;
        EXPECT_LT(block.column + block.text.size() - 1, static_cast<std::size_t>(window_columns)) << "block " << index;
        ++place;
        // Its erase: at the same place, 3 blanks wider than the width.
        const ConsoleWrite& erase = writes[2 * index + 1];
        EXPECT_EQ(erase.row, block.row);
        EXPECT_EQ(erase.column, block.column);
        EXPECT_EQ(erase.text.size(), static_cast<std::size_t>(width + 3));
    }
    // At width 18 (the first 30 s) every row holds 3 blocks: columns 1, 19 and 37.
    std::set<int> first_columns;
    for (const ConsoleWrite& block : blocks)
        if (block.time - start < 2900)
            first_columns.insert(block.column);
    EXPECT_EQ(first_columns, (std::set<int> { 1, 19, 37 }));
    // Exposure 0.4 s; the period 0.8 s, 0.1 s shorter at every second width change.
    expect_phases(writes, 4, [](double t) { return t < 60 ? 8 : t < 120 ? 7 : 6; });
    EXPECT_DOUBLE_EQ(state.TIEMPO, 0.6);
    EXPECT_TRUE(state.lSw1); // five width changes: the next one speeds up
}

TEST_F(SpanDrillTest, ALevelBStudentPressesEnterOnEveryDigit)
{
    EngineState& state = engine.state;
    state.lNivelB = true;
    state.EJ[4][1] = 1; // the lesson's first run is done: the spinner is offered
    state.lSw1 = true;  // the last drill's width change was a first one: this one speeds up
    RowBlockDrill drill;
    ScriptOperator script = short_run(1);
    // Three Enters during the call's first block, which is never a target.
    auto pressed = std::make_shared<int>(0);
    auto watcher = std::make_shared<BlockWatcher>();
    script.whenever([pressed, watcher](const vok::ScreenView& view) -> std::optional<vok::Action> {
        watcher->update(view);
        if (*pressed == 3 || watcher->blocks() != 1 || !watcher->showing())
            return {};
        ++*pressed;
        return vok::Action::key(vok::key::enter);
    });
    script.whenever(answer_every_digit(true));
    run_span(drill, std::move(script));

    EXPECT_TRUE(state.FIN_OK);
    EXPECT_GT(state.nCheca, 5);
    EXPECT_EQ(state.nAciertos, state.nCheca);
    EXPECT_EQ(state.nDesaciertos, 0); // Enter false alarms are not in it
    EXPECT_EQ(score(), 100);
    EXPECT_EQ(drill.cMensaF(), marker(296)); // no error sentence at level B
    std::vector<std::string> const captions = status_captions(desktop.transcript());
    ASSERT_FALSE(captions.empty());
    EXPECT_EQ(captions.front(), marker(291) + "   0" + marker(292) + "   0" + marker(293) + "   3");
    EXPECT_EQ(captions.back(),
        marker(291) + "   0" + marker(292) + vok::STR(state.nAciertos, 4) + marker(293) + "   3");
    // Width changes at 30 s and, when a block starts at 60.00 s (not past the run length), at
    // 60 s. lSw1 was set, so the first one sped up and the second did not. Every width period
    // ended without omissions, so the last one that ended is the best.
    std::vector<ConsoleWrite> const blocks = blocks_of(console_writes(desktop.transcript()));
    int changes = 0;
    for (std::size_t index = 1; index < blocks.size(); ++index)
        changes += blocks[index].text.size() != blocks[index - 1].text.size();
    ASSERT_GE(changes, 1);
    ASSERT_LE(changes, 2);
    EXPECT_DOUBLE_EQ(state.TIEMPO, 0.7);
    EXPECT_EQ(state.lSw1, changes == 2);
    EXPECT_EQ(students().number("ULT_BLOQUE"), 20); // width 18 or 20; the preset width 20 is the floor
    EXPECT_EQ(students().number("ULT_TIEMPO"), changes == 2 ? 7 : 8);
}

TEST_F(SpanDrillTest, AtLevelAATargetStaysOpenUntilItIsHit)
{
    engine.state.EJ[4][1] = 1;
    struct Case {
        std::string name;
        int late;        // blocks after the target at which the student answers
        bool wrong_first; // a click on the wrong side in the target's own block
        bool twice;       // a second right click in the block after that
    } const cases[] {
        { "one block late", 1, false, false },
        { "two blocks late, then again", 2, false, true },
        { "wrong side first", 1, true, false },
    };
    for (const Case& c : cases) {
        engine.state.nAciertos = engine.state.nDesaciertos = 0;
        desktop.set_operator({});
        RowBlockDrill drill;
        ScriptOperator script = short_run(1);
        struct Memory {
            BlockWatcher watcher;
            int target_block { -10 };
            int digit { 0 };
            int right_clicks { 0 };
            int wrong_clicks { 0 };
        };
        auto memory = std::make_shared<Memory>();
        script.whenever([memory, c](const vok::ScreenView& view) -> std::optional<vok::Action> {
            if (!memory->watcher.update(view))
                return {};
            int const block = memory->watcher.blocks();
            if (std::optional<int> digit = memory->watcher.digit()) {
                memory->target_block = block;
                memory->digit = *digit;
                if (c.wrong_first) {
                    ++memory->wrong_clicks;
                    return answer_for(*digit + 1, false);
                }
            }
            int const after = block - memory->target_block;
            if (after == c.late || (c.twice && after == c.late + 1)) {
                (after == c.late ? memory->right_clicks : memory->wrong_clicks)++;
                return answer_for(memory->digit, false);
            }
            return {};
        });
        run_span(drill, std::move(script));
        EXPECT_GT(memory->right_clicks, 5) << c.name;
        EXPECT_EQ(engine.state.nAciertos, memory->right_clicks) << c.name;
        EXPECT_EQ(engine.state.nDesaciertos, memory->wrong_clicks) << c.name;
    }
}

TEST_F(SpanDrillTest, StopDuringABlockEndsTheRunAfterTheBlocksDue)
{
    engine.state.EJ[4][1] = 1;
    engine.state.EJ[2][1] = 1;
    struct Case {
        std::string name;
        bool two_column;
        std::vector<int> columns_after_stop;
    } const cases[] {
        { "row block: the rest of the row", false, { 19, 37 } },
        { "two columns: nothing more", true, {} },
    };
    for (const Case& c : cases) {
        desktop.set_operator({});
        if (c.two_column)
            lesson_2();
        std::unique_ptr<SpanDrill> drill;
        if (c.two_column)
            drill = std::make_unique<TwoColumnDrill>();
        else
            drill = std::make_unique<RowBlockDrill>();
        std::int64_t const begun = desktop.virtual_clock().now();
        std::optional<std::int64_t> stopped;
        std::optional<int> stopped_row;
        ScriptOperator script;
        script.then(spin_to(1)).then(click(faces::start));
        // Ten seconds on, while a row's first block (or any block) is shown.
        script.then([&](const vok::ScreenView& view) -> std::optional<vok::Action> {
            if (view.time - begun < 1000)
                return {};
            for (int row = 2; row < view.console.rows(); ++row) {
                std::string const text = view.console.row_text(row);
                if (text.find_first_not_of(' ') == std::string::npos || (!c.two_column && text[1] == ' '))
                    continue;
                stopped = view.time;
                stopped_row = row;
                return vok::Action::click(view.controls.visible_with_face(faces::stop)->id);
            }
            return {};
        });
        script.then(click(faces::finish));
        double const wpm = run_span(*drill, std::move(script));
        ASSERT_TRUE(stopped.has_value()) << c.name;
        std::vector<int> columns;
        for (const ConsoleWrite& block : blocks_of(console_writes(desktop.transcript(), *stopped + 1))) {
            EXPECT_EQ(block.row, *stopped_row) << c.name;
            columns.push_back(block.column);
        }
        EXPECT_EQ(columns, c.columns_after_stop) << c.name;
        EXPECT_FALSE(engine.state.FIN_OK) << c.name;
        EXPECT_EQ(wpm, 0) << c.name;
        EXPECT_EQ(engine.state.CRT, "T") << c.name;
        EXPECT_FALSE(results_text().has_value()) << c.name;
        EXPECT_TRUE(desktop.view().shows(settings_text(engine.state))) << c.name;
        // The fresh bottom button bar is the last control made.
        const vok::ControlState* last = desktop.controls().controls().back();
        EXPECT_EQ(last->kind, vok::ControlKind::RaisedBox) << c.name;
        EXPECT_EQ(last->rect.width, 632) << c.name;
    }
}

TEST_F(SpanDrillTest, TwoColumnBlocksAreCentredInTheirFieldsAndScored)
{
    lesson_2();
    TwoColumnDrill drill;
    ScriptOperator script = full_run();
    script.whenever(answer_every_digit(false));
    run_span(drill, std::move(script));

    EngineState& state = engine.state;
    EXPECT_TRUE(state.FIN_OK);
    EXPECT_EQ(state.nAciertos, state.nCheca);
    EXPECT_EQ(score(), 100);
    // Widths 12 to 22 ended without omissions: width 22 at 0.7 s (the 6th change then sped
    // up to 0.6 s) against the stored 240 wpm.
    EXPECT_EQ(students().number("ULT_BLOQUE"), 22);
    EXPECT_EQ(students().number("ULT_TIEMPO"), 7);
    EXPECT_DOUBLE_EQ(state.TIEMPO, 0.6);

    std::vector<ConsoleWrite> const writes = console_writes(desktop.transcript());
    std::vector<ConsoleWrite> const blocks = blocks_of(writes);
    ASSERT_GT(blocks.size(), 300u);
    std::int64_t const start = blocks.front().time;
    for (std::size_t index = 0; index < blocks.size(); ++index) {
        const ConsoleWrite& block = blocks[index];
        int const width = std::min(12 + static_cast<int>((block.time - start) / 3000) * 2, 24);
        ASSERT_EQ(static_cast<int>(block.text.size()), block_length(width)) << "block " << index;
        // 19 blocks down the left column (rows 2 to 20), then 19 down the right one.
        int const on_page = static_cast<int>(index % 38);
        int const field = on_page < 19 ? 1 : 40;
        EXPECT_EQ(block.row, 2 + on_page % 19) << "block " << index;
        EXPECT_EQ(block.column, field + (24 - width) / 2) << "block " << index;
        EXPECT_EQ(block.column + static_cast<int>(block.text.size()) / 2, field + 12) << "block " << index;
        const ConsoleWrite& erase = writes[2 * index + 1];
        EXPECT_EQ(erase.column, block.column);
        EXPECT_EQ(erase.text.size(), static_cast<std::size_t>(width + 1));
    }
    expect_phases(writes, 4, [](double t) { return t < 60 ? 9 : t < 120 ? 8 : t < 180 ? 7 : 6; });
}

TEST_F(SpanDrillTest, TheLessonsFirstRunIsFixedByItsOwnPartCounters)
{
    struct Case {
        bool two_column;
        std::string lesson;
        std::array<int, 6> zero_counters; // EJ[l][1] = 0 for the lessons listed (others 1)
        bool fixed;
    } const cases[] {
        { false, "Leccion 4", { 4 }, true },
        { false, "Leccion 4", { 5 }, false },
        { false, "Leccion 4 y 5", { 5 }, true },
        { false, "Leccion 5", { 5 }, true },
        { false, "Leccion 2", { 2 }, false },
        { true, "Leccion 2", { 2 }, true },
        { true, "Leccion 2", { 3 }, false },
        { true, "Leccion 3", { 3 }, true },
        { true, "Leccion 4", { 4 }, false },
    };
    for (const Case& c : cases) {
        for (auto& lesson : engine.state.EJ)
            lesson[1] = 1;
        for (int lesson : c.zero_counters)
            if (lesson)
                engine.state.EJ[lesson][1] = 0;
        engine.state.W1_LECCIOY = c.lesson;
        RowBlockDrill rows;
        TwoColumnDrill columns;
        SpanDrill& drill = c.two_column ? static_cast<SpanDrill&>(columns) : rows;
        DrillCall call(engine, drill);
        EXPECT_EQ(drill.first_run_due(call), c.fixed) << c.lesson << (c.two_column ? " EJ3" : " EJ2");
    }
}

}
}
