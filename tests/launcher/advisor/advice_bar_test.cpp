// The advice bar and panel in the running launcher: what they show, the one advice wait that
// close requests move on, runs started inside it, and nothing left behind after many runs.

#include "launcher/advisor/advisor.h"
#include "launcher/shell/launcher_fixture.h"
#include "log_records.h"
#include "platform/base/codepage.h"

namespace {

using namespace launcher_test;
using State = launcher::LauncherState;

// The two line breaks are there even when lines are empty, so an advice of one line "Hola" is
// expected as "Hola\r\n\r\n".
std::string panel_caption(const launcher::AdviceLines& lines)
{
    return lines[0] + "\r\n" + lines[1] + "\r\n" + lines[2];
}
// Breaks the text with the launcher's own advice_lines, so the expected captions follow any change
// of its line rule. The rule itself is checked in the AdviceLines test below.
std::string panel_caption(std::string_view advice)
{
    return panel_caption(launcher::advice_lines(advice));
}

// The captions of the advice panels shown, in order, from the transcript.
std::vector<std::string> panels_shown(const vok::Transcript& transcript)
{
    std::vector<std::string> panels;
    for (const vok::TranscriptEntry& entry : transcript.entries()) {
        std::string_view const text = entry.text;
        // The place and size of the panel's caption label, the same rect that the first test
        // checks as 9, 9, 446, 36. If the label moves, no entry matches and the list comes back
        // empty.
        std::string_view const marker = "label at 9,9 446x36 \"";
        if (std::size_t const at = text.find(marker);
            text.starts_with("create") && at != std::string_view::npos) {
            // The caption runs to its closing quote; the colours may follow it.
            std::string_view caption = text.substr(at + marker.size());
            // Searching for the quote from the end keeps quotation marks inside an advice as part
            // of its caption.
            panels.emplace_back(caption.substr(0, caption.rfind('"')));
        }
    }
    return panels;
}

// Works as one script step that is called twice: the first call focuses the lesson's button, the
// second presses the key. The flag lives in the lambda, so a step made here serves once. The run
// is held by reference and must outlive the script.
vok::Step focus_and_press(const LauncherRun& run, int lesson, int key)
{
    return
        [&run, lesson, key, focused = false](const vok::ScreenView&) mutable -> std::optional<vok::Action> {
            if (focused)
                return vok::Action::key(key);
            focused = true;
            vok::Action focus;
            focus.kind = vok::Action::Kind::Focus;
            // The button's id is read when the step is called, not when the script is put together
            // before the run.
            focus.target = run.state().oXbp4x[static_cast<std::size_t>(lesson)];
            // Keeps the script on this step after the focus; otherwise the second call, which
            // sends the key, would not come.
            focus.keep_step = true;
            return focus;
        };
}

// A step that checks something of the launcher at that wait, then acts.
vok::Step checking(std::function<void()> check, vok::Step then)
{
    // The check runs before the action, so it sees the launcher as the previous step left it. It
    // runs on every call, so a step that keeps its place, such as focus_and_press, would have its
    // check repeated.
    return [check = std::move(check), then = std::move(then)](const vok::ScreenView& view) {
        check();
        return then(view);
    };
}

// The student starts with an initial evaluation and nothing else logged, which makes the welcome,
// text 61, the first advice. Each lesson run then adds a drill to the same log, so the advice
// after a run differs from the one at start-up.
class AdviceBar : public ::testing::Test {
protected:
    AdviceBar()
    {
        folder.add_current_student("ANA");
        advisor_test::append_records(log(), { { "ANA", "Evaluación inicial", "EV0", 250 } });
        // A lesson run logs one drill of lesson 1.
        engine.effects["201"] = [this](const Folder&) {
            // This one drill leaves the phrase drill and the reading practice of lesson 1 pending,
            // which is the sentence the nested run test expects.
            advisor_test::append_records(log(), { advisor_test::part("Lección 1", "EJ4") });
        };
    }

    fs::path log() const { return folder.folders.install / "BITACORA.DBF"; }

