// Lesson 4 as the launcher starts it: action code 204 through the engine's own start-up and
// dispatcher, on an install folder built from the shipped data, with a student who presses
// Enter on every digit (the shipped presets are level B).

#include "span_fixture.h"

#include "engine/shell/shell.h"
#include "platform/base/codepage.h"
#include "platform/base/files.h"
#include "support/install_folder.h"
#include "support/lesson_run.h"
#include "support/temporary_folder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

namespace engine::testing {
namespace {

namespace fs = std::filesystem;
using vok::ScriptOperator;

class SpanLessonRun : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(folder.path().empty());
        folders = test_support::folders_below(folder.path());
        ASSERT_TRUE(test_support::build_install_folder(folders));
        ASSERT_TRUE(test_support::add_lesson_student(folders));
        test_support::write_file(folders.install / "CTL" / "SECUEN.CIA", "KOLVA204000");
    }


    std::unique_ptr<vok::dbf::Table> open(const std::string& table) const { return test_support::open_table(folders.install / table); }

    static vok::HeadlessOptions options() { return test_support::lesson_run_options(); }

    // The preset a lesson run applied, as it begins: a family's width and period, and the level.
    struct Preset {
        double width { 0 };
        double period { 0 };
        bool level_b { true };
    };
    static std::shared_ptr<const Preset> watch_preset(Hooks& hooks, double EngineState::*width, double EngineState::*period)
    {
        auto preset = std::make_shared<Preset>();
        hooks.LERAP = [preset, width, period, lesson_run = hooks.LERAP](Engine& running, int record) {
            *preset = { running.state.*width, running.state.*period, running.state.lNivelB };
            return lesson_run(running, record);
        };
        return preset;
    }

    // Intro screens are entered; the drill runs its fixed first run of 5 minutes, answered by
    // `student`, then Finish and Continue.
    static ScriptOperator one_drill_call(vok::Step student)
    {
        ScriptOperator script;
        // The drill's intro screen is entered and the next section's skipped, which ends the run.
        auto intros = std::make_shared<int>(0);
        script.whenever([intros](const vok::ScreenView& view) -> std::optional<vok::Action> {
            if (view.message_box)
                return vok::Action::answer();
            const vok::ControlState* enter = view.controls.visible_with_face(vok::language_face(1, 8));
            const vok::ControlState* skip = view.controls.visible_with_face(vok::language_face(1, 9));
            if (enter && skip)
                return vok::Action::click(++*intros == 1 ? enter->id : skip->id);
            return {};
        });
        script.whenever(std::move(student));
        script.then(click(faces::start)).then(vok::steps::wait_for_face(faces::finish)).then(click(faces::finish));
        script.then(click(faces::go_on));
        return script;
    }

    // The log's sections in order; the records of `section` checked by `check`.
    std::vector<std::string> logged_sections(std::string_view section, const std::function<void(vok::dbf::Table&)>& check) const
    {
        std::unique_ptr<vok::dbf::Table> log = open("BITACORA.DBF");
        std::vector<std::string> sections;
        EXPECT_TRUE(log);
        if (!log)
            return sections;
        for (log->go_top(); !log->at_end(); log->skip()) {
            sections.emplace_back(vok::trim_right(log->text("PARTE")));
            if (sections.back() == section)
                check(*log);
        }
        return sections;
    }

    test_support::TemporaryFolder folder { "vok-span" };
    vok::Folders folders;
};

