/*
 * Checks how advice text is wrapped into lines, how the advice button and panels come and go, and
 * what the button and key callbacks leave behind. The wrapping tests call functions that need no
 * engine; the rest work on the engine, state and desktop of the kit fixture, comparing flags in
 * the state with the controls that exist on the desktop. A callback reports in two ways, by a
 * value in the state and by a key posted to the desktop, so the callback tests open a loop first
 * and read the key back with wait(0).
 */
#include "engine/text/advice.h"
#include "engine/text/callbacks.h"

#include "kit_fixture.h"

#include <gmock/gmock.h>

using ::testing::ElementsAre;

namespace {

// Words of `length` letters, `count` of them.
std::string words(int count, int length, char letter = 'a')
{
    // A blank follows each word, the last one too. Only the offset wraps at 26, not the letter:
    // starting from 'x', the fourth word is made of '{', which still counts as a word because it
    // holds no blank.
    std::string text;
    for (int i = 0; i < count; ++i)
        text += std::string(static_cast<size_t>(length), static_cast<char>(letter + i % 26)) + " ";
    return text;
}

TEST(AdviceLines, LinesTakeWordsWhileShorterThan65)
{
    // Nine-letter words: six make 60 characters with their blanks, the seventh passes 65.
    engine::AdviceLines const lines = engine::advice_lines(words(7, 9) + words(7, 9, 'x') + "fin");
    EXPECT_EQ(lines[0], "aaaaaaaaa bbbbbbbbb ccccccccc ddddddddd eeeeeeeee fffffffff ggggggggg");
    // The limit is tested before a word is added, not after: at 60 characters the line is still
    // short enough, so the seventh word joins it and makes 7 x 9 letters + 6 blanks = 69.
    EXPECT_EQ(lines[0].size(), 69u);
    EXPECT_EQ(lines[1].substr(0, 10), "xxxxxxxxx ");
    EXPECT_EQ(lines[2], "fin");
}

TEST(AdviceLines, WordsBeyondTheThirdLineAreDroppedAndMissingLinesEmpty)
{
    // Three lines of seven words hold 21 of the 30. The 21st is made of 'a' + 20 = 'u', and words
    // 22 to 30 are lost.
    engine::AdviceLines const full = engine::advice_lines(words(30, 9));
    EXPECT_EQ(full[2].substr(full[2].size() - 9), std::string(9, 'u')); // the 21st word ends line 3
    // Leading, doubled and trailing blanks make no empty words, and the result has three entries
    // even when the text fills fewer.
    EXPECT_THAT(engine::advice_lines("  uno   dos  "), ElementsAre("uno dos", "", ""));
    EXPECT_THAT(engine::advice_lines(""), ElementsAre("", "", ""));
    // One word longer than the limit is a line of its own.
    EXPECT_THAT(engine::advice_lines(std::string(70, 'z') + " fin"), ElementsAre(std::string(70, 'z'), "fin", ""));
}

TEST(MessageText, JoinsTheTextsIntoAtMostThreeLinesOf50)
{
    // Blanks at the end of a piece and empty pieces add nothing: the words are joined by single
    // blanks.
    EXPECT_EQ(engine::message_text("Uno   ", "dos", "", "tres  ", ""), "Uno dos tres");
    // Fifteen words fill three lines of five, each 49 characters long, so "sobra" finds no line
    // left and is dropped.
    std::string const long_text = words(5, 9) + words(5, 9, 'k') + words(5, 9, 'p') + "sobra";
    // Four words and their blanks are 40 characters after the opening blank, the fifth passes 50.
    EXPECT_EQ(engine::message_text(long_text, "", "", "", ""),
        "aaaaaaaaa bbbbbbbbb ccccccccc ddddddddd eeeeeeeee\r\n"
        "kkkkkkkkk lllllllll mmmmmmmmm nnnnnnnnn ooooooooo\r\n"
        "ppppppppp qqqqqqqqq rrrrrrrrr sssssssss ttttttttt");
}

class Advice : public kit_test::KitTest { };

TEST_F(Advice, ButtonOpensThePanelAndAnyCallbackTakesItDown)
{
    state.Q = 80;
    engine::DESP_AYUD(engine, "Lee con calma.   ");
    // xayuda is true while the button stands and comesug while the panel does; activating the
    // button swaps the two.
    ASSERT_TRUE(state.xayuda);
    const vok::ControlState* button = desktop.controls().find(state.oXbp71);
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->face, 113);
    EXPECT_EQ(button->rect, (vok::Rect { 89, 6, 212, 36 }));
    EXPECT_EQ(desktop.focused(), vok::no_control); // the focus stays where it was

