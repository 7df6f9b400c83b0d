// The section intro screen and the text information screen on the headless desktop, with the
// shipped translation texts and files in memory.

#include "engine/lesson/lesson.h"
#include "engine/shell/shell.h"
#include "engine/text/rows.h"
#include "platform/base/codepage.h"
#include "platform/base/text.h"
#include "platform/headless/headless.h"
#include "support/shipped_texts.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using engine::Section;
using engine::SectionKind;
using ::testing::EndsWith;
using ::testing::HasSubstr;
using ::testing::StartsWith;

// Lesson names in the engine state and in the description memo are OEM bytes, so a UTF-8 literal
// has to be converted before it is stored or compared. The two bytes c3 b3 become the single byte
// a2 seen in the tags below.
std::string oem(std::string_view utf8) { return vok::utf8_to_oem(utf8); }

Section section(std::string_view code, std::string_view lesson = "Lecci\xc3\xb3n 4")
{
    // The result is dereferenced unchecked, so the code must be one that section_of knows. The
    // entry is copied, and the two changes below stay out of its source.
    Section found = *engine::section_of(code);
    // Converting comes before padding, so that an accented letter counts as one of the 15 columns.
    // "Lección 4" is 9 OEM bytes and gets 6 blanks; padding the UTF-8 form would leave the field
    // one column short.
    found.LECCION = vok::pad_right(oem(lesson), 15);
    found.SECCION = std::string(code);
    return found;
}

// `count` words of 19 letters: at block width 20 each fills a wrapped line of its own.
std::string words(int count)
{
    // The blank after a word belongs to its 20 columns, and the last word takes the line end
    // instead. Letters start again after 26 words, so word 26 is made of a's like word 0. A count
    // of 0 gives an empty text.
    std::string text;
    for (int word = 0; word < count; ++word)
        text += std::string(19, static_cast<char>('a' + word % 26)) + (word + 1 < count ? " " : "\r\n");
    return text;
}

vok::HeadlessOptions options_for(vok::Size size)
{
    vok::HeadlessOptions options;
    options.desktop = size;
    return options;
}

// The fixture joins a desktop, files in memory, an engine and one lesson run. A test sets fields
// through state, queues the operator's actions with act, calls the screen function and then checks
// the shown_ members. The call to act has to come first, because the screen asks for its actions
// while it runs.
class ScreenTest : public ::testing::Test {
protected:
    explicit ScreenTest(vok::Size size = { 640, 480 })
        : desktop(options_for(size))
        , engine(desktop, files)
        , run(engine, 4, {}, {})
    {
        desktop.open_console_window("vok");
        // The language number 1 is repeated in click and focus. All three have to agree, or the
        // buttons would be looked up by faces of another language.
        state.aTa = test_support::shipped_texts(1);
        state.TAMAN = desktop.screen_class();
        state.W1_LECCIOY = vok::pad_right(oem("Lecci\xc3\xb3n 4"), 15);
        state.W1_CURSOY = oem("Curso completo");
        // These two values return in the expected status line of the intro test, as "   7" and "
        // 20".
        state.W2_ULT_TIY = 7;
        state.W2_ULT_BLY = 20;
        state.lNivelB = false;
        // Each index line holds a path, a blank and the title. A file without a line here, such as
        // evaluacion.txt, is shown under its bare file name.
        files.files["\\kolvam\\len\\textos1.tx"] = "\\kolvam\\len\\lectura.txt Una lectura de prueba\r\n";
        // At block width 20 this gives 41 rows, one more than two pages of 20, so a count that
        // rounds down would show.
        files.files["\\kolvam\\len\\lectura.txt"] = words(41);
    }

