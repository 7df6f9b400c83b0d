// The visual-span drills on exact boundaries of the run clock (the width step at 30 s, the run
// length) and their pages at each screen class.

#include "span_fixture.h"

#include "engine/drills/centre_flash.h"

#include <gtest/gtest.h>

#include <cmath>

namespace engine::testing {
namespace {

using vok::ScriptOperator;
namespace steps = vok::steps;

// Elapsed seconds are whole hundredths of the run clock, wherever on it the run began: a
// reading exactly 30.00 s after the start is 30 s, neither a trace less nor more.
TEST_F(DrillTest, TheRunClockCountsWholeHundredthsFromAnyStart)
{
    DrillCall call(engine, drill);
    call.NDO = 30;
    std::vector<std::int64_t> wrong_starts;
    for (int run = 0; run < 2000; ++run) {
        std::int64_t const start = desktop.virtual_clock().now();
        call.CRONO_INI = desktop.clock().elapsed_seconds();
        desktop.virtual_clock().advance(3000);
        bool const exact = call.elapsed() == 30.0 && !call.run_over();
        desktop.virtual_clock().advance(1);
        if (!exact || !call.run_over())
            wrong_starts.push_back(start);
        desktop.virtual_clock().advance(run % 7);
    }
    EXPECT_TRUE(wrong_starts.empty()) << wrong_starts.size() << " starts, the first at " << wrong_starts.front();
}

// The first run-clock reading from `from` on (hundredths) from which `seconds` later, taken
// as a difference of seconds in binary fractions, is not exactly `seconds`.
std::int64_t misleading_start(std::int64_t from, int seconds)
{
    for (std::int64_t start = from;; ++start)
        if (static_cast<double>(start + seconds * 100) / 100 - static_cast<double>(start) / 100 != seconds)
            return start;
}

// One finished run of 1 minute with the spinner, the results closed.
ScriptOperator one_minute()
{
    ScriptOperator script;
    script.then(spin_to(1));
    script.then(click(faces::start)).then(steps::wait_for_face(faces::finish)).then(click(faces::finish));
    script.then(click(faces::go_on));
    return script;
}

// No exposure and the shortest period: a block every 0.06 s; the spinner is offered.
void fast_blocks(EngineState& state)
{
    state.W1_EXPOSIY = 0;
    state.nPar7b = 1;
    state.nPar6b = 1;
    state.EJ[4][1] = 1;
    state.EJ[2][1] = 1;
}

// A block every 0.06 s (no exposure, the shortest period), so blocks start exactly 30.00 s and
// 60.00 s into a 1-minute run, begun where seconds in binary fractions would mislead.
TEST_F(SpanDrillTest, TheWidthStepsAtThirtySecondsAndTheRunEndsAfterItsLength)
{
    fast_blocks(engine.state);
    struct Case {
        bool two_column;
        int misleading; // the boundary, in seconds from the start, that floating seconds miss
    } const cases[] { { false, 30 }, { false, 60 }, { true, 30 }, { true, 60 } };
    for (auto const [two_column, misleading] : cases) {
        if (two_column)
            lesson_2();
        std::unique_ptr<SpanDrill> drill;
        if (two_column)
            drill = std::make_unique<TwoColumnDrill>();
        else
            drill = std::make_unique<RowBlockDrill>();
        std::int64_t const begun = desktop.virtual_clock().now();
        std::int64_t const start = misleading_start(begun + 100, misleading);
        desktop.virtual_clock().advance(start - begun);
        run_span(*drill, one_minute());

        std::vector<ConsoleWrite> const blocks = blocks_of(console_writes(desktop.transcript(), start));
        ASSERT_FALSE(blocks.empty());
        ASSERT_EQ(blocks.front().time, start) << "the run did not begin where the case wants it";
        // 0.06 s apart from the first, 18 (12) wide before 30 s and 2 more from 30 s on; one
        // that starts exactly at the run length is still shown, none after it.
        int const first_width = two_column ? 12 : 18;
        std::string const drill_name = two_column ? "EJ3" : "EJ2";
        int wrong = 0;
        std::optional<std::int64_t> first_wrong;
        for (std::size_t index = 0; index < blocks.size(); ++index) {
            std::int64_t const t = blocks[index].time - start;
            auto const length = static_cast<std::size_t>(first_width + 1 + (t / 3000) * 2);
            if (t == static_cast<std::int64_t>(index) * 6 && blocks[index].text.size() == length)
                continue;
            ++wrong;
            first_wrong = first_wrong.value_or(t);
        }
        EXPECT_EQ(wrong, 0) << drill_name << ": the first at " << first_wrong.value_or(0) << " hundredths";
        EXPECT_EQ(blocks.back().time - start, 6000) << drill_name;
        desktop.set_operator({});
    }
}

// A page has as many rows as the screen class's window less 7: row blocks on console rows 2 to
// LINEAS_PAG + 1, two columns of LINEAS_PAG - 1 blocks from row 2 down, left then right.
TEST_F(SpanDrillTest, APageFollowsTheScreenClass)
{
    fast_blocks(engine.state);
    struct Case {
        int screen_class;
        int last_row;       // of a row-block page
        int column_blocks;  // blocks down each column of a two-column page
    } const cases[] { { 1, 21, 19 }, { 2, 23, 21 }, { 3, 32, 30 } };
    for (const Case& c : cases) {
        engine.state.TAMAN = c.screen_class;
        for (bool const two_column : { false, true }) {
            std::string const name = std::string(two_column ? "EJ3" : "EJ2") + " class " + std::to_string(c.screen_class);
            engine.state.W1_LECCIOY = two_column ? "Leccion 2      " : "Leccion 4      ";
            engine.state.W1_BLOQUEY = 24;
            std::unique_ptr<SpanDrill> drill;
            if (two_column)
                drill = std::make_unique<TwoColumnDrill>();
            else
                drill = std::make_unique<RowBlockDrill>();
            std::int64_t const begun = desktop.virtual_clock().now();
            run_span(*drill, one_minute());
            desktop.set_operator({});

            std::vector<ConsoleWrite> const blocks = blocks_of(console_writes(desktop.transcript(), begun));
            ASSERT_GT(blocks.size(), 500u) << name;
            int wrong = 0;
            std::optional<std::size_t> first_wrong;
            int row = 2;
            for (std::size_t index = 0; index < blocks.size(); ++index) {
                const ConsoleWrite& block = blocks[index];
                bool right_place = false;
                if (two_column) {
                    int const on_page = static_cast<int>(index % (2 * c.column_blocks));
                    int const field = on_page < c.column_blocks ? 1 : 40;
                    right_place = block.row == 2 + on_page % c.column_blocks
                        && block.column + static_cast<int>(block.text.size()) / 2 == field + 12;
                } else {
                    // The next row, or the first row of the next page, or the same row on.
                    bool const next_row = block.row == (row == c.last_row ? 2 : row + 1) && block.column == 1;
                    right_place = block.row == row || next_row;
                    row = block.row;
                }
                if (!right_place) {
                    ++wrong;
                    first_wrong = first_wrong.value_or(index);
                }
            }
            EXPECT_EQ(wrong, 0) << name << ": the first is block " << first_wrong.value_or(0);
            if (!two_column) {
                int last = 0;
                for (const ConsoleWrite& block : blocks)
                    last = std::max(last, block.row);
                EXPECT_EQ(last, c.last_row) << name;
            }
        }
    }
}

// At level B Stop has the focus, so an Enter goes to its key handler, which posts it again.
// A press in the very last read of a block's blank phase counts in that block, once: on the
// target it is a hit, on the block before a target an error, never the other way round.
TEST_F(SpanDrillTest, ALevelBEnterInTheLastHundredthOfABlockCountsInThatBlock)
{
    EngineState& state = engine.state;
    state.lNivelB = true;
    state.EJ[4][1] = 1;
    state.EJ[1][1] = 1;
    struct Case {
        std::string name;
        bool centre_flash;
        bool on_target; // pressed in a target's block, else in the block before one
    } const cases[] { { "row blocks: the target's last hundredth", false, true },
        { "row blocks: the last hundredth before a target", false, false },
        { "centre flash: the target's last hundredth", true, true },
        { "centre flash: the last hundredth before a target", true, false } };
    for (const Case& c : cases) {
        desktop.set_operator({});
        std::unique_ptr<SpanDrill> drill;
        if (c.centre_flash)
            drill = std::make_unique<CentreFlashDrill>();
        else
            drill = std::make_unique<RowBlockDrill>();
        ScriptOperator script = one_minute();
        struct Memory {
            BlockWatcher watcher;
            std::optional<std::int64_t> last_read; // the blank phase's last read of a chosen block
            int presses { 0 };
        };
        auto memory = std::make_shared<Memory>();
        script.whenever([memory, &state, on_target = c.on_target](
                            const vok::ScreenView& view) -> std::optional<vok::Action> {
            bool const was_showing = memory->watcher.showing();
            memory->watcher.update(view);
            if (was_showing && !memory->watcher.showing()) {
                // The blank phase begins at the erase; it ends at the first read whose end
                // puts its elapsed time plus 0.043 s at its length.
                bool const chosen
                    = on_target ? state.bCheca : !state.bCheca && state.nContPar + 1 == state.nSigu;
                auto const length
                    = static_cast<std::int64_t>(std::ceil((state.TIEMPO - state.EXPO) * 100 - 4.3));
                memory->last_read.reset();
                if (chosen)
                    memory->last_read = view.time + length - 1;
            }
            if (!memory->last_read || view.time != *memory->last_read)
                return {};
            memory->last_read.reset();
            ++memory->presses;
            return vok::Action::key(vok::key::enter, 1);
        });
        run_span(*drill, std::move(script));

        std::vector<std::string> const captions = status_captions(desktop.transcript());
        ASSERT_FALSE(captions.empty()) << c.name;
        int const presses = memory->presses;
        EXPECT_GT(presses, 5) << c.name;
        int const hits = c.on_target ? presses : 0;
        int const errors = c.on_target ? 0 : presses;
        EXPECT_EQ(state.nAciertos, hits) << c.name;
        if (c.on_target) {
            EXPECT_EQ(state.nCheca, presses) << c.name;
        }
        std::string const totals = marker(292) + vok::STR(hits, 4) + marker(293) + vok::STR(errors, 4);
        EXPECT_TRUE(captions.back().ends_with(totals)) << c.name << ": " << captions.back();
    }
}
}
}