    // Activated: the button goes from inside its own callback, the panel comes.
    vok::ControlId const old_button = state.oXbp71;
    // The id was copied beforehand so that the old button can still be asked for, whatever the
    // callback leaves in oXbp71.
    desktop.dispatch({ vok::events::activate, 0, 0, old_button });
    EXPECT_FALSE(desktop.exists(old_button));
    EXPECT_FALSE(state.xayuda);
    ASSERT_TRUE(state.comesug);
    const vok::ControlState* box = desktop.controls().find(state.oXbp75);
    const vok::ControlState* label = desktop.controls().find(state.oXbp76);
    ASSERT_NE(box, nullptr);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(box->kind, vok::ControlKind::SunkenBox);
    EXPECT_EQ(box->rect, (vok::Rect { 85, 5, 405, 40 }));
    EXPECT_EQ(label->rect, (vok::Rect { 86, 6, 396, 36 }));
    // The blanks after the advice are gone, but the two empty lines stay as line breaks, unlike in
    // message_text, which ends without any.
    EXPECT_EQ(label->caption, "Lee con calma.\r\n\r\n");
    EXPECT_EQ(label->font, "8.Arial");
    EXPECT_EQ(label->background, vok::palette::label_default);
    EXPECT_EQ(label->options, 16385);

    vok::ControlId const panel_box = state.oXbp75;
    // A choice callback clears the panel away as well as setting CRT.
    engine::FUNC3(engine);
    EXPECT_FALSE(state.comesug);
    EXPECT_FALSE(desktop.exists(panel_box));
    EXPECT_EQ(state.CRT, "T");
}

TEST_F(Advice, SecondAdviceReplacesTheFirstButton)
{
    // The state has one member for the button's id. If the first button were left standing, the
    // second id would overwrite the only record of it there.
    engine::DESP_AYUD(engine, "uno");
    vok::ControlId const first = state.oXbp71;
    engine::DESP_AYUD(engine, "dos");
    EXPECT_FALSE(desktop.exists(first));
    EXPECT_TRUE(desktop.exists(state.oXbp71));
    // 'x' has no action of its own, yet it takes the button down like any other key tried on the
    // run screen.
    engine::TECLADO(engine, 'x');
    EXPECT_FALSE(state.xayuda);
    EXPECT_FALSE(desktop.exists(state.oXbp71));
}

TEST_F(Advice, PanelAtOnceStaysUntilItsCallerTakesItDown)
{
    engine::DESP_AYUD1(engine, "Elige la respuesta.");
    EXPECT_TRUE(state.ComeSug1);
    // This panel keeps its ids in the same two members as the one opened by the button, but is
    // marked by a flag of its own, ComeSug1.
    const vok::ControlState* box = desktop.controls().find(state.oXbp75);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->font, "10.Arial");
    engine::FUNC4(engine); // not the close sequence's panel
    EXPECT_TRUE(desktop.exists(state.oXbp76));
    engine::remove_advice_panel1(engine);
    EXPECT_FALSE(state.ComeSug1);
    EXPECT_FALSE(desktop.exists(box->id));
}