    // Runs the operator's actions in order at the screen's waits, remembering what the first
    // wait showed; a wait with no action left fails the test.
    void act(std::vector<std::function<vok::Action(const vok::ScreenView&)>> actions)
    {
        // Both the list and the counter are replaced, so a test may call act again for each case
        // of a loop.
        m_actions = std::move(actions);
        m_done = 0;
        desktop.set_operator([this](const vok::ScreenView& view) {
            // The snapshot is taken before the first action is given, so it shows the screen
            // untouched by any key or click.
            if (m_done == 0)
                remember(view);
            if (m_done >= m_actions.size())
                return vok::Action::nothing();
            // The counter goes up before the action is built, so a click whose button is not found
            // still counts as done.
            return m_actions[m_done++](view);
        });
    }
    // Comparing this with the length of the planned list shows that the wait did not end early,
    // with actions left over.
    std::size_t actions_done() const { return m_done; }

    static std::function<vok::Action(const vok::ScreenView&)> key(int code)
    {
        return [code](const vok::ScreenView&) { return vok::Action::key(code); };
    }
    // The button is looked up during the wait, not when the list is written, because the screen
    // has not made its controls by then. The argument is the number without the language;
    // shown_faces holds the values the controls carry, such as 108.
    std::function<vok::Action(const vok::ScreenView&)> click(int face) const
    {
        return [face](const vok::ScreenView& view) {
            const vok::ControlState* control = view.controls.visible_with_face(vok::language_face(1, face));
            // This records a failure and goes on, so the line below still needs its own test for a
            // missing control.
            EXPECT_TRUE(control) << "face " << face;
            return vok::Action::click(control ? control->id : vok::no_control);
        };
    }
    // Moves the focus without pressing the button, so that a following key can be tried on a
    // focused button.
    std::function<vok::Action(const vok::ScreenView&)> focus(int face) const
    {
        return [face](const vok::ScreenView& view) {
            vok::Action action;
            action.kind = vok::Action::Kind::Focus;
            const vok::ControlState* control = view.controls.visible_with_face(vok::language_face(1, face));
            EXPECT_TRUE(control) << "face " << face;
            action.target = control ? control->id : vok::no_control;
            return action;
        };
    }

    // What the first wait showed: captions by kind, and faces.
    std::vector<std::string> shown_labels;
    // Holds one caption only: with several multi-line texts on screen the last one wins, and with
    // none it is empty.
    std::string shown_panel;
    std::vector<int> shown_faces;

    // Members are built in the order of declaration. The engine takes the desktop and the files,
    // state refers into the engine, and the run takes the engine, so moving one up would hand on
    // an object that does not exist yet.
    vok::MemoryFileSystem files;
    vok::HeadlessDesktop desktop;
    engine::Engine engine;
    engine::EngineState& state { engine.state };
    engine::LessonRun run;

private:
    void remember(const vok::ScreenView& view)
    {
        // Clearing first keeps a later act from adding to what an earlier screen showed.
        shown_labels.clear();
        shown_faces.clear();
        shown_panel.clear();
        for (const vok::ControlState* control : view.controls.controls()) {
            // Hidden controls stay in the list, so without this test their captions would count as
            // shown.
            if (!view.controls.is_shown(control->id))
                continue;
            if (control->kind == vok::ControlKind::Label)
                shown_labels.push_back(control->caption);
            if (control->kind == vok::ControlKind::MultiLineText)
                shown_panel = control->caption;
            // Zero means that the control has no face.
            if (control->face)
                shown_faces.push_back(control->face);
        }
    }

    std::vector<std::function<vok::Action(const vok::ScreenView&)>> m_actions;
    // Serves as the index of the next action as well as the count of those done; zero means that
    // the first wait is still to come.
    std::size_t m_done { 0 };
};

