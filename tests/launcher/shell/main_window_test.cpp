// The main window, its toolbar and the engine runs its buttons start, with a fake engine.

#include "launcher_fixture.h"

#include <cerrno>

namespace {

using namespace launcher_test;
using State = launcher::LauncherState;

// Runs the whole launcher against an install folder with one current student, and checks the
// window it builds and the runs its buttons start. A test scripts the user's steps, lets the
// launcher run to its end, then reads what is left: the control states, the codes the fake engine
// found in the request file, and the refresh hooks noted in order. Each test gets a new folder,
// but the cases looped over inside a test share it, so they make their own engine and list of
// notes.
class MainWindow : public ::testing::Test {
protected:
    MainWindow() { folder.add_current_student(); }

    Folder folder;
    // Keeps a reference to the folder, so it is declared after it. Tests pass it with std::ref,
    // since a copy would collect the codes out of their reach.
    FakeEngine engine { folder };
    std::vector<std::string> calls;
};

TEST_F(MainWindow, StandsWhereTheDesktopSizeSaysWithItsToolbarAndLogo)
{
    struct Case {
        vok::Size desktop;
        vok::Point window;
    };
    // The window stands at (2, 62) plus half of what the desktop has beyond 640 by 480: for 800 by
    // 600 that adds 80 and 60, giving (82, 122).
    for (const Case& c : { Case { { 640, 480 }, { 2, 62 } }, Case { { 800, 600 }, { 82, 122 } }, Case { { 1280, 1024 }, { 322, 334 } } }) {
        vok::HeadlessOptions options;
        options.desktop = c.desktop;
        vok::HeadlessDesktop desktop(options);
        // Every view is answered with a close, so the launcher ends without any other input; the
        // desktop can still be read afterwards.
        desktop.set_operator([](const vok::ScreenView&) { return vok::Action::close(); });
        vok::RealFileSystem files(folder.folders);
        launcher::Launcher launcher(desktop, files);
        EXPECT_EQ(launcher::run(launcher), 0);
        EXPECT_EQ(desktop.rect(launcher.state.oWin), (vok::Rect { c.window.x, c.window.y, 638, 417 }));
        EXPECT_EQ(desktop.app_window(), launcher.state.oWin);
        EXPECT_EQ(launcher.state.TAMANO, c.desktop.width == 640 ? 1 : 2);
    }

    LauncherRun run(folder, std::ref(engine));
    run.run({});
    const State& state = run.state();
    EXPECT_EQ(run.control(state.oWin)->caption, "Kolvam");
    EXPECT_EQ(run.control(state.drawingArea)->background, vok::palette::black);
    EXPECT_EQ(run.control(state.oXbp40)->rect, (vok::Rect { 3, 341, 625, 48 }));
    EXPECT_EQ(run.control(state.oXbp40)->background, vok::palette::dark_grey);
    struct Button {
        vok::ControlId id;
        int x;
        int face;
        int help_id;
    };
    // The lesson buttons are 42 apart, their own width, so lesson 5 is at 56 + 4 * 42 = 224. Their
    // face is 0 because this run is given no hooks: CONFITEC is what sets the lesson faces. Help
    // ids run on from 5, lesson n having 5 + n.
    const Button buttons[] = {
        { state.oXbp41, 7, 121, 5 }, { state.oXbp4x[1], 56, 0, 6 }, { state.oXbp4x[5], 224, 0, 10 },
        { state.oXbp47, 273, 128, 11 }, { state.oXbp48, 315, 127, 12 }, { state.oXbp49, 357, 129, 13 },
        { state.oXbp50, 406, 130, 14 }, { state.oXbp51, 540, 131, 15 }, { state.oXbp52, 582, 132, 16 },
    };
    for (const auto& button : buttons) {
        const vok::ControlState* control = run.control(button.id);
        ASSERT_TRUE(control) << button.x;
        EXPECT_EQ(control->kind, vok::ControlKind::FaceButton);
        EXPECT_EQ(control->parent, state.drawingArea);
        EXPECT_EQ(control->rect, (vok::Rect { button.x, 344, 42, 42 }));
        EXPECT_EQ(control->face, button.face) << button.x;
        // The language is 1 because run() accepts the one the chooser offers; button oXbp41 with
        // help id 5 thus has the key "00010005".
        EXPECT_EQ(launcher::hint_key_of(run.launcher, button.id), launcher::hint_key(1, button.help_id));
    }
    EXPECT_EQ(run.control(state.oLogo)->face, 2000);
    EXPECT_EQ(run.control(state.oLogo)->rect, (vok::Rect { 51, 128, 526, 149 }));
    // The window, the toolbar box and the logo carry label 0; the bare ground has none.
    for (vok::ControlId plain : { state.oWin, state.oXbp40, state.oLogo })
        EXPECT_EQ(launcher::hint_key_of(run.launcher, plain), "00010000");
    EXPECT_EQ(launcher::hint_key_of(run.launcher, state.drawingArea), std::nullopt);
}

TEST_F(MainWindow, EachButtonRunsItsActionThenTheRefresh)
{
    struct Case {
        vok::ControlId State::*button;
        int lesson;
        const char* code;
    };
    // A null button means the case clicks a lesson button instead, whose code is 200 plus the
    // lesson number.
    const Case cases[] = {
        { &State::oXbp41, 0, "101" }, { nullptr, 1, "201" }, { nullptr, 3, "203" }, { nullptr, 5, "205" },
        { &State::oXbp50, 0, "401" }, { &State::oXbp52, 0, "601" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        std::vector<std::string> noted;
        FakeEngine fake(folder);
        LauncherRun run(folder, std::ref(fake), noting_hooks(&noted));
        vok::ScriptOperator script;
        script.then(c.button ? click(run, c.button) : click_lesson(run, c.lesson)).then(vok::steps::pass_seconds(1));
        EXPECT_EQ(run.run(std::move(script)), 0);
        EXPECT_EQ(fake.codes, std::vector<std::string> { c.code });
        // The request stays in the file after the run, so the last code sent can be read here. The
        // fake engine cuts the same three digits from behind the five letters.
        EXPECT_EQ(folder.request(), std::string("KOLVA") + c.code + "\r\n");
        // Start-up's own refresh, then the run's.
        EXPECT_EQ(noted, (std::vector<std::string> { "CHECA_ESTADO", "CONFITEC", "QUE_HACER", "CHECA_ESTADO", "CONFITEC", "QUE_HACER" }));
    }
}

TEST_F(MainWindow, PracticeButtonsStartNothingAndQuitEndsAtOnce)
{
    LauncherRun run(folder, std::ref(engine), noting_hooks(&calls));
    vok::ScriptOperator script;
    // Each practice button opens its pop-up menu, which the user leaves without a choice.
    for (auto button : { &State::oXbp47, &State::oXbp48, &State::oXbp49 })
        script.then(click(run, button)).then(popup_item(0));
    // The last click must not be carried out: if the launcher went on after oXbp51, code "101"
    // would turn up in the engine's list.
    script.then(click(run, &State::oXbp51)).then(click(run, &State::oXbp41));
    EXPECT_EQ(run.run(std::move(script)), 0);
    EXPECT_TRUE(engine.codes.empty());
    EXPECT_EQ(calls.size(), 3u); // start-up's refresh only
    EXPECT_EQ(folder.request(), "KOLVA000\r\n");
}

TEST_F(MainWindow, EnterOrSpaceOnALessonButtonRunsItOnceAndTheLauncherGoesOn)
{
    struct Case {
        int key;
        std::vector<std::string> codes;
    };
    // Enter and space send lesson 2's code before the click's "101". Any other key leaves only
    // "101", and escape is among them: it does not end the launcher.
    const Case cases[] = {
        { vok::key::enter, { "202", "101" } },
        { vok::key::space, { "202", "101" } },
        { 'x', { "101" } },
        { vok::key::escape, { "101" } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        std::vector<std::string> noted;
        FakeEngine fake(folder);
        LauncherRun run(folder, std::ref(fake), noting_hooks(&noted));
        vok::ScriptOperator script;
        // The script has to set the focus itself, because the noting CONFITEC takes the place of
        // the one that would move it.
        script.then([&run](const vok::ScreenView&) -> std::optional<vok::Action> {
            vok::Action focus;
            focus.kind = vok::Action::Kind::Focus;
            focus.target = run.state().oXbp4x[2];
            return focus;
        });
        // The click after the key still comes: the main loop goes on.
        script.then(vok::steps::press(c.key)).then(click(run, &State::oXbp41));
        EXPECT_EQ(run.run(std::move(script)), 0);
        EXPECT_EQ(fake.codes, c.codes);
        // Three notes at start-up and three per run: two codes give 9, one gives 6.
        EXPECT_EQ(noted.size(), 3 * (c.codes.size() + 1));
    }
}

TEST_F(MainWindow, LevelBFlagIsTestedAfterEveryRun)
{
    std::vector<bool> seen;
    launcher::Hooks hooks;
    // Samples the flag at the first step of each refresh, so the launcher must have updated it
    // from the file before this hook is called.
    hooks.CHECA_ESTADO = [&seen](launcher::Launcher& launcher) {
        seen.push_back(launcher.state.lNivelB);
        return true;
    };
    engine.effects["101"] = [](const Folder& f) { f.write_machine("lNivelB.tx", "1"); };
    engine.effects["401"] = [](const Folder& f) { fs::remove(f.folders.machine / "lNivelB.tx"); };
    LauncherRun run(folder, std::ref(engine), hooks);
    vok::ScriptOperator script;
    script.then(click(run, &State::oXbp41)).then(click(run, &State::oXbp50));
    run.run(std::move(script));
    // Start-up finds no file, run 101 leaves one, and run 401 removes it again.
    EXPECT_EQ(seen, (std::vector<bool> { false, true, false }));
}

TEST_F(MainWindow, AFailedRunIsReportedAndNotRefreshed)
{
    // The engine cannot be started.
    {
        // The box shows the translated text for ENOENT, not the message returned here.
        LauncherRun run(folder, [](std::string_view, std::string_view) { return vok::RunResult { false, 0, "no such program", ENOENT }; }, noting_hooks(&calls));
        vok::ScriptOperator script;
        script.whenever(vok::steps::answer_box()).then(click(run, &State::oXbp50));
        EXPECT_EQ(run.run(std::move(script)), 0);
        ASSERT_EQ(run.desktop.boxes().size(), 1u);
        // The engine by its place, the reason in the chosen language.
        EXPECT_EQ(run.desktop.boxes()[0], run.state().aTa[601] + "\r\nvok, " + run.state().aTa[770] + ": " + run.state().aTa[785]);
        // Only the three notes from start-up: a run that did not start brings no refresh.
        EXPECT_EQ(calls.size(), 3u);
    }
    // The request file cannot be written: the engine does not start.
    fs::remove_all(folder.folders.install / "CTL");
    // A plain file named CTL makes it impossible to open anything below it, so writing the request
    // fails.
    folder.write(folder.folders.install / "CTL", "not a folder");
    // Both halves note into the same list; without this the count below would include the first
    // half's three.
    calls.clear();
    LauncherRun run(folder, std::ref(engine), noting_hooks(&calls));
    vok::ScriptOperator script;
    script.whenever(vok::steps::answer_box()).then(click(run, &State::oXbp52));
    EXPECT_EQ(run.run(std::move(script)), 0);
    ASSERT_EQ(run.desktop.boxes().size(), 1u);
    EXPECT_EQ(run.desktop.boxes()[0], run.state().aTa[600] + "\r\nCTL/SECUEN.CIA, " + run.state().aTa[770] + ": " + run.state().aTa[792]);
    // Shows that the launcher stopped before asking for the engine, rather than the engine failing
    // to start.
    EXPECT_TRUE(run.desktop.program_starts().empty());
    EXPECT_EQ(calls.size(), 3u);
}

TEST(HelpLabels, KeyIsTheLanguageAndTheIdInFourDigitsEach)
{
    struct Case {
        int language;
        int id;
        const char* key;
    };
    // Both parts are padded with zeros on the left: language 2 and id 16 give "0002" and "0016".
    // 9999 is the largest id that fits its four digits.
    const Case cases[] = { { 1, 0, "00010000" }, { 1, 5, "00010005" }, { 1, 16, "00010016" }, { 2, 16, "00020016" }, { 1, 9999, "00019999" } };
    for (const auto& c : cases)
        EXPECT_EQ(launcher::hint_key(c.language, c.id), c.key);
}

}
