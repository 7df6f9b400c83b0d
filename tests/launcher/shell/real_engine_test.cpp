// The launcher with the real engine run in this process, each engine run on its own headless
// desktop with its own simulated user.

#include "launcher_fixture.h"
#include "support/lesson_run.h"

namespace {

using namespace launcher_test;
using State = launcher::LauncherState;

// Runs the engine's start-up and dispatcher, as the engine program does.
class RealEngine {
public:
    explicit RealEngine(const Folder& folder)
        : m_folder(folder)
    {
    }

    // The simulated user of the next engine runs, one a run; the last one serves the rest.
    std::vector<std::function<vok::ScriptOperator()>> users;
    std::vector<std::string> transcripts;

    vok::RunResult operator()(std::string_view, std::string_view)
    {
        vok::HeadlessDesktop desktop;
        vok::ScriptOperator user
            = users.empty() ? vok::ScriptOperator() : users[std::min(transcripts.size(), users.size() - 1)]();
        user.close_when_done();
        desktop.set_operator(std::move(user));
        int const code = engine::run(desktop, m_folder.folders);
        transcripts.push_back(desktop.transcript().text());
        return { true, code, {} };
    }

private:
    const Folder& m_folder;
};

TEST(LauncherWithTheEngine, FirstStartWithoutAStudentEnds)
{
    Folder folder;
    RealEngine engine(folder);
    std::vector<std::string> calls;
    LauncherRun run(folder, std::ref(engine), noting_hooks(&calls));
    EXPECT_EQ(run.run({}), 0);
    // Until registration stands, action 101 leaves no current student behind.
    ASSERT_EQ(engine.transcripts.size(), 1u);
    EXPECT_NE(engine.transcripts[0].find("window"), std::string::npos) << engine.transcripts[0];
    EXPECT_EQ(folder.request(), "KOLVA101\r\n");
    EXPECT_FALSE(fs::exists(folder.folders.machine / "UltAlumno.tx"));
    EXPECT_TRUE(calls.empty());
}

TEST(LauncherWithTheEngine, ToolbarRunsReachTheEngineAndRefreshAfterwards)
{
    Folder folder;
    ASSERT_TRUE(test_support::add_lesson_student(folder.folders));
    RealEngine engine(folder);
    // In lesson 4 the student skips every section.
    engine.users.push_back([] {
        vok::ScriptOperator user;
        user.whenever(vok::steps::answer_box()).whenever(vok::steps::click_face(vok::language_face(1, 9)));
        return user;
    });
    // In the results the student clicks Finish.
    engine.users.push_back([] {
        vok::ScriptOperator user;
        user.then(vok::steps::click_face(vok::language_face(1, 6)));
        return user;
    });
    // In the help the student leaves at once.
    engine.users.push_back([] {
        vok::ScriptOperator user;
        user.then(vok::steps::click_face(vok::language_face(1, 78)));
        return user;
    });
    std::vector<std::string> calls;
    LauncherRun run(folder, std::ref(engine), noting_hooks(&calls));
    vok::ScriptOperator script;
    script.then(click_lesson(run, 4)).then(click(run, &State::oXbp50)).then(click(run, &State::oXbp52));
    EXPECT_EQ(run.run(std::move(script)), 0);

    ASSERT_EQ(engine.transcripts.size(), 3u);
    EXPECT_EQ(folder.request(), "KOLVA601\r\n");
    EXPECT_EQ(calls.size(), 12u);
    // The engine ran lesson 4 for the current student and ended with its tables closed.
    EXPECT_NE(engine.transcripts[0].find("face 109"), std::string::npos) << engine.transcripts[0];
    for (const char* table : { "ALUMNOS.DBF", "BITACORA.DBF" })
        EXPECT_TRUE(folder.hold(table, vok::dbf::OpenMode::Exclusive)) << table;
}

TEST(LauncherWithTheEngine, PracticeFromAPopUpMenuAsksTheEngineForAText)
{
    Folder folder;
    ASSERT_TRUE(test_support::add_lesson_student(folder.folders));
    RealEngine engine(folder);
    // The engine asks for a text of the student's own; the student cancels.
    engine.users.push_back([] {
        vok::ScriptOperator user;
        user.then(vok::steps::click_caption("Cancelar"));
        return user;
    });
    std::vector<std::string> calls;
    LauncherRun run(folder, std::ref(engine), noting_hooks(&calls));
    vok::ScriptOperator script;
    script.then(click(run, &State::oXbp48)).then(popup_item(1));
    EXPECT_EQ(run.run(std::move(script)), 0);
    ASSERT_EQ(engine.transcripts.size(), 1u);
    EXPECT_EQ(folder.request(), "KOLVA321\r\n");
    EXPECT_NE(engine.transcripts[0].find("\"Cancelar\""), std::string::npos) << engine.transcripts[0];
    EXPECT_EQ(calls.back(), "QUE_HACER");
    EXPECT_EQ(calls.size(), 4u);
}

}