TEST(SectionDescription, TakenFromTheSectionsTags)
{
    std::string const header = "Descripciones de las partes.\r\n";
    std::string const key = "Lecci\xa2n 4";
    std::string const tag = "Lecci\xa2n 4         ,EJ2}";
    // The key padded to 18 characters and the five of ",EJ2}" make 23. With the opening brace in
    // front, the description starts at offset 24.
    ASSERT_EQ(tag.size(), 23u);
    struct Case {
        const char* name;
        std::string memo;
        std::string expected;
    };
    const Case cases[] = {
        { "both tags", header + "{" + tag + "Mira al centro.\r\nSin mover los ojos.{/" + tag + "\r\n", "Mira al centro.\r\nSin mover los ojos." },
        { "the first of two", "{" + tag + "uno{/" + tag + "{" + tag + "dos{/" + tag, "uno" },
        // Without its opening tag the text before the closing one is other sections' business.
        { "no opening tag", "0123456789012345678901234567890{/" + tag, "" },
        { "no opening tag, other lessons before", "{Lecci\xa2n 3         ,EJ2}tres{/Lecci\xa2n 3         ,EJ2}{/" + tag, "" },
        { "no closing tag", header + "{" + tag + "Mira al centro.", "" },
        { "closing tag right after", "{" + tag + "{/" + tag, "" },
        { "another section only", header + "{Lecci\xa2n 4         ,EJ7}siete{/Lecci\xa2n 4         ,EJ7}", "" },
        { "empty file", "", "" },
    };
    for (const Case& memo : cases)
        EXPECT_EQ(engine::section_description(memo.memo, key, "EJ2"), memo.expected) << memo.name;

    // A key of more than 18 characters is not padded, and the description still starts 24
    // characters after the tag's first character.
    std::string const long_key = "Una lecci\xa2n muy larga";
    // The key has 21 characters, so the brace and the comma put "E" at offset 23 and "J" at 24,
    // where the copy starts.
    EXPECT_EQ(engine::section_description("{" + long_key + ",EJ2}texto{/" + long_key + ",EJ2}", long_key, "EJ2"), "J2}texto");
}

TEST(SectionDescription, KeyIsTheLessonNameWithBForDrillsAtLevelB)
{
    engine::EngineState state;
    state.W1_LECCIOY = vok::pad_right("Leccion 10", 15);
    struct Case {
        bool level_b;
        const char* code;
        const char* key;
    };
    // At level B only the EJ codes here get the letter; PR1 and EV1 keep the plain name. The
    // 15-column name must lose its padding first, or the B would follow the blanks.
    const Case cases[] = {
        { false, "EJ2", "Leccion 10" },
        { true, "EJ2", "Leccion 10B" },
        { true, "EJ8", "Leccion 10B" },
        { true, "PR1", "Leccion 10" },
        { true, "EV1", "Leccion 10" },
    };
    for (const Case& key : cases) {
        state.lNivelB = key.level_b;
        EXPECT_EQ(engine::description_key(state, *engine::section_of(key.code)), key.key) << key.code << key.level_b;
    }
    // A 10-character name pads with 8 blanks.
    std::string const memo = "{Leccion 10B        ,EJ2}nivel B{/Leccion 10B       ,EJ2}{Leccion 10        ,EJ2}A{/Leccion 10        ,EJ2}";
    // The plain key must pass over the level B text that stands first in the memo: where the
    // padded key has its first blank, that tag has the B.
    EXPECT_EQ(engine::section_description(memo, "Leccion 10", "EJ2"), "A");
}

