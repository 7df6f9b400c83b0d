/*
 * Checks how rows of text are shown piece by piece, with the timing read from the headless
 * desktop's virtual clock. A row is cut from a laid-out text and handed to a presenter; the page
 * and column ones write a piece, wait for the exposure EXPO, put the row back or blank it, and
 * wait for the rest of the period TIEMPO. Keys and clicks from the scripted operator arrive during
 * those waits and change the state the presenter goes by. The transcript tells what was written,
 * where and when.
 */
#include "engine/text/presenters.h"

#include "engine/text/callbacks.h"
#include "engine/text/rows.h"
#include "kit_fixture.h"

#include <gmock/gmock.h>

namespace {

using Transcript = vok::Transcript;

// Virtual hundredths at which a transcript entry containing `text` shows, from `from` on.
std::int64_t shown_at(const Transcript& transcript, const std::string& text, std::int64_t from = 0)
{
    auto const time = transcript.time_of(text, from);
    EXPECT_TRUE(time.has_value()) << text << "\n" << transcript.text();
    // A missing entry gives -1, which matches no expected time, so the test goes on and reports
    // the rest.
    return time.value_or(-1);
}

// A step that acts once the virtual clock reaches `time`.
vok::Step at(std::int64_t time, vok::Action action)
{
    // An empty answer means not yet: the step is asked again with a later view. Both values are
    // copied because the step outlives this call.
    return [time, action](const vok::ScreenView& view) -> std::optional<vok::Action> {
        if (view.time < time)
            return {};
        return action;
    };
}

// A piece is exposed for 0.5 s and then held for 1.5 - 0.5 = 1.0 s, which come out as 46 and 96
// hundredths on the clock.
class Presenters : public kit_test::KitTest {
protected:
    Presenters()
    {
        state.aTa.set(115, "Lecci\xA2n 5");
        state.aTa.set(116, "Lecci\xA2n 3");
        state.W1_LECCIOY = "Lecci\xA2n 1      ";
        state.EXPO = 0.5;
        state.TIEMPO = 1.5;
        state.W1_LAPSOY = 20;
        // "uno dos" and "tres": the two blocks of a paired row at width 10.
        row = engine::text_row(engine::lay_out_text("uno dos tres cuatro", 10, true), 1);
    }

