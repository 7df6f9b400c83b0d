// The engine program itself, headless with an operator script, running lesson 1's centre-flash
// drill for a student who never answers.

#include "platform/base/text.h"
#include "support/install_folder.h"
#include "support/lesson_run.h"
#include "support/screen_steps.h"
#include "support/temporary_folder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sys/wait.h>

namespace {

namespace fs = std::filesystem;

TEST(CentreFlashProgram, AStudentWhoNeverAnswersIsRefusedTheZeroScoreAndTheProgramEndsWell)
{
    test_support::TemporaryFolder const root { "vok-ej4-program" };
    vok::Folders const folders = test_support::folders_below(root.path());
    ASSERT_TRUE(test_support::build_install_folder(folders));
    ASSERT_TRUE(test_support::add_lesson_student(folders));
    test_support::LessonFolders::write(folders.install / "CTL" / "SECUEN.CIA", "KOLVA201000");
    // Enter the drill's intro, start the fixed 5-minute run, answer nothing, Finish and
    // Continue; acknowledge the refusal, then skip the drill when its intro comes again.
    test_support::LessonFolders::write(root / "script.txt",
        "click face 108\nclick face 111\nclick face 106\nclick face 110\nanswer ok\nclick face 109\n");

    std::string const command = "VOK_DESKTOP=headless VOK_OPERATOR='" + (root / "script.txt").string()
        + "' VOK_INSTALL_DIR='" + folders.install.string() + "' VOK_MACHINE_DIR='" + folders.machine.string() + "' '"
        + VOK_ENGINE_PROGRAM + "' 101 >/dev/null 2>'" + (root / "errors.txt").string() + "'";
    int const status = std::system(command.c_str());
    std::string const errors = test_support::read_file(root / "errors.txt");
    ASSERT_TRUE(WIFEXITED(status)) << errors;
    EXPECT_EQ(WEXITSTATUS(status), 0) << errors;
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

}