TEST_F(ScreenTest, IntroShowsSettingsStudentLessonAndDescription)
{
    // Both texts carry the same section code, so only the B in the lesson name tells which level
    // is meant.
    state.cMemoA = "{Lecci\xa2n 4         ,EJ2}Bloques de letras.{/Lecci\xa2n 4         ,EJ2}"
                   "{Lecci\xa2n 4B        ,EJ2}Pulsa Enter.{/Lecci\xa2n 4B        ,EJ2}";
    struct Case {
        bool level_b;
        const char* code;
        std::string status;
        std::string level;
        std::string description;
    };
    // Each number is right-aligned in four columns. The EV1 case below shows only the second one,
    // between two other texts.
    std::string const settings = state.aTa[261] + "   7" + state.aTa[262] + "  20";
    const Case cases[] = {
        { false, "EJ2", settings, state.aTa[390], "Bloques de letras." },
        { true, "EJ2", settings, state.aTa[389], "Pulsa Enter." },
        { false, "EV1", state.aTa[193] + "  20" + state.aTa[194], state.aTa[390], "" },
    };
    // Taken once before the loop, so that controls piling up from case to case would break the
    // count below.
    std::size_t const baseline = desktop.controls().controls().size();
    for (const Case& intro : cases) {
        SCOPED_TRACE(intro.code);
        state.lNivelB = intro.level_b;
        Section const shown = section(intro.code);
        // This has to run before the intro, whose panel shows the text it takes. The memo has no
        // EV1 tag, hence the empty panel in the third case.
        engine::take_description(run, shown);
        act({ click(8) });
        engine::section_intro(run, shown);
        EXPECT_EQ(state.ZXC, "S");
        EXPECT_THAT(shown_labels, ::testing::Contains(intro.status));
        EXPECT_THAT(shown_labels, ::testing::Contains(oem("Lecci\xc3\xb3n 4 (") + intro.level + ")"));
        EXPECT_EQ(shown_panel, intro.description);
        EXPECT_THAT(shown_faces, ::testing::IsSupersetOf({ 108, 109, 113 }));
        // What stays: the status line and the student box, each in place of the last.
        EXPECT_EQ(desktop.controls().controls().size(), baseline + 5);
        EXPECT_EQ(run.section_controls.size(), 3u);
    }
}

TEST_F(ScreenTest, IntroChoiceWait)
{
    using Action = std::function<vok::Action(const vok::ScreenView&)>;
    struct Case {
        const char* name;
        std::vector<Action> actions;
        const char* ZXC;
    };
    // With no button focused, n and s only note a choice that Enter confirms, and a later letter
    // replaces an earlier one. ZXC stays blank when nothing was noted. On a focused button the
    // letter ends the wait at once and decides alone: c gives "S" even on button 9, and n gives
    // "N" even on button 8.
    const Case cases[] = {
        { "Enter", { key(13) }, " " },
        { "n then Enter skips", { key('n'), key(13) }, "N" },
        { "n, s and Enter enters", { key('n'), key('s'), key(13) }, "S" },
        { "t alone enters", { key('t') }, " " },
        { "R alone enters", { key('R') }, " " },
        { "Skip", { click(9) }, "N" },
        { "Skip after s", { key('s'), click(9) }, "N" },
        { "Enter button", { click(8) }, "S" },
        { "n on a focused button", { focus(8), key('n') }, "N" },
        { "N on a focused button", { focus(9), key('N') }, "N" },
        { "c on a focused button", { focus(9), key('c') }, "S" },
        { "s on a focused button", { focus(8), key('s') }, "S" },
    };
    for (const Case& choice : cases) {
        SCOPED_TRACE(choice.name);
        act(choice.actions);
        engine::section_intro(run, section("PR1"));
        EXPECT_EQ(state.ZXC, choice.ZXC);
        // The wait ended on the last action, not before.
        EXPECT_EQ(actions_done(), choice.actions.size());
    }
}

TEST_F(ScreenTest, OwnTextTestIntroDoesNotWait)
{
    act({});
    // Starting from "N" proves that the blank found afterwards was written by the intro and not
    // left over.
    state.ZXC = "N";
    // This lesson name fills the 15 columns exactly once converted, so it gets no padding.
    engine::section_intro(run, section("EV1", "Eval. P\xc3\xa1g libre"));
    EXPECT_EQ(state.ZXC, " ");
    EXPECT_EQ(run.section_controls.size(), 3u);
    EXPECT_FALSE(desktop.controls().visible_with_face(108));
}

TEST_F(ScreenTest, OwnTextPracticeIntroShowsTheChosenText)
{
    state.UltTextoSel = "\\kolvam\\len\\lectura.txt";
    act({ click(8) });
    engine::section_intro(run, section("PR2", "Columnas libre"));
    EXPECT_THAT(shown_panel, StartsWith(state.aTa[341]));
    EXPECT_THAT(shown_panel, HasSubstr("Una lectura de prueba"));
    // The intro also lays out the chosen text: 41 words, each on a row of its own.
    EXPECT_EQ(engine::row_count(state.TodoEsp), 41);
    EXPECT_EQ(state.TODO, state.TodoEsp);
}

