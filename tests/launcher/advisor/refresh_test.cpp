// The refresh after an engine run with the advisor in its slots: the current student's own
// progress on the lesson buttons, and the engine's request to end the launcher.

#include "launcher/shell/launcher_fixture.h"
#include "log_records.h"

namespace {

using namespace launcher_test;
using State = launcher::LauncherState;
using advisor_test::part;

class Refresh : public ::testing::Test {
protected:
    Refresh()
    {
        folder.add_current_student("ANA");
        folder.add_student({ "BETO", 280 });
        advisor_test::append_records(log(),
            { { "ANA", "Evaluación inicial", "EV0", 250 }, part("Lección 1", "EJ4"), part("Lección 1", "EJ5"),
                part("Lección 1", "PR3"), { "BETO", "Evaluación inicial", "EV0", 280 } });
    }

    fs::path log() const { return folder.folders.install / "BITACORA.DBF"; }
    // The faces of lesson buttons 1 to 5 and whether each is enabled, as "122+ 123+ 144- ...".
    static std::string lesson_buttons(const LauncherRun& run)
    {
        std::string shown;
        for (std::size_t lesson = 1; lesson <= 5; ++lesson) {
            const vok::ControlState* button = run.control(run.state().oXbp4x[lesson]);
            shown
                += (shown.empty() ? "" : " ") + std::to_string(button->face) + (button->enabled ? "+" : "-");
        }
        return shown;
    }

    Folder folder;
    FakeEngine engine { folder };
};

TEST_F(Refresh, AnotherStudentChosenShowsTheirOwnProgress)
{
    engine.effects["101"] = [](const Folder& f) { f.write_machine("UltAlumno.tx", "BETO"); };
    LauncherRun run(folder, std::ref(engine), launcher::subsystem_hooks());
    std::vector<std::string> seen;
    auto note_buttons = [&](vok::Step then) {
        return [&, then](const vok::ScreenView& view) {
            seen.push_back(lesson_buttons(run));
            return then(view);
        };
    };
    vok::ScriptOperator script;
    script.then(note_buttons(click(run, &State::oXbp41))).then(note_buttons(click(run, &State::oXbp71)));
    EXPECT_EQ(run.run(std::move(script)), 0);
    EXPECT_EQ(seen, (std::vector<std::string> { "122+ 123+ 144- 145- 146-", "122+ 143- 144- 145- 146-" }));
    EXPECT_EQ(run.state().UltAlumno, "BETO");
    EXPECT_EQ(run.control(run.state().oXbp76)->caption.substr(0, 10), run.state().aTa[61].substr(0, 10));
}

TEST_F(Refresh, EngineAskingToEndEndsTheLauncherBeforeAnyAdvice)
{
    engine.effects["401"] = [](const Folder& f) { f.write_machine("UltAlumno.tx", "@ANA"); };
    LauncherRun run(folder, std::ref(engine), launcher::subsystem_hooks());
    vok::ScriptOperator script;
    // The second click never comes.
    script.then(click(run, &State::oXbp50)).then(click(run, &State::oXbp52));
    EXPECT_EQ(run.run(std::move(script)), 0);
    EXPECT_EQ(engine.codes, std::vector<std::string> { "401" });
    EXPECT_EQ(Folder::read(folder.folders.machine / "UltAlumno.tx"), "ANA");
    // The start-up's bar was taken down, and none came after it.
    EXPECT_FALSE(run.state().xayuda);
    EXPECT_EQ(run.state().oXbp71, vok::no_control);
}

}
