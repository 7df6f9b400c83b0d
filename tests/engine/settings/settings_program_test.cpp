// The presets dialog (action 102) and the help browser (action 601) in the real engine program,
// run headless as a separate process with an operator script, on the shipped data set.

#include "platform/base/codepage.h"
#include "platform/dbf/table.h"
#include "support/install_folder.h"
#include "support/lesson_run.h"
#include "support/program.h"
#include "support/temporary_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;

std::string read_bytes(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return { std::istreambuf_iterator<char>(in), {} };
}

class SettingsProgram : public ::testing::Test {
protected:
    void SetUp() override
    {
        folders = test_support::folders_below(root.path());
        ASSERT_TRUE(test_support::build_install_folder(folders));
        test_support::append_record(folders.install / "ALUMNOS.DBF", [](vok::dbf::Table& table) {
            table.set_text("NOM", "ANA");
            table.set_text("COL_LETRAS", "W+");
            table.set_text("COL_FONDO", "B");
            table.set_number("EDAD", 2);
            table.set_number("EV_INICIAL", 180);
        });
        std::ofstream(folders.machine / "UltAlumno.tx", std::ios::binary) << "ANA";
    }

    // The engine with `script` (UTF-8) for action `code` on a desktop of `size`: its exit code;
    // what it wrote to standard error (the message boxes) in `errors`.
    int run(const std::string& code, const std::string& script, const std::string& size = "640x480")
    {
        std::ofstream(folders.install / "CTL" / "SECUEN.CIA", std::ios::binary) << "KOLVA" + code + "000";
        fs::path const script_file = root / "script.txt";
        std::ofstream(script_file, std::ios::binary) << script;
        test_support::ProgramRun const engine = test_support::run_program({ { VOK_ENGINE_PROGRAM, "101" },
            test_support::folder_variables(folders,
                { "VOK_DESKTOP=headless", "VOK_HEADLESS_SIZE=" + size, "VOK_OPERATOR=" + script_file.string() }) });
        errors = engine.errors;
        return engine.exit_code;
    }

    double EDAD() const
    {
        auto students = test_support::open_table(folders.install / "ALUMNOS.DBF");
        students->go_top();
        return students->number("EDAD");
    }

    std::string preset(int number) const
    {
        return read_bytes(folders.install / "len" / ("para" + std::to_string(number) + ".tx"));
    }

    test_support::TemporaryFolder root { "vok-settings" };
    vok::Folders folders;
    std::string errors;
};

TEST_F(SettingsProgram, APresetChosenEditedSavedRestoredAndStoredAsTheAgeGroup)
{
    // Preset 1 chosen, its period typed (Tab from the radio to the period field) and kept by
    // Enter, then saved with Continue.
    ASSERT_EQ(run("102",
                  "click caption Jóvenes (1)\nkey 9\nkey 9\nkey 9\nkey 8\nkey 8\ntype 13\nkey 13\nclick face "
                  "110\n"),
        0)
        << errors;
    EXPECT_EQ(preset(1), "13,3,20,25,30,1000, 60,30,2,1,1,0,1,1");
    EXPECT_EQ(preset(2), "12,4,20,24,28,1500, 70,40,3,1,1,0,0,1");
    EXPECT_EQ(EDAD(), 1);
    EXPECT_EQ(read_bytes(folders.machine / "lNivelB.tx"), "1");
    EXPECT_EQ(errors, "");

    // The next run opens on the student's preset 1; Restore brings its factory values back.
    ASSERT_EQ(run("102", "until 13\nclick face 116\nclick face 110\n"), 0) << errors;
    EXPECT_EQ(preset(1), "10,3,20,25,30,1000, 60,30,2,1,1,0,1,1");
    EXPECT_EQ(EDAD(), 1);

    // The level changed to level A: the flag file goes.
    ASSERT_EQ(run("102", "click caption Niños (3)\nchoose Nivel A\nclick face 110\n"), 0) << errors;
    EXPECT_EQ(preset(3), "15,5,20,22,25, 700, 50,20,1,0,1,0,0,0");
    EXPECT_EQ(EDAD(), 3);
    EXPECT_FALSE(fs::exists(folders.machine / "lNivelB.tx"));
}

TEST_F(SettingsProgram, ARefusedValueIsNamedAndNothingIsSavedUntilItIsCorrected)
{
    std::string const before = preset(2);
    // A period of 2 is refused; the dialog stays until Restore puts a sound one back.
    ASSERT_EQ(run("102",
                  "key 9\nkey 9\nkey 9\nkey 9\nkey 9\nkey 8\nkey 8\ntype 2\nclick face 110\nanswer ok\n"
                  "click face 116\nclick face 110\n"),
        0)
        << errors;
    EXPECT_EQ(errors,
        "Este valor no es válido, así que el grupo no se ha guardado:\r\nIntervalo (décimas de s): \"2\"\r\n"
        "Escribe un número entero de 3 a 99.\n");
    EXPECT_EQ(preset(2), before);
    EXPECT_EQ(EDAD(), 2);

    // A close request does not leave the dialog: the value typed after it is saved with Continue.
    ASSERT_EQ(
        run("102", "close\nkey 9\nkey 9\nkey 9\nkey 9\nkey 9\nkey 8\nkey 8\ntype 14\nclick face 110\n"), 0)
        << errors;
    EXPECT_EQ(preset(2), "14,4,20,24,28,1500, 70,40,3,1,1,0,0,1");
}

class HelpProgram : public SettingsProgram, public ::testing::WithParamInterface<const char*> { };

TEST_P(HelpProgram, TheTopicTreeWalkedDownThreeLevelsAndBack)
{
    std::string const walk = "until ¡Bienvenido\n"
                             "click caption Los ejercicios\n"
                             "click caption Campo visual\n"
                             "click caption Bloques en columnas\n"
                             "until Los bloques bajan por una columna izquierda\n"
                             "click face 177\n"
                             "until Bloques en la página\n"
                             "click face 177\n"
                             "until Búsqueda de frases\n"
                             "click face 177\n"
                             "until ¡Bienvenido\n"
                             "click face 178\n";
    EXPECT_EQ(run("601", walk, GetParam()), 0) << errors;
    EXPECT_EQ(errors, "");
    // A topic that is not on the screen is never found: the script fails.
    EXPECT_EQ(run("601", "until Los bloques bajan por una columna izquierda\n", GetParam()), 1);
    EXPECT_NE(errors.find("did not show"), std::string::npos) << errors;
}

INSTANTIATE_TEST_SUITE_P(ScreenClasses, HelpProgram, ::testing::Values("640x480", "800x600", "1024x768"),
    [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

}