TEST_F(ScreenTest, TextInformationCountsPagesOrRows)
{
    struct Case {
        const char* code;
        int words;
        int rows;
        int count;
    };
    // 20 page rows at screen class 1. PR1 and EV1 lay out two blocks a row.
    const Case cases[] = {
        { "PR1", 82, 41, 3 }, { "EV1", 82, 41, 3 }, { "PR1", 80, 40, 2 }, { "PR1", 40, 20, 1 },
        { "PR2", 41, 41, 2 }, { "EV2", 41, 41, 2 }, { "PR2", 40, 40, 1 }, { "EV2", 20, 20, 1 },
        { "PR3", 41, 41, 41 }, { "PR3", 20, 20, 20 },
    };
    // 27 rows leave 20 for the page, and the 38 of the next test leave 31: seven fewer in both.
    run.DEFI_ROWS = 27;
    for (const Case& text : cases) {
        SCOPED_TRACE(std::string(text.code) + " " + std::to_string(text.words));
        // The same path gets new contents for each case, so a result kept from the case before
        // would be noticed.
        files.files["\\kolvam\\len\\lectura.txt"] = words(text.words);
        std::string const info = engine::text_information(run, section(text.code), "\\kolvam\\len\\lectura.txt", "\\kolvam\\len\\lectura.txt");
        ASSERT_EQ(engine::row_count(state.TodoEsp), text.rows);
        // PR1 and EV1 divide the rows by 20 and round up, so 41 rows make 3 pages and 40 make 2.
        // PR2 and EV2 fit 40 rows on a page, so 41 make 2 and 40 make 1. PR3 gives the row count
        // itself.
        EXPECT_EQ(run.papag, text.count);
        std::string const last = text.code == std::string("PR3") ? state.aTa[278] : state.aTa[274];
        std::string const expected = state.aTa[341] + "\r\n\r\n\r\nUna lectura de prueba\r\n\r\n" + state.aTa[273] + " "
            + vok::STR(text.words, 4) + "\r\n\r\n" + last + " " + vok::STR(text.count, 3);
        EXPECT_EQ(info, expected);
    }
}

TEST_F(ScreenTest, TextInformationAtScreenClassThree)
{
    run.DEFI_ROWS = 38; // 31 page rows
    files.files["\\kolvam\\len\\lectura.txt"] = words(124);
    engine::text_information(run, section("PR1"), "\\kolvam\\len\\lectura.txt", "\\kolvam\\len\\lectura.txt");
    ASSERT_EQ(engine::row_count(state.TodoEsp), 62);
    // 62 rows are exactly two pages of 31, so rounding up must not add a third.
    EXPECT_EQ(run.papag, 2);
    files.files["\\kolvam\\len\\lectura.txt"] = words(62);
    engine::text_information(run, section("PR2"), "\\kolvam\\len\\lectura.txt", "\\kolvam\\len\\lectura.txt");
    // Here 62 rows fill a single page, because PR2 takes twice the 31 rows.
    EXPECT_EQ(run.papag, 1);
}

TEST_F(ScreenTest, TextInformationOfAMissingOrUntitledFile)
{
    std::string const info = engine::text_information(run, section("PR2"), "\\kolvam\\len\\falta.txt", "\\kolvam\\len\\falta.txt");
    EXPECT_THAT(info, HasSubstr("\r\nfalta.txt\r\n"));                  // the bare file name as title
    // One blank separates the text from a field of four columns, so a count of 0 shows four blanks
    // before the digit.
    EXPECT_THAT(info, HasSubstr(state.aTa[273] + "    0"));
    EXPECT_THAT(info, HasSubstr("falta.txt\r\n\r\n" + state.aTa[273])); // title line, then the counts
    // The file by its place, then the reason in the chosen language.
    EXPECT_THAT(info, EndsWith(state.aTa[engine::file_texts::unreadable] + "\r\nlen/falta.txt, " + state.aTa[770] + ": " + state.aTa[785]));
    EXPECT_EQ(state.TodoEsp, "");
    // A count too wide for its field widens it.
    files.files["\\kolvam\\len\\lectura.txt"] = words(12000);
    EXPECT_THAT(engine::text_information(run, section("PR3"), "\\kolvam\\len\\lectura.txt", "\\kolvam\\len\\lectura.txt"),
        HasSubstr(state.aTa[273] + " 12000"));
}