TEST_F(Advice, ModalPanelWaitsForContinue)
{
    engine::DESP_AYUD1(engine, "Pregunta");
    vok::ControlId const question = state.oXbp76;
    // The steps are queued before the call because DESP_AYUD2 does not return until Continue is
    // clicked.
    run_operator(vok::ScriptOperator()
                     .then(vok::steps::wait_for_face(156)) // the greyed Finish
                     .then(vok::steps::pass_seconds(3))
                     .then(vok::steps::click_face(110)));
    engine::DESP_AYUD2(engine, "Tu nota es 80.");
    // The operator's three seconds are 300 on the virtual clock, so the call really lasted through
    // the wait.
    EXPECT_GE(desktop.virtual_clock().now(), 300);
    EXPECT_FALSE(state.ComeSug2);
    EXPECT_FALSE(state.APARECE); // Continue is TERMINA
    EXPECT_EQ(desktop.controls().visible_with_face(110), nullptr);
    EXPECT_EQ(desktop.controls().visible_with_face(156), nullptr);
    EXPECT_EQ(desktop.controls().visible_with_caption("Tu nota es 80.\r\n\r\n"), nullptr);
    EXPECT_TRUE(desktop.exists(question)); // the panel beneath stays
}

TEST_F(Advice, MessageBoxShowsTheJoinedLines)
{
    // The answer must be ready before DESP_MENS opens its box. The joined text is 28 characters,
    // so it stays on one line.
    run_operator(vok::ScriptOperator().then(vok::steps::answer_box()));
    engine::DESP_MENS(engine, "Vas despacio.", "Sube el ritmo.");
    EXPECT_THAT(desktop.boxes(), ElementsAre("Vas despacio. Sube el ritmo."));
}

// ---- Callbacks

class Callbacks : public kit_test::KitTest { };

TEST_F(Callbacks, SetTheirFlagAndPostTheirKey)
{
    struct Case {
        void (*callback)(engine::Engine&);
        // A pointer to member lets one loop check whichever of CRT, ZXC and XIOP the callback
        // sets.
        std::string engine::EngineState::*flag;
        std::string value;
        int key;
    };
    using engine::EngineState;
    for (const Case& c : std::vector<Case> {
             { engine::FUNC1, &EngineState::CRT, " ", vok::key::enter },
             { engine::FUNC2, &EngineState::CRT, "R", vok::key::enter },
             { engine::FUNC3, &EngineState::CRT, "T", vok::key::enter },
             { engine::FUNC3A, &EngineState::CRT, "X", vok::key::enter },
             { engine::FUNC3B, &EngineState::CRT, "H", vok::key::enter },
             { engine::FUNC4, &EngineState::ZXC, "S", vok::key::enter },
             { engine::FUNC5, &EngineState::ZXC, "N", vok::key::enter },
             { engine::FUNC6, &EngineState::XIOP, "I", vok::key::enter },
             { engine::TERMINA, &EngineState::CRT, " ", vok::key::escape },
         }) {
        state.CRT = state.ZXC = state.XIOP = " ";
        state.APARECE = true;
        vok::Desktop::Loop loop(desktop);
        c.callback(engine);
        EXPECT_EQ(state.*c.flag, c.value);
        EXPECT_EQ(desktop.wait(0).code, c.key);
        // TERMINA is the one callback here that clears APARECE, and the one that posts escape
        // instead of enter.
        EXPECT_EQ(state.APARECE, c.callback != engine::TERMINA);
    }
}

TEST_F(Callbacks, SpeedChangesStayOnWholeTenthsWithinTheirCaps)
{
    state.oXbp94 = desktop.create(vok::ControlKind::Label, vok::no_control, { 0, 0, 30, 20 });
    state.TIEMPO = 1.0;
    state.EXPO = 0.2;
    // The slowest period allowed, in tenths: 10 caps TIEMPO at 1.0.
    state.W1_LAPSOY = 10;
    for (int i = 0; i < 20; ++i)
        engine::ACELERA(engine);
    // Seven steps go from 1.0 to 0.3 and the other thirteen change nothing. The exact comparison
    // holds only if each step lands on a whole tenth; subtracting 0.1 from a double again and
    // again would drift.
    EXPECT_EQ(state.TIEMPO, 0.3); // EXPO + 0.1, exactly
    EXPECT_EQ(desktop.caption(state.oXbp94), "  3");
    EXPECT_TRUE(state.lLcambia);
    EXPECT_EQ(engine::tenths(state.TIEMPO) - engine::tenths(state.EXPO), 1);

    // Cleared so that the last check shows RETARDA setting it too, not a value left by ACELERA.
    state.lLcambia = false;
    for (int i = 0; i < 5; ++i)
        engine::RETARDA(engine);
    EXPECT_EQ(state.TIEMPO, 0.8);
    EXPECT_TRUE(state.TIEMPO * 10 < 8.5 && state.TIEMPO * 10 > 7.5);
    // Two of these five steps reach 1.0 and the other three are held there.
    for (int i = 0; i < 5; ++i)
        engine::RETARDA(engine);
    EXPECT_EQ(state.TIEMPO, 1.0); // the lesson's period
    EXPECT_FALSE(state.TIEMPO * 10 > 10);
    EXPECT_EQ(desktop.caption(state.oXbp94), " 10");
    EXPECT_TRUE(state.lLcambia);

    // Without a live speed display (an information screen) only the period changes.
    desktop.destroy(state.oXbp94);
    // oXbp94 still holds the id of the destroyed label, so the callback has to cope with an id
    // that no longer exists.
    engine::ACELERA(engine);
    EXPECT_EQ(state.TIEMPO, 0.9);
}