    // Reads "uno dos tres", with the second block 8 characters in. "tres cuatro" would be 11
    // characters, over the width of 10, so "cuatro" goes to row 2.
    std::string row;
};

TEST_F(Presenters, PageLineShowsEachPieceForTheExposureAndHoldsForThePeriod)
{
    state.RERE = 12; // the page course's evaluation: highlighted
    // The 40 does not move the row: its pieces stand at column 1 and, 8 characters on, at column
    // 9.
    int const words = engine::REE_LINEA(engine, row, 5, 40, true, 10);
    EXPECT_EQ(words, 3);
    const Transcript& transcript = desktop.transcript();
    // A wait of s seconds ends 0.043 s early, at the first hundredth that reaches it.
    EXPECT_EQ(shown_at(transcript, "write 5,1 GR+/B \"uno dos\""), 0);
    EXPECT_EQ(shown_at(transcript, "write 5,1 W+/B \"uno dos tres"), 46);
    EXPECT_EQ(shown_at(transcript, "write 5,9 GR+/B \"tres\""), 46 + 96);
    // The search starts at 47 to pass over the first time the row is put back, at 46. The waits
    // end at 46, 142, 188 and 284.
    EXPECT_EQ(shown_at(transcript, "write 5,1 W+/B \"uno dos tres", 47), 142 + 46);
    EXPECT_EQ(desktop.virtual_clock().now(), 142 + 46 + 96);
    EXPECT_FALSE(desktop.console().cursor_visible());
}

TEST_F(Presenters, PageLineBlanksWithoutKeepAndUsesTheTextColourElsewhere)
{
    // Without an exposure the first wait ends at once, so the piece and its blanking share time 0.
    // The hold of 0.5 s then brings the second piece at 46.
    state.EXPO = 0;
    state.TIEMPO = 0.5;
    engine::REE_LINEA(engine, row, 5, 1, false, 10);
    const Transcript& transcript = desktop.transcript();
    EXPECT_EQ(shown_at(transcript, "write 5,1 W+/B \"uno dos\""), 0);
    EXPECT_EQ(shown_at(transcript, "write 5,1 W+/B \"" + std::string(102, ' ') + "\""), 0);
    EXPECT_EQ(shown_at(transcript, "write 5,9 W+/B \"tres\""), 46);
}

TEST_F(Presenters, EscapeDuringAWaitStopsTheRow)
{
    struct Case {
        std::int64_t when;
        bool second_piece_shown;
    };
    // 10 falls in the first exposure, which lasts to 46; 80 in the hold after it, to 142; and 150
    // in the second exposure, when "tres" is already on the screen.
    for (const Case& c : std::vector<Case> { { 10, false }, { 80, false }, { 150, true } }) {
        // Clock and transcript run on through the rounds, so each round measures from where it
        // starts.
        std::int64_t const start = desktop.virtual_clock().now();
        run_operator(vok::ScriptOperator().then(at(start + c.when, vok::Action::key(vok::key::escape))));
        std::size_t const before = desktop.transcript().entries().size();
        EXPECT_EQ(engine::REE_LINEA(engine, row, 5, 1, true, 10), engine::stopped) << c.when;
        bool second = false;
        for (std::size_t i = before; i < desktop.transcript().entries().size(); ++i)
            second |= desktop.transcript().entries()[i].text.find("\"tres\"") != std::string::npos;
        EXPECT_EQ(second, c.second_piece_shown) << c.when;
        // The row is put back before the stop.
        EXPECT_TRUE(desktop.console().row_text(5).starts_with(" uno dos tres")) << c.when;
    }
}

TEST_F(Presenters, StopClickedOnItsButtonEndsThePresentation)
{
    vok::ControlId const stop = desktop.create(vok::ControlKind::FaceButton, vok::no_control, { 0, 0, 84, 26 }, { .face = 102 });
    // The click is handled inside the presenter's wait; TERMINA clears APARECE there, and the row
    // ends as stopped.
    desktop.on_activate(stop, [this] { engine::TERMINA(engine); });
    run_operator(vok::ScriptOperator().then(at(20, vok::Action::click(stop))));
    EXPECT_EQ(engine::REE_LINEA(engine, row, 5, 1, true, 10), engine::stopped);
    EXPECT_FALSE(state.APARECE);
    // Before the next row, the cleared run flag stops at once.
    std::int64_t const now = desktop.virtual_clock().now();
    EXPECT_EQ(engine::REE_LINEA(engine, row, 6, 1, true, 10), 0);
    EXPECT_EQ(desktop.virtual_clock().now(), now);
}

// Each press moves TIEMPO by 0.1. The second exposure runs from 122 to 168, so the minus at 150
// still counts for the last hold.
TEST_F(Presenters, SpeedKeysDuringTheExposureChangeTheHoldThatFollows)
{
    vok::ControlId const faster = desktop.create(vok::ControlKind::FaceButton, vok::no_control, { 0, 0, 84, 26 }, { .face = 104 });
    desktop.on_key(faster, [this](int key) { engine::TECLADO(engine, key); });
    desktop.set_focus(faster);
    run_operator(vok::ScriptOperator()
                     .then(at(10, vok::Action::key('+')))
                     .then(at(20, vok::Action::key('+')))
                     .then(at(150, vok::Action::key('-'))));
    EXPECT_EQ(engine::REE_LINEA(engine, row, 5, 1, true, 10), 3);
    const Transcript& transcript = desktop.transcript();
    // Period 1.3 after the two presses: the hold is 0.8 s, 0.76 with the margin.
    EXPECT_EQ(shown_at(transcript, "write 5,9 W+/B \"tres\"") - 46, 76);
    // Slower again during the second exposure: 1.4, a hold of 0.86 s.
    EXPECT_EQ(desktop.virtual_clock().now(), 46 + 76 + 46 + 86);
    EXPECT_EQ(state.TIEMPO, 1.4);
}

TEST_F(Presenters, ColumnPiecesOneBelowTheOther)
{
    state.RERE = 9;
    std::string const single = engine::text_row(engine::lay_out_text("uno dos tres cuatro cinco", 30, false), 1);
    // The block width of 10 ends inside "tres", and the piece runs on to the end of that word.
    // Both pieces are 12 characters long.
    EXPECT_EQ(engine::REE_LINEA_C(engine, single, 4, 20, false, 10), 5);
    const Transcript& transcript = desktop.transcript();
    EXPECT_EQ(shown_at(transcript, "write 4,20 GR+/B \"uno dos tres\""), 0);
    EXPECT_EQ(shown_at(transcript, "write 4,20 W+/B \"" + std::string(102, ' ') + "\""), 46);
    EXPECT_EQ(shown_at(transcript, "write 5,20 GR+/B \"cuatro cinco\""), 142);

    // A blank row: nothing, no time.
    std::int64_t const now = desktop.virtual_clock().now();
    EXPECT_EQ(engine::REE_LINEA_C(engine, std::string(102, ' '), 4, 20, false, 10), 0);
    EXPECT_EQ(desktop.virtual_clock().now(), now);
}

TEST_F(Presenters, StaticColumnWritesAtOnce)
{
    std::string const single = engine::text_row(engine::lay_out_text("uno dos tres cuatro cinco", 30, false), 1);
    // RESP_COL does not write in this colour but in COLOR1, W+/B, which is cell colour 15 on 1.
    // The cursor ends behind the last piece, at 40 + 12 = 52.
    desktop.set_colour("R/N");
    EXPECT_EQ(engine::RESP_COL(engine, single, 2, 40, false, 10), 5);
    EXPECT_EQ(desktop.virtual_clock().now(), 0);
    EXPECT_TRUE(desktop.console().row_text(3).substr(40).starts_with("cuatro cinco"));
    EXPECT_EQ(desktop.console().cell(2, 40).colour, (vok::CellColour { 15, 1 }));
    EXPECT_EQ(desktop.console().cursor_row(), 3);
    EXPECT_EQ(desktop.console().cursor_column(), 52);
    EXPECT_EQ(engine::RESP_COL(engine, std::string(102, ' '), 7, 3, false, 10), 0);
}

// Every row is its first block-width characters, blanks and all, so the rows of a text all
// start at one column whatever their length.
TEST_F(Presenters, CentreRowsStartAtOneColumnThenAreBlanked)
{
    vok::ControlId const stop = desktop.create(vok::ControlKind::FaceButton, vok::no_control, { 0, 0, 84, 26 }, { .face = 102 });
    std::string const rows = engine::lay_out_text("uno dos tres cuatro cinco seis siete", 20, false);
    std::string const first = engine::text_row(rows, 1);  // "uno dos tres cuatro"
    std::string const second = engine::text_row(rows, 2); // "cinco seis siete"
    auto const piece = [](std::string_view text) { return std::string(text) + std::string(20 - text.size(), ' '); };
    desktop.set_colour("GR+/B");
    // The result is one below the number of words: 3 for this row of four, 2 for the next one of
    // three.
    EXPECT_EQ(engine::REE_LINE(engine, first, 11, 25, true, 20, stop), 3);
    EXPECT_EQ(desktop.focused(), stop);
    const Transcript& transcript = desktop.transcript();
    // INT((79 - 20) / 2) + 2 = 31.
    EXPECT_EQ(shown_at(transcript, "write 11,31 GR+/B \"" + piece("uno dos tres cuatro") + "\""), 0);
    EXPECT_EQ(shown_at(transcript, "write 11,0 GR+/B \"" + std::string(80, ' ') + "\""), 46);
    EXPECT_EQ(desktop.current_colour(), "W+/B");
    std::int64_t const now = desktop.virtual_clock().now();
    // The first call left W+/B as the current colour, so this row is no longer in GR+/B. A caller
    // who wants the highlight has to set it before each row.
    EXPECT_EQ(engine::REE_LINE(engine, second, 12, 25, true, 20, stop), 2);
    EXPECT_EQ(shown_at(transcript, "write 12,31 W+/B \"" + piece("cinco seis siete") + "\"", now), now);
    EXPECT_EQ(engine::REE_LINE(engine, "", 11, 25, true, 20, stop), 0);

    state.QQ = 83; // the larger screens centre on 74 columns
    // INT((74 - 20) / 2) + 2 = 29.
    engine::REE_LINE(engine, second, 12, 25, true, 20, stop);
    EXPECT_TRUE(transcript.contains("write 12,29 W+/B \"" + piece("cinco seis siete") + "\""));
}

}
