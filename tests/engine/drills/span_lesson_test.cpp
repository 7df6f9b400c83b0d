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
        write(folders.install / "CTL" / "SECUEN.CIA", "KOLVA204000");
    }

    static void write(const fs::path& file, const std::string& contents) { std::ofstream(file, std::ios::binary) << contents; }

    std::unique_ptr<vok::dbf::Table> open(const std::string& table) const { return test_support::open_table(folders.install / table); }

    static vok::HeadlessOptions options() { return test_support::lesson_run_options(); }

    test_support::TemporaryFolder folder { "vok-span" };
    vok::Folders folders;
};

TEST_F(SpanLessonRun, Action204RunsTheRowBlockDrillOfLesson4AndLogsIt)
{
    Hooks hooks = subsystem_hooks();
    ASSERT_TRUE(hooks.LERAP) << "the lesson runner is not joined to the dispatcher";
    // The preset the run applied, as the lesson run begins.
    struct Preset {
        double width { 0 };
        double period { 0 };
        bool level_b { true };
    };
    auto preset = std::make_shared<Preset>();
    hooks.LERAP = [preset, lesson_run = hooks.LERAP](Engine& running, int record) {
        *preset = { running.state.nPar7a, running.state.nPar7b, running.state.lNivelB };
        return lesson_run(running, record);
    };

    vok::HeadlessDesktop desktop(options());
    ScriptOperator script;
    // The drill's intro screen is entered and the next one (the phrase drill's) skipped, which
    // ends the run; the drill runs its fixed first run of 5 minutes, answered at every digit,
    // then Finish and Continue.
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
    auto watcher = std::make_shared<BlockWatcher>();
    script.whenever([watcher, preset](const vok::ScreenView& view) -> std::optional<vok::Action> {
        if (!watcher->update(view) || !watcher->digit())
            return {};
        return answer_for(*watcher->digit(), preset->level_b);
    });
    script.then(click(faces::start)).then(vok::steps::wait_for_face(faces::finish)).then(click(faces::finish));
    script.then(click(faces::go_on));
    desktop.set_operator(std::move(script));
    EXPECT_EQ(engine::run(desktop, folders, hooks), 0);

    std::unique_ptr<vok::dbf::Table> log = open("BITACORA.DBF");
    ASSERT_TRUE(log);
    std::vector<std::string> sections;
    for (log->go_top(); !log->at_end(); log->skip()) {
        sections.emplace_back(vok::trim_right(log->text("PARTE")));
        if (sections.back() != "EJ2")
            continue;
        EXPECT_EQ(vok::oem_to_utf8(vok::trim_right(log->text("LECCION"))), "Lección 4");
        EXPECT_EQ(vok::trim_right(log->text("ALUMNO")), "ANA");
        EXPECT_EQ(log->number("PUNTAJE"), 100);
        EXPECT_GT(log->number("PPM"), 100);
        // Sped up at the 2nd and 4th width changes of the 5 minutes.
        EXPECT_EQ(log->number("LAPSO_FIN"), preset->period - 2);
    }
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

}
}
