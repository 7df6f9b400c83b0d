// The launcher with the real engine run in this process, each engine run on its own headless
// desktop with its own simulated user.

#include "launcher_fixture.h"
#include "support/lesson_run.h"
#include "support/shipped_texts.h"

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
    std::vector<std::vector<std::string>> boxes; // what each run showed in message boxes

    vok::RunResult operator()(std::string_view, std::string_view)
    {
        vok::HeadlessDesktop desktop;
        vok::ScriptOperator user
            = users.empty() ? vok::ScriptOperator() : users[std::min(transcripts.size(), users.size() - 1)]();
        user.close_when_done();
        desktop.set_operator(std::move(user));
        int const code = engine::run(desktop, m_folder.folders);
        transcripts.push_back(desktop.transcript().text());
        boxes.push_back(desktop.boxes());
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

// A name refused at the first start: the message says why, and the course closes as it says,
// to ask again at the next start.
TEST(LauncherWithTheEngine, ANameRefusedAtTheFirstStartIsExplainedAndTheCourseCloses)
{
    // The registration starts on a new student: Enter leaves the list for the name, where a
    // name with the sign is refused; or "(alumno nuevo)" is chosen and Continue sends the empty
    // name field.
    struct Case {
        const char* name;
        std::function<void(vok::ScriptOperator&, int language)> steps;
    } const cases[] = {
        { "a name with the sign",
            [](vok::ScriptOperator& user, int) {
                user.then(vok::steps::press(vok::key::enter)).then(vok::steps::type("@ana")).then(vok::steps::press(vok::key::enter));
            } },
        { "an empty name by Continue",
            [](vok::ScriptOperator& user, int language) {
                user.then(vok::steps::choose(test_support::shipped_texts(language)[117]))
                    .then(vok::steps::click_face(vok::language_face(language, 10)));
            } },
    };
    for (const Case& c : cases) {
        for (int const language : { 1, 2 }) {
            SCOPED_TRACE(std::string(c.name) + " " + std::to_string(language));
            Folder folder;
            folder.write_machine("lengua.tx", std::to_string(language));
            RealEngine engine(folder);
            engine.users.push_back([&] {
                vok::ScriptOperator user;
                user.whenever(vok::steps::answer_box());
                c.steps(user, language);
                return user;
            });
            LauncherRun run(folder, std::ref(engine));
            EXPECT_EQ(run.run({}), 0);
            vok::Translations const aTa = test_support::shipped_texts(language);
            std::string const refused = aTa[135];
            ASSERT_EQ(engine.boxes.size(), 1u);
            EXPECT_EQ(engine.boxes[0], std::vector<std::string> { refused });
            // The message names the sign that refused the name, and says the course closes and
            // asks again at the next start.
            EXPECT_NE(refused.find("\"@\""), std::string::npos) << vok::oem_to_utf8(refused);
            EXPECT_NE(refused.find(vok::utf8_to_oem(language == 1 ? "el curso se cerrará y te pedirá el nombre la próxima vez" : "the course now closes and asks for a name again at the next start")), std::string::npos)
                << vok::oem_to_utf8(refused);
            EXPECT_FALSE(fs::exists(folder.folders.machine / "UltAlumno.tx"));
            EXPECT_FALSE(test_support::open_table(folder.folders.install / "ALUMNOS.DBF")->record_count());
        }
    }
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
