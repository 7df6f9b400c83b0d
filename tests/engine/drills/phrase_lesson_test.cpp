// Lessons 1 to 5 as the launcher starts them: action codes 201 to 205 through the engine's own
// start-up and dispatcher, on an install folder built from the shipped data, for a student who
// has done the lessons' visual-span part and skips it, and spots the phrase in the phrase part.

#include "phrase_fixture.h"

#include "engine/lesson/lesson.h"
#include "engine/shell/shell.h"
#include "engine/text/rows.h"
#include "platform/base/codepage.h"
#include "platform/base/files.h"
#include "support/install_folder.h"
#include "support/lesson_run.h"
#include "support/screen_steps.h"
#include "support/temporary_folder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

namespace engine::testing {
namespace {

namespace fs = std::filesystem;
using vok::ScriptOperator;

struct LessonCase {
    int lesson;
    const char* span_section; // the lesson's visual-span part, done before
    const char* phrase_section; // its phrase part
};

const std::vector<LessonCase>& lesson_cases()
{
    static const std::vector<LessonCase> cases {
        { 1, "EJ4", "EJ5" },
        { 2, "EJ3", "EJ6" },
        { 3, "EJ3", "EJ6" },
        { 4, "EJ2", "EJ7" },
        { 5, "EJ2", "EJ8" },
    };
    return cases;
}

std::string lesson_name(int lesson)
{
    return vok::utf8_to_oem("Lección " + std::to_string(lesson));
}

class PhraseLessonRun : public ::testing::TestWithParam<LessonCase> {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(folder.path().empty());
        folders = test_support::folders_below(folder.path());
        ASSERT_TRUE(test_support::build_install_folder(folders));
        ASSERT_TRUE(test_support::add_lesson_student(folders));
        const LessonCase& c = GetParam();
        std::ofstream(folders.install / "CTL" / "SECUEN.CIA", std::ios::binary)
            << "KOLVA20" << c.lesson << "000";
        // Five minutes of the visual-span part logged earlier, so skipping it goes on.
        test_support::append_record(folders.install / "BITACORA.DBF", [&](vok::dbf::Table& log) {
            log.set_date("FECHA", { 4, 3, 2024 });
            log.set_text("HORA_INI", "09:00:00");
            log.set_text("HORA_FIN", "09:05:00");
            log.set_text("ALUMNO", "ANA");
            log.set_text("CURSO", "Curso completo");
            log.set_text("LECCION", lesson_name(c.lesson));
            log.set_text("PARTE", c.span_section);
            log.set_number("PPM", 200);
            log.set_number("PUNTAJE", 100);
        });
        // What the intro screen of the phrase part shows first (level B, as the start-up has it).
        std::string const description = section_description(
            test_support::read_file(folders.install / "len" / "memo1.tx"), lesson_name(c.lesson) + "B", c.phrase_section);
        phrase_intro = description.substr(0, description.find('\r'));
        ASSERT_FALSE(phrase_intro.empty());
    }

    // The running engine's state, for the student who reads the phrase at level A.
    Hooks hooks_watching(std::shared_ptr<const EngineState*> running)
    {
        Hooks hooks = subsystem_hooks();
        EXPECT_TRUE(hooks.LERAP) << "the lesson runner is not joined to the dispatcher";
        hooks.LERAP = [running, lesson_run = hooks.LERAP](Engine& engine, int record) {
            *running = &engine.state;
            return lesson_run(engine, record);
        };
        return hooks;
    }

    // Intro screens: the phrase part's is entered, any other skipped; message boxes answered.
    vok::Step intro_choice() const
    {
        return [intro = phrase_intro](const vok::ScreenView& view) -> std::optional<vok::Action> {
            if (view.message_box)
                return vok::Action::answer();
            const vok::ControlState* enter = view.controls.visible_with_face(vok::language_face(1, 8));
            const vok::ControlState* skip = view.controls.visible_with_face(vok::language_face(1, 9));
            if (!enter || !skip)
                return {};
            return vok::Action::click(view.shows(intro) ? enter->id : skip->id);
        };
    }

    std::vector<std::pair<std::string, double>> logged() const
    {
        std::vector<std::pair<std::string, double>> sections;
        std::unique_ptr<vok::dbf::Table> log = test_support::open_table(folders.install / "BITACORA.DBF");
        for (log->go_top(); !log->at_end(); log->skip())
            sections.emplace_back(vok::trim_right(log->text("PARTE")), log->number("PUNTAJE"));
        return sections;
    }