    // Must stay declared before the engine, which takes a reference to it when it is constructed.
    Folder folder;
    FakeEngine engine { folder };
};

// The checks inside the script run while the launcher waits, the others once run() has returned.
// The first close request ends only the advice wait and the second ends the launcher, so the
// script needs both.
TEST_F(AdviceBar, BarOpensIntoThePanelAndACloseRequestEndsTheWait)
{
    LauncherRun run(folder, std::ref(engine), launcher::subsystem_hooks());
    std::vector<vok::ControlState> bar;
    vok::ScriptOperator script;
    script.then(checking(
        [&] {
            const State& state = run.state();
            EXPECT_TRUE(state.xayuda);
            EXPECT_TRUE(state.advice_waiting);
            // Copies the controls now, because the click that follows takes three of them down
            // before their kinds and places are compared.
            for (vok::ControlId id : { state.oAdviceFrame, state.oXbp71, state.oXbp60, state.oXbp61 })
                bar.push_back(*run.control(id));
        },
        click(run, &State::oXbp71)));
    script.then(checking([&] { EXPECT_TRUE(run.state().comesug); }, vok::steps::close()));
    script.then(checking(
        [&] {
            EXPECT_FALSE(run.state().advice_waiting);
            EXPECT_TRUE(run.state().advice_calls.empty());
        },
        vok::steps::close()));
    EXPECT_EQ(run.run(std::move(script)), 0);

    const State& state = run.state();
    struct Expected {
        vok::ControlKind kind;
        vok::Rect rect;
    };
    const Expected expected[] = {
        { vok::ControlKind::RaisedBox, { 3, 3, 625, 48 } },
        { vok::ControlKind::FaceButton, { 7, 9, 211, 35 } },
        { vok::ControlKind::SunkenBox, { 241, 9, 168, 35 } },
        { vok::ControlKind::Label, { 243, 16, 164, 20 } },
    };
    // Stops here if the first check did not run to its end, since the loop and the lines after it
    // index four entries.
    ASSERT_EQ(bar.size(), 4u);
    for (std::size_t index = 0; index < bar.size(); ++index) {
        EXPECT_EQ(bar[index].kind, expected[index].kind) << index;
        EXPECT_EQ(bar[index].rect, expected[index].rect) << index;
        EXPECT_EQ(bar[index].parent, state.drawingArea);
        EXPECT_TRUE(bar[index].clip_siblings);
        EXPECT_EQ(bar[index].help_id, 0);
    }
    EXPECT_EQ(bar[0].background, vok::palette::dark_grey);
    EXPECT_EQ(bar[1].face, 164);
    EXPECT_EQ(bar[3].caption, "ANA");
    EXPECT_EQ(bar[3].background, vok::palette::pale_grey);
    EXPECT_EQ(bar[3].font, "10.Arial");

    // The panel in the bar's place on the frame, which stays.
    EXPECT_FALSE(state.xayuda);
    // Entry 0 is the frame and is left out on purpose: it carries the panel next.
    for (vok::ControlId gone : { bar[1].id, bar[2].id, bar[3].id })
        EXPECT_EQ(run.control(gone), nullptr);
    ASSERT_NE(run.control(state.oAdviceFrame), nullptr);
    const vok::ControlState* box = run.control(state.oXbp75);
    const vok::ControlState* text = run.control(state.oXbp76);
    ASSERT_TRUE(box && text);
    EXPECT_EQ(box->kind, vok::ControlKind::SunkenBox);
    EXPECT_EQ(box->rect, (vok::Rect { 7, 7, 460, 40 }));
    EXPECT_EQ(text->kind, vok::ControlKind::Label);
    EXPECT_EQ(text->rect, (vok::Rect { 9, 9, 446, 36 }));
    EXPECT_EQ(text->background, vok::palette::pale_grey);
    EXPECT_EQ(text->caption, panel_caption(state.aTa[61]));
    EXPECT_EQ(box->help_id, 0);
    EXPECT_EQ(text->help_id, 0);
    // One advice only: the welcome.
    EXPECT_EQ(
        panels_shown(run.desktop.transcript()), std::vector<std::string> { panel_caption(state.aTa[61]) });
}

// Two advice calls are open at once here. The start-up's call waits, Enter starts a lesson inside
// that wait, and the run opens a call of its own. Close requests finish the inner call first, then
// the outer one carries on from the place it had reached.
TEST_F(AdviceBar, RunInsideTheWaitShowsItsAdviceThenACloseRequestFinishesEveryCall)
{
    LauncherRun run(folder, std::ref(engine), launcher::subsystem_hooks());
    vok::ScriptOperator script;
    script.then(click(run, &State::oXbp71));
    // Enter on lesson button 1 while the start-up's advice waits.
    script.then(focus_and_press(run, 1, vok::key::enter));
    script.then(checking(
        [&] {
            // The run's refresh took the start-up's panel down and put up its own bar.
            EXPECT_FALSE(run.state().comesug);
            EXPECT_TRUE(run.state().xayuda);
            EXPECT_EQ(run.state().advice_calls.size(), 2u);
        },
        click(run, &State::oXbp71)));
    // The run's call has nothing more; the start-up's goes on with its rules, on today's progress.
    script.then(vok::steps::close()).then(click(run, &State::oXbp71));
    script.then(checking([&] { EXPECT_TRUE(run.state().advice_waiting); }, vok::steps::close()));
    // The main event loop now; a run from it waits for its own advice.
    script.then(checking([&] { EXPECT_FALSE(run.state().advice_waiting); }, click_lesson(run, 1)));
    // One call, not two: the start-up's call has ended, so this run is no longer nested. Its bar
    // is closed without being opened, so it adds no panel to the list checked at the end.
    script.then(checking([&] { EXPECT_EQ(run.state().advice_calls.size(), 1u); }, vok::steps::close()));
    script.then(checking([&] { EXPECT_FALSE(run.state().advice_waiting); }, vok::steps::close()));
    EXPECT_EQ(run.run(std::move(script)), 0);

    EXPECT_EQ(engine.codes, (std::vector<std::string> { "201", "201" }));
    const State& state = run.state();
    // The launcher's captions are in the OEM code page, while this source is UTF-8.
    std::string const sentence = vok::utf8_to_oem(
        "Tienes estas partes pendientes en la Lección 1: el ejercicio de frases y la práctica de lectura.");
    // The sentence appears twice because the run's own call gives it, and then the start-up's call
    // reaches the same rule with the same progress.
    EXPECT_EQ(panels_shown(run.desktop.transcript()),
        (std::vector<std::string> {
            panel_caption(state.aTa[61]), panel_caption(sentence), panel_caption(sentence) }));
}

// Each lesson is started while the advice of the one before it is still up, with no close request
// between. A call or control left behind by each run would therefore add up to 50.
TEST_F(AdviceBar, ManyRunsLeaveAsManyControlsAndCallsAsOne)
{
    LauncherRun run(folder, std::ref(engine), launcher::subsystem_hooks());
    std::vector<std::size_t> controls;
    std::size_t most_calls = 0;
    vok::ScriptOperator script;
    for (int run_number = 1; run_number <= 50; ++run_number) {
        script.then(click_lesson(run, 1));
        // Most advice is opened into its panel.
        if (run_number % 7 != 0)
            script.then(click(run, &State::oXbp71));
        // Takes its sample with the advice of this run on screen, after the click that may have
        // opened it.
        script.then([&](const vok::ScreenView& view) -> std::optional<vok::Action> {
            controls.push_back(view.controls.controls().size());
            most_calls = std::max(most_calls, run.state().advice_calls.size());
            return vok::Action::pass(100);
        });
    }
    EXPECT_EQ(run.run(std::move(script)), 0);
    ASSERT_EQ(controls.size(), 50u);
    // Only like can be compared with like, as a bar and a panel differ in their number of
    // controls. Runs 1 and 50 are no multiples of 7 and show panels; runs 7 and 49 are multiples
    // and show bars.
    EXPECT_EQ(controls[49], controls[0]); // panels
    EXPECT_EQ(controls[48], controls[6]); // bars
    EXPECT_EQ(engine.codes.size(), 50u);
    EXPECT_LE(most_calls, 4u);
}

// The second step is the proof: if the wait went on after the first click, the lesson would start
// and leave "201" in the codes.
TEST_F(AdviceBar, QuitEndsTheLauncherFromTheWait)
{
    LauncherRun run(folder, std::ref(engine), launcher::subsystem_hooks());
    vok::ScriptOperator script;
    // The lesson never starts: the launcher has ended.
    script.then(click(run, &State::oXbp51)).then(click_lesson(run, 1));
    EXPECT_EQ(run.run(std::move(script)), 0);
    EXPECT_TRUE(engine.codes.empty());
}

// Calls the advice functions directly, with no event loop. The control counts tell the states
// apart: the window alone, plus 4 for the frame and the three controls of the bar, plus 3 for the
// frame, box and label of the panel, plus 1 for the frame alone.
TEST_F(AdviceBar, NewAdviceReplacesTheOneShownWithoutARefresh)
{
    vok::HeadlessDesktop desktop;
    vok::MemoryFileSystem files;
    launcher::Launcher launcher(desktop, files);
    launcher::build_main_window(launcher);
    State& state = launcher.state;
    // Counted after the main window is built, so the later differences are due to the advice
    // alone.
    std::size_t const bare = desktop.controls().controls().size();

    launcher::DESP_AYUD(launcher, "Uno");
    std::size_t const with_bar = desktop.controls().controls().size();
    EXPECT_EQ(with_bar, bare + 4);
    launcher::DESP_AYUD(launcher, "Dos");
    EXPECT_EQ(desktop.controls().controls().size(), with_bar);
    // Kept to show that the same frame is used again, not a new one that happens to give the same
    // count.
    vok::ControlId const frame = state.oAdviceFrame;

    launcher::VENTANA(launcher, launcher::advice_lines("Dos"));
    EXPECT_EQ(desktop.controls().controls().size(), bare + 3);
    launcher::DESP_AYUD(launcher, "Tres");
    EXPECT_FALSE(state.comesug);
    EXPECT_EQ(desktop.controls().controls().size(), with_bar);
    EXPECT_EQ(state.oAdviceFrame, frame);

    // Taking the advice down twice takes nothing down twice; the frame stays.
    launcher::remove_advice(launcher);
    launcher::remove_advice(launcher);
    EXPECT_EQ(desktop.controls().controls().size(), bare + 1);
    EXPECT_FALSE(state.xayuda);
    EXPECT_TRUE(desktop.exists(frame));
}

// A line takes another whole word as long as it is shorter than 70, so it can end up longer than
// 70. Eleven words of five letters make 65 characters, so a twelfth is taken and the line has 71.
TEST(AdviceLines, TakeWordsWhileTheLineIsShorterThanSeventy)
{
    // Each word takes six characters with its blank, so word n, counted from 0, starts at 6 * n.
    // The "- 1" in the cuts below drops the last blank.
    std::string twenty_words;
    for (int word = 0; word < 20; ++word)
        twenty_words += std::string(5, static_cast<char>('a' + word)) + " ";
    std::string const first_twelve = twenty_words.substr(0, 12 * 6 - 1);
    std::string const last_eight = twenty_words.substr(12 * 6, 8 * 6 - 1);
    std::string const long_word(90, 'x');
    struct Case {
        std::string text;
        launcher::AdviceLines lines;
    };
    // The 90 letter word stays whole, as words are not cut. Of the sixty words, line two joins
    // eight and four (47 + 1 + 23 = 71), line three takes twelve more, and the last 24 are dropped
    // because there are only three lines.
    const Case cases[] = {
        { "", { "", "", "" } },
        { "   ", { "", "", "" } },
        { twenty_words, { first_twelve, last_eight, "" } },
        { long_word + " y", { long_word, "y", "" } },
        { twenty_words + twenty_words + twenty_words,
            { first_twelve, last_eight + " " + twenty_words.substr(0, 4 * 6 - 1),
                twenty_words.substr(4 * 6, 12 * 6 - 1) } },
        { "dos  blancos", { "dos  blancos", "", "" } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(launcher::advice_lines(c.text), c.lines);
    }
    EXPECT_EQ(first_twelve.size(), 71u);
    EXPECT_EQ(panel_caption(launcher::advice_lines("")), "\r\n\r\n");
}

}
