// The engine program run as a separate process, headless, against an install folder built
// from the default data set.

#include "platform/dbf/table.h"
#include "support/install_folder.h"
#include "support/program.h"
#include "support/temporary_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>

namespace {

namespace fs = std::filesystem;

class EngineProgram : public ::testing::Test {
protected:
    void SetUp() override
    {
        vok::Folders const folders = test_support::folders_below(m_root.path());
        install = folders.install;
        machine = folders.machine;
        // The launcher's start-up copy of the phrases table comes with it.
        ASSERT_TRUE(test_support::build_install_folder(folders));
        set_action("301");
    }

    void write(const fs::path& file, const std::string& contents) { std::ofstream(file, std::ios::binary) << contents; }
    void set_action(const std::string& code) { write(install / "CTL" / "SECUEN.CIA", "KOLVA" + code + "000"); }

    // Runs the engine; its exit code, and what it wrote to standard error in `errors`.
    int run_engine()
    {
        test_support::ProgramRun const run = test_support::run_program({ { VOK_ENGINE_PROGRAM, "101" },
            test_support::folder_variables({ .machine = machine, .install = install }, { "VOK_DESKTOP=headless" }) });
        errors = run.errors;
        return run.exit_code;
    }

    std::unique_ptr<vok::dbf::Table> hold(const fs::path& file, vok::dbf::OpenMode mode)
    {
        std::unique_ptr<vok::dbf::Table> table;
        vok::Status const status = vok::dbf::Table::open(file, mode, &table);
        EXPECT_TRUE(status.is_ok()) << status.message();
        return table;
    }

    fs::path install;
    fs::path machine;
    std::string errors;

private:
    test_support::TemporaryFolder m_root { "vok-engine" };
};

const char* const students_in_use = "** PROBLEMAS CON EL ARCHIVO DE ALUMNOS. REPORTAR AL SUPERVISOR. **";

TEST_F(EngineProgram, UnknownActionEndsWithEveryTableClosed)
{
    for (const char* code : { "301", "999" }) {
        set_action(code);
        EXPECT_EQ(run_engine(), 0) << errors;
        EXPECT_EQ(errors, "") << code;
    }
    for (const fs::path& table : { install / "ALUMNOS.DBF", install / "BITACORA.DBF", install / "len" / "VOKIONES1.DBF", machine / "FRAZAR.DBF" })
        EXPECT_TRUE(hold(table, vok::dbf::OpenMode::Exclusive)) << table;
}

TEST_F(EngineProgram, MissingTranslationFileIsErrorOne)
{
    fs::remove(install / "len" / "traduc1.tx");
    EXPECT_EQ(run_engine(), 1);
    EXPECT_NE(errors.find("** ERROR 1 **"), std::string::npos) << errors;
    // English is read from its own file.
    write(machine / "lengua.tx", "2");
    EXPECT_EQ(run_engine(), 0) << errors;
}

TEST_F(EngineProgram, StudentsTableHeldByAnotherProgram)
{
    auto holder = hold(install / "ALUMNOS.DBF", vok::dbf::OpenMode::Exclusive);
    ASSERT_TRUE(holder);
    EXPECT_EQ(run_engine(), 1);
    EXPECT_NE(errors.find(students_in_use), std::string::npos) << errors;
    // Network mode opens shared, which an exclusive holder refuses too.
    write(install / "red.tx", "0");
    EXPECT_EQ(run_engine(), 1);
    EXPECT_NE(errors.find(students_in_use), std::string::npos) << errors;
}

TEST_F(EngineProgram, NetworkModeFileSwitchesToSharedTables)
{
    // Another program reads the students table: only a shared open can go with it.
    auto reader = hold(install / "ALUMNOS.DBF", vok::dbf::OpenMode::Shared);
    ASSERT_TRUE(reader);
    struct Case {
        std::optional<std::string> red;
        int exit_code;
    };
    const Case cases[] = { { std::nullopt, 1 }, { "0", 0 }, { "", 0 }, { "1", 1 }, { "1\r\n", 1 } };
    for (const auto& c : cases) {
        std::error_code error;
        fs::remove(install / "red.tx", error);
        if (c.red)
            write(install / "red.tx", *c.red);
        EXPECT_EQ(run_engine(), c.exit_code) << c.red.value_or("(no file)") << ": " << errors;
    }
}

}
