// The language chooser over the main window, and its language choice file.

#include "launcher_fixture.h"

namespace {

using namespace launcher_test;

// What the user does in the chooser. The two Enter acts differ in focus: one moves it to Ok first,
// the other presses the key wherever the focus happens to be.
enum class Act { Spanish, English, Ok, EnterOnOk, EnterOnWindow, Close };

// Makes a script step that performs one act. A visible Ok button is the sign that the chooser is
// up; until then the step returns no action.
vok::Step act(Act what)
{
    return [what](const vok::ScreenView& view) -> std::optional<vok::Action> {
        const vok::ControlState* ok = view.controls.visible_with_caption("Ok");
        if (!ok)
            return {};
        switch (what) {
        case Act::Spanish:
            return vok::Action::click(view.controls.visible_with_caption("Castellano")->id);
        case Act::English:
            return vok::Action::click(view.controls.visible_with_caption("English")->id);
        case Act::Ok:
            return vok::Action::click(ok->id);
        case Act::EnterOnOk:
            // Takes two calls: the first moves the focus and sets keep_step, so that the script
            // asks this step again; the second finds Ok focused and sends Enter.
            if (view.focus != ok->id) {
                vok::Action focus;
                focus.kind = vok::Action::Kind::Focus;
                focus.target = ok->id;
                focus.keep_step = true;
                return focus;
            }
            return vok::Action::key(vok::key::enter);
        case Act::EnterOnWindow:
            return vok::Action::key(vok::key::enter);
        case Act::Close:
            return vok::Action::close();
        }
        return {};
    };
}

TEST(LanguageChooser, ReturnsTheLanguageAndKeepsItsFileInStep)
{
    // A missing file is nullopt, which differs from an empty one: after Ok the first stays
    // missing, while an empty file is rewritten even on Close.
    struct Case {
        std::optional<std::string> file;
        Act act;
        int language;
        std::optional<std::string> file_after;
    };
    // The file is compared byte for byte. "1\r\n" keeps its line end because it already names the
    // language returned, whereas "x" and the empty file are replaced by "1".
    const Case cases[] = {
        { std::nullopt, Act::English, 2, "2" },
        { std::nullopt, Act::Ok, 1, std::nullopt }, // nothing to write: the engine reads no file as Spanish
        { "2", Act::Ok, 2, "2" },
        { "2", Act::Spanish, 1, "1" },
        { "1\r\n", Act::Close, 1, "1\r\n" },
        { "2", Act::EnterOnOk, 2, "2" },
        { "2", Act::EnterOnWindow, 2, "2" },
        // A file that names no language: Spanish, and the file then says so.
        { "x", Act::Ok, 1, "1" },
        { "", Act::Close, 1, "1" },
        { "x", Act::English, 2, "2" },
    };
    Folder folder;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file.value_or("(no file)") + ", act " + std::to_string(static_cast<int>(c.act)));
        // The folder is shared by the cases, so the file of the previous one must go before a case
        // without a file can run.
        fs::remove(folder.folders.machine / "lengua.tx");
        if (c.file)
            folder.write_machine("lengua.tx", *c.file);
        vok::HeadlessDesktop desktop;
        vok::ScriptOperator user;
        user.then(act(c.act));
        desktop.set_operator(std::move(user));
        vok::RealFileSystem files(folder.folders);
        launcher::Launcher launcher(desktop, files);
        launcher::build_main_window(launcher);
        // Taken after the main window is built and before the chooser opens, so that the chooser's
        // own controls are the only difference the later check can find.
        std::size_t const controls = desktop.controls().controls().size();

        launcher::LanguageChoice const choice = launcher::LENGUA(launcher);
        EXPECT_EQ(choice.language, c.language);
        // Holds as well when nothing had to be written, as with no file and Ok.
        EXPECT_TRUE(choice.written.is_ok());
        fs::path const file = folder.folders.machine / "lengua.tx";
        EXPECT_EQ(fs::exists(file), c.file_after.has_value());
        if (c.file_after) {
            EXPECT_EQ(Folder::read(file), *c.file_after);
        }
        // Its controls are gone, and no key is left for the main window's loop.
        EXPECT_EQ(desktop.controls().controls().size(), controls);
        EXPECT_EQ(desktop.wait(0).code, vok::events::none);
    }
}

TEST(LanguageChooser, ShowsBothLanguagesWithTheFileChoicePreselected)
{
    Folder folder;
    folder.write_machine("lengua.tx", "2");
    vok::HeadlessDesktop desktop;
    // Stays empty unless the chooser was seen complete, so a chooser that never appears fails the
    // test instead of passing unnoticed.
    std::optional<std::pair<bool, bool>> checked;
    desktop.set_operator([&checked](const vok::ScreenView& view) {
        const vok::ControlState* spanish = view.controls.visible_with_caption("Castellano");
        const vok::ControlState* english = view.controls.visible_with_caption("English");
        // Waits until both languages and the control with this face are visible together; a partly
        // built chooser is not judged.
        if (!spanish || !english || !view.controls.visible_with_face(2000))
            return vok::Action::nothing();
        checked = { spanish->checked, english->checked };
        return vok::Action::close();
    });
    vok::RealFileSystem files(folder.folders);
    launcher::Launcher launcher(desktop, files);
    launcher::build_main_window(launcher);
    launcher::LENGUA(launcher);
    ASSERT_TRUE(checked);
    EXPECT_EQ(*checked, std::make_pair(false, true));
}

TEST(LanguageChooser, TheChosenLanguageHoldsForTheLauncherAndTheEngine)
{
    Folder folder;
    folder.add_current_student();
    FakeEngine engine(folder);
    std::string language_seen;
    // Reads the file at the moment the engine runs, which shows that the choice was saved before
    // the start and not when the launcher ends. If the engine is never started the text stays
    // empty and the check for "2" fails.
    engine.effects["601"] = [&language_seen](const Folder& f) { language_seen = Folder::read(f.folders.machine / "lengua.tx"); };
    LauncherRun run(folder, std::ref(engine));
    vok::ScriptOperator script;
    script.then(act(Act::English)).then(click(run, &launcher::LauncherState::oXbp52));
    run.run_as_is(std::move(script));
    EXPECT_EQ(language_seen, "2");
    EXPECT_EQ(run.state().nLenguaAct, 2);
    // The menu bar speaks English.
    EXPECT_EQ(run.control(run.state().oMenu2)->caption, "Lessons");
}

TEST(LanguageChooser, AChoiceThatCannotBeSavedIsSaid)
{
    Folder folder;
    folder.add_current_student();
    fs::create_directories(folder.folders.machine / "lengua.tx"); // a folder where the file goes
    FakeEngine engine(folder);
    LauncherRun run(folder, std::ref(engine));
    vok::ScriptOperator script;
    // The box is answered whenever it comes up, outside the order of the script, so the test does
    // not depend on the step at which the failure is told.
    script.whenever(vok::steps::answer_box()).then(act(Act::English));
    run.run_as_is(std::move(script));
    ASSERT_EQ(run.desktop.boxes().size(), 1u);
    EXPECT_TRUE(run.desktop.boxes()[0].starts_with(run.state().aTa[620] + "\r\n")) << run.desktop.boxes()[0];
    // The choice still holds for the running launcher, although it could not be saved.
    EXPECT_EQ(run.state().nLenguaAct, 2);
}

}