TEST_F(ScreenTest, TextInformationScreenEndsOnEnterOnly)
{
    // Unlike the intro, which leaves five controls behind, this screen has to remove all that it
    // made.
    std::size_t const before = desktop.controls().controls().size();
    // Both n keys must leave the screen waiting; on the intro the same letter would choose to
    // skip.
    act({ key('n'), key('N'), key(13) });
    state.W1_TEXTOY = "\\kolvam\\len\\lectura.txt";
    engine::show_text_information(run, section("PR2"));
    EXPECT_EQ(actions_done(), 3u);
    EXPECT_THAT(shown_faces, ::testing::IsSupersetOf({ 108, 159, 113 }));
    EXPECT_THAT(shown_faces, ::testing::Not(::testing::Contains(109)));
    EXPECT_THAT(shown_panel, HasSubstr("Una lectura de prueba"));
    EXPECT_EQ(desktop.controls().controls().size(), before);
}

TEST_F(ScreenTest, CourseTestCountsAndTitlesItsEvaluationText)
{
    // The two files differ in length, 41 and 30 words, so the count on the panel tells which one
    // was read. EV2 has to take W1_TEXTO_Y.
    state.W1_TEXTOY = "\\kolvam\\len\\lectura.txt";
    state.W1_TEXTO_Y = "\\kolvam\\len\\evaluacion.txt";
    files.files["\\kolvam\\len\\evaluacion.txt"] = words(30);
    act({ click(8) });
    engine::show_text_information(run, section("EV2"));
    EXPECT_THAT(shown_panel, HasSubstr("\r\nevaluacion.txt\r\n"));
    EXPECT_THAT(shown_panel, ::testing::Not(HasSubstr("Una lectura de prueba")));
    EXPECT_THAT(shown_panel, HasSubstr(state.aTa[273] + "   30"));
    EXPECT_EQ(engine::row_count(state.TodoEsp), 30);

    // An own-text test shows the chosen file in all three places.
    state.W1_LECCIOY = vok::pad_right(oem("Eval. P\xc3\xa1g libre"), 15);
    // The course field now points to the other file, so reading it instead of the chosen text
    // would show 41 words and the wrong title.
    state.W1_TEXTO_Y = "\\kolvam\\len\\lectura.txt";
    state.cArc = state.UltTextoSel = "\\kolvam\\len\\evaluacion.txt";
    act({ key(13) });
    engine::show_text_information(run, section("EV1", "Eval. P\xc3\xa1g libre"));
    EXPECT_THAT(shown_panel, HasSubstr("\r\nevaluacion.txt\r\n"));
    EXPECT_THAT(shown_panel, HasSubstr(state.aTa[273] + "   30"));
}

TEST_F(ScreenTest, IntroScreenAtScreenClassThreeKeepsItsHeightAboveTheBottom)
{
    // The layout offsets come from the lesson run; here as LERAP sets them for class 3.
    state.Q = 192;
    state.QQ = 167;
    act({ click(8) });
    engine::section_intro(run, section("EJ2"));
    ASSERT_EQ(run.section_controls.size(), 3u);
    // Q is added whole to the horizontal position: 192 + 236 = 428 here, and 192 + 101 = 293 for
    // oXbp59 below.
    EXPECT_EQ(desktop.rect(run.section_controls[0]).x, 192 + 236);
    EXPECT_EQ(desktop.rect(run.section_controls[0]).y, 7);
    EXPECT_EQ(desktop.rect(run.oXbp59).x, 192 + 101);
}

}
