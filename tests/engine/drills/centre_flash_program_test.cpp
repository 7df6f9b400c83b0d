// The engine program itself, headless with an operator script, running lesson 1's centre-flash
// drill for a student who never answers, and for one who presses Esc during the run.

#include "platform/base/text.h"
#include "support/install_folder.h"
#include "support/lesson_run.h"
#include "support/program.h"
#include "support/screen_steps.h"
#include "support/temporary_folder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

namespace {

namespace fs = std::filesystem;

struct ProgramRun {
    int exit_code { -1 };
    std::string errors; // the message boxes the engine wrote
};

// Lesson 1 run by the engine program for ANA, the student following `script`.
ProgramRun run_lesson_1(const test_support::TemporaryFolder& root, const vok::Folders& folders, const std::string& script)
{
    test_support::LessonFolders::write(folders.install / "CTL" / "SECUEN.CIA", "KOLVA201000");
    test_support::LessonFolders::write(root.path() / "script.txt", script);
    test_support::ProgramRun const engine = test_support::run_program({ { VOK_ENGINE_PROGRAM, "101" },
        test_support::folder_variables(folders, { "VOK_DESKTOP=headless", "VOK_OPERATOR=" + (root.path() / "script.txt").string() }) });
    return { engine.exit_code, engine.errors };
}

TEST(CentreFlashProgram, AStudentWhoNeverAnswersIsRefusedTheZeroScoreAndTheProgramEndsWell)
{
    test_support::TemporaryFolder const root { "vok-ej4-program" };
    vok::Folders const folders = test_support::folders_below(root.path());
    ASSERT_TRUE(test_support::build_install_folder(folders));
    ASSERT_TRUE(test_support::add_lesson_student(folders));
    // Enter the drill's intro, start the fixed 5-minute run, answer nothing, Finish and
    // Continue; acknowledge the refusal, then skip the drill when its intro comes again.
    ProgramRun const run = run_lesson_1(
        root, folders, "click face 108\nclick face 111\nclick face 106\nclick face 110\nanswer ok\nclick face 109\n");
    std::string const& errors = run.errors;
    EXPECT_EQ(run.exit_code, 0) << errors;
    // The log writer's one box: the zero score, and that it was not recorded.
    EXPECT_EQ(errors, "Este resultado tiene una puntuación de 0.\r\nEl resultado no se ha guardado.\n");

    std::unique_ptr<vok::dbf::Table> log = test_support::open_table(folders.install / "BITACORA.DBF");
    ASSERT_TRUE(log);
    EXPECT_EQ(log->record_count(), 0);
    EXPECT_FALSE(fs::exists(folders.machine / "resulta.tx"));
    // A call that scores nothing leaves the stored pace alone.
    std::unique_ptr<vok::dbf::Table> students = test_support::open_table(folders.install / "ALUMNOS.DBF");
    ASSERT_TRUE(students);
    students->go_top();
    EXPECT_EQ(students->number("ULT_TIEMPO"), 9);
    EXPECT_EQ(students->number("ULT_BLOQUE"), 20);
}

// At level B (the shipped presets) with Enter on every digit, a stray Esc during the run is no
// Stop: the run goes on to its 5 minutes and the drill is logged.
TEST(CentreFlashProgram, AnEscDuringTheRunDoesNotCostTheStudentTheRun)
{
    test_support::TemporaryFolder const root { "vok-ej4-escape" };
    vok::Folders const folders = test_support::folders_below(root.path());
    ASSERT_TRUE(test_support::build_install_folder(folders));
    ASSERT_TRUE(test_support::add_lesson_student(folders));
    // Enter the intro, start, Esc 10 seconds in, then Finish, Continue, and skip the next intro.
    ProgramRun const run = run_lesson_1(root, folders,
        "digits 13\nclick face 108\nclick face 111\nwait 10\nkey 27\nclick face 106\nclick face 110\nclick face 109\n");
    EXPECT_EQ(run.exit_code, 0) << run.errors;
    EXPECT_EQ(run.errors, "");

    std::unique_ptr<vok::dbf::Table> log = test_support::open_table(folders.install / "BITACORA.DBF");
    ASSERT_TRUE(log);
    ASSERT_EQ(log->record_count(), 1);
    log->go_top();
    EXPECT_EQ(vok::trim_right(log->text("PARTE")), "EJ4");
    EXPECT_GT(log->number("PUNTAJE"), 0);
}

}