    test_support::TemporaryFolder folder { "vok-phrase" };
    vok::Folders folders;
    std::string phrase_intro;
};

TEST_P(PhraseLessonRun, ActionCodeRunsThePhraseDrillAndLogsIt)
{
    const LessonCase& c = GetParam();
    auto running = std::make_shared<const EngineState*>(nullptr);
    Hooks hooks = hooks_watching(running);

    vok::HeadlessDesktop desktop(test_support::lesson_run_options());
    ScriptOperator script;
    script.whenever(intro_choice());
    // Enter for every line with words of the phrase: by its colour at level B, by its words
    // (the phrase on the status line) at level A.
    auto seen = std::make_shared<std::size_t>(0);
    script.whenever([running, seen](const vok::ScreenView& view) -> std::optional<vok::Action> {
        const auto& entries = view.transcript.entries();
        bool press = false;
        for (; *seen < entries.size(); ++*seen) {
            std::optional<LineWrite> const write = line_write(entries[*seen]);
            if (!write || write->erase() || !*running)
                continue;
            const EngineState& state = **running;
            press = press
                || (state.lNivelB ? write->colour == state.COLOR2 : DES(write->text, state.cFraseM) > 0);
        }
        if (!press)
            return {};
        return vok::Action::key(vok::key::enter);
    });
    script.then(click(faces::start))
        .then(vok::steps::wait_for_face(faces::finish))
        .then(click(faces::finish));
    script.then(click(faces::go_on));
    desktop.set_operator(std::move(script));
    EXPECT_EQ(engine::run(desktop, folders, hooks), 0);

    // The skipped part's record, then the drill's: every matching line spotted.
    EXPECT_EQ(logged(),
        (std::vector<std::pair<std::string, double>> { { c.span_section, 100 }, { c.phrase_section, 100 } }))
        << desktop.transcript().text().substr(0, 4000);
    std::unique_ptr<vok::dbf::Table> log = test_support::open_table(folders.install / "BITACORA.DBF");
    log->go_bottom();
    EXPECT_EQ(log->text("LECCION"),
        lesson_name(c.lesson) + std::string(log->text("LECCION").size() - lesson_name(c.lesson).size(), ' '));
    EXPECT_EQ(vok::trim_right(log->text("ALUMNO")), "ANA");
    EXPECT_GT(log->number("PPM"), 100);
    EXPECT_EQ(log->number("LAPSO_FIN"), 9);
    EXPECT_TRUE(fs::exists(folders.machine / "resulta.tx"));

    // The period the drill ended on, stored.
    std::unique_ptr<vok::dbf::Table> students = test_support::open_table(folders.install / "ALUMNOS.DBF");
    students->go_top();
    EXPECT_EQ(students->number("ULT_TIEMPO"), 9);
}

// The even lessons lose their phrase file, the odd ones find their drill text blank.
TEST_P(PhraseLessonRun, AMissingDrillFileStopsTheLessonBeforeTheDrill)
{
    const LessonCase& c = GetParam();
    std::string const name = c.lesson % 2 == 0 ? "frases1.tx" : "tote1.tx";
    fs::path const file = folders.install / "len" / name;
    ASSERT_TRUE(fs::exists(file));
    if (c.lesson % 2 == 0)
        fs::remove(file);
    else
        std::ofstream(file, std::ios::binary | std::ios::trunc) << "  \r\n\r\n";
    Hooks hooks = hooks_watching(std::make_shared<const EngineState*>(nullptr));

    vok::HeadlessDesktop desktop(test_support::lesson_run_options());
    ScriptOperator script;
    script.whenever(intro_choice());
    desktop.set_operator(std::move(script));
    EXPECT_EQ(engine::run(desktop, folders, hooks), 0);

    // Named in the message; the drill never showed its start panel; nothing more logged.
    ASSERT_EQ(desktop.boxes().size(), 1u) << desktop.transcript().text().substr(0, 4000);
    EXPECT_NE(desktop.boxes().front().find(name), std::string::npos) << desktop.boxes().front();
    EXPECT_FALSE(desktop.transcript().contains("face " + std::to_string(faces::start)));
    EXPECT_EQ(logged(), (std::vector<std::pair<std::string, double>> { { c.span_section, 100 } }));
}

INSTANTIATE_TEST_SUITE_P(Lessons, PhraseLessonRun, ::testing::ValuesIn(lesson_cases()),
    [](const ::testing::TestParamInfo<LessonCase>& info) {
        return "lesson_" + std::to_string(info.param.lesson);
    });

}
}