TEST_F(SpanLessonRun, Action204RunsTheRowBlockDrillOfLesson4AndLogsIt)
{
    Hooks hooks = subsystem_hooks();
    ASSERT_TRUE(hooks.LERAP) << "the lesson runner is not joined to the dispatcher";
    auto const preset = watch_preset(hooks, &EngineState::nPar7a, &EngineState::nPar7b);

    vok::HeadlessDesktop desktop(options());
    auto watcher = std::make_shared<BlockWatcher>();
    desktop.set_operator(one_drill_call([watcher, preset](const vok::ScreenView& view) -> std::optional<vok::Action> {
        if (!watcher->update(view) || !watcher->digit())
            return {};
        return answer_for(*watcher->digit(), preset->level_b);
    }));
    EXPECT_EQ(engine::run(desktop, folders, hooks), 0);

    std::vector<std::string> const sections = logged_sections("EJ2", [&](vok::dbf::Table& log) {
        EXPECT_EQ(vok::oem_to_utf8(vok::trim_right(log.text("LECCION"))), "Lección 4");
        EXPECT_EQ(vok::trim_right(log.text("ALUMNO")), "ANA");
        EXPECT_EQ(log.number("PUNTAJE"), 100);
        EXPECT_GT(log.number("PPM"), 100);
        // Sped up at the 2nd and 4th width changes of the 5 minutes.
        EXPECT_EQ(log.number("LAPSO_FIN"), preset->period - 2);
    });
    EXPECT_EQ(sections, std::vector<std::string> { "EJ2" }) << desktop.transcript().text();
    EXPECT_TRUE(fs::exists(folders.machine / "resulta.tx"));

    // The best pace: width 26 at the final period beats the stored 0.9 s at 20; the preset's
    // width is the floor of the width stored.
    std::unique_ptr<vok::dbf::Table> students = open("ALUMNOS.DBF");
    ASSERT_TRUE(students);
    students->go_top();
    EXPECT_EQ(students->number("ULT_BLOQUE"), std::max(26.0, preset->width));
    EXPECT_EQ(students->number("ULT_TIEMPO"), preset->period - 2);
}

TEST_F(SpanLessonRun, Action201RunsTheCentreFlashDrillOfLesson1AndLogsIt)
{
    test_support::write_file(folders.install / "CTL" / "SECUEN.CIA", "KOLVA201000");
    Hooks hooks = subsystem_hooks();
    auto const preset = watch_preset(hooks, &EngineState::nPar5a, &EngineState::nPar5b);

    vok::HeadlessDesktop desktop(options());
    desktop.set_operator(one_drill_call(answer_each_digit_in_its_blank(true)));
    EXPECT_EQ(engine::run(desktop, folders, hooks), 0);
    ASSERT_TRUE(preset->level_b) << "the student's answers were meant for level B";

    std::vector<std::string> const sections = logged_sections("EJ4", [&](vok::dbf::Table& log) {
        EXPECT_EQ(vok::oem_to_utf8(vok::trim_right(log.text("LECCION"))), "Lección 1");
        EXPECT_EQ(vok::trim_right(log.text("ALUMNO")), "ANA");
        EXPECT_EQ(log.number("PUNTAJE"), 100);
        EXPECT_GT(log.number("PPM"), 100);
        // Sped up at the 2nd, 4th, 6th and 8th width changes of the 5 minutes.
        EXPECT_EQ(log.number("LAPSO_FIN"), preset->period - 4);
    });
    EXPECT_EQ(sections, std::vector<std::string> { "EJ4" }) << desktop.transcript().text();
    std::ifstream results(folders.machine / "resulta.tx", std::ios::binary);
    std::string const lines((std::istreambuf_iterator<char>(results)), {});
    // One results line, of lesson 1.
    EXPECT_EQ(lines.find("\r\n"), lines.size() - 2) << lines;
    EXPECT_NE(lines.find(vok::utf8_to_oem("Lección 1")), std::string::npos) << lines;

    // The best pace: the width the change at 270 s brought, 24, at the period in force then.
    std::unique_ptr<vok::dbf::Table> students = open("ALUMNOS.DBF");
    ASSERT_TRUE(students);
    students->go_top();
    EXPECT_EQ(students->number("ULT_BLOQUE"), std::max(24.0, preset->width));
    EXPECT_EQ(students->number("ULT_TIEMPO"), preset->period - 4);
}

}
}