TEST_F(Callbacks, RunScreenKeys)
{
    state.TIEMPO = 1.0;
    state.EXPO = 0;
    // A cap of 2.0 leaves room for the step up to 1.1, and EXPO at 0 for the step down to 0.9.
    state.W1_LAPSOY = 20;
    struct Case {
        int key;
        double period;
        int posted;
        bool shown;
    };
    for (const Case& c : std::vector<Case> {
             { '+', 0.9, 0, true },
             { vok::key::up, 0.9, 0, true },
             { '-', 1.1, 0, true },
             { vok::key::down, 1.1, 0, true },
             { vok::key::enter, 1.0, vok::key::enter, true },
             { vok::key::escape, 1.0, vok::key::escape, true },
             { 't', 1.0, vok::key::escape, false },
             { 'T', 1.0, vok::key::escape, false },
             { 'x', 1.0, 0, true },
         }) {
        state.TIEMPO = 1.0;
        state.APARECE = true;
        // The button is put up anew for each key, to show that every one of them takes it down,
        // even 'x', which does nothing else.
        engine::DESP_AYUD(engine, "consejo");
        vok::Desktop::Loop loop(desktop);
        engine::TECLADO(engine, c.key);
        EXPECT_EQ(state.TIEMPO, c.period) << c.key;
        // A code of 0 means that nothing was posted. Escape and 't' both post escape, but only 't'
        // and 'T' clear APARECE as well.
        EXPECT_EQ(desktop.wait(0).code, c.posted) << c.key;
        EXPECT_EQ(state.APARECE, c.shown) << c.key;
        EXPECT_FALSE(state.xayuda) << c.key;
    }
}

TEST_F(Callbacks, ChoiceScreenKeys)
{
    struct Case {
        int key;
        std::string crt, zxc, xiop;
        int posted;
    };
    for (const Case& c : std::vector<Case> {
             { 'i', " ", " ", "I", vok::key::enter },
             { 'N', " ", "N", " ", vok::key::enter },
             { 's', " ", "S", " ", vok::key::enter },
             { 'C', " ", "S", " ", vok::key::enter },
             { 'r', "R", " ", " ", vok::key::enter },
             { 'T', "T", " ", " ", vok::key::enter },
             { vok::key::enter, " ", " ", " ", 0 },
             { 'x', " ", " ", " ", 0 },
         }) {
        // All three start blank and all three are checked, so a key that set a second flag would
        // show. 'C' gives the same "S" as 's', and enter, which the run screen posts on, posts
        // nothing here.
        state.CRT = state.ZXC = state.XIOP = " ";
        vok::Desktop::Loop loop(desktop);
        engine::TECLADO1(engine, c.key);
        EXPECT_EQ(state.CRT, c.crt) << c.key;
        EXPECT_EQ(state.ZXC, c.zxc) << c.key;
        EXPECT_EQ(state.XIOP, c.xiop) << c.key;
        EXPECT_EQ(desktop.wait(0).code, c.posted) << c.key;
    }
}

}
