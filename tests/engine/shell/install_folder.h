/*
 * Builds a throwaway engine installation on disk and fills it for a test. The constructor makes
 * empty tables, two translation files and one lesson, and the test then adds rows and control
 * files before it starts an engine on `folders`. Rows go in through append, which opens the table
 * exclusively and closes it again, so they must be added while no engine or other handle has that
 * table open. The folder disappears with the InstallFolder object.
 */
#pragma once

// A small install folder and per-machine folder of the engine's tables, made for one test and
// removed after it.

#include "engine/common/schemas.h"
#include "engine/shell/shell.h"
#include "platform/base/program_exit.h"
#include "platform/dbf/table.h"
#include "platform/headless/headless.h"
#include "support/install_folder.h"
#include "support/temporary_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

namespace shell_test {

namespace fs = std::filesystem;

// The defaults describe an active student: a blank STATUS. "*" marks a removed one, which start-up
// does not accept as current.
struct Student {
    std::string NOM;
    std::string STATUS { " " };
    double EDAD { 2 };
    double EV_INICIAL { 0 };
    double ULT_TIEMPO { 0 };
    double ULT_BLOQUE { 20 };
};

class InstallFolder {
public:
    InstallFolder()
    {
        // Filled in here and not in an initialiser, because m_root is declared after `folders` and
        // is not built until the body runs.
        folders = test_support::folders_below(m_root.path());
        fs::create_directories(folders.install / "len");
        fs::create_directories(folders.install / "CTL");
        fs::create_directories(folders.machine);
        for (const auto& table : vok::schemas::install_tables())
            create(folders.install / table.relative_path(), table.schema);
        create(folders.machine / "FRAZAR.DBF", vok::schemas::FRAZAR());
        write("kolvam/len/traduc1.tx", "{E,0392,Nivel B\r\n{E,0395,Registro ocupado\r\n{E,0396,Tabla ocupada\r\n");
        write("kolvam/len/traduc2.tx", "{I,0392,Level B\r\n{I,0395,Record busy\r\n{I,0396,Table busy\r\n");
        // The lesson goes into the table of language 1 alone. VOKIONES2.DBF stays empty, and the
        // test that runs in English relies on that.
        add_lesson(12, 4);
    }

    fs::path path(const std::string& relative) const { return m_root / relative; }

    void write(const std::string& relative, const std::string& contents) const
    {
        std::ofstream(path(relative), std::ios::binary) << contents;
    }

    // "KOLVA" takes characters 1 to 5, which puts a three-digit code at 6 to 8, where the engine
    // reads it.
    void set_action(const std::string& code) const { write("kolvam/CTL/SECUEN.CIA", "KOLVA" + code + "000"); }

    // A student; the first one added is also named in the current-student file, as the
    // registration leaves it for the launcher and the engine.
    void add_student(const Student& student) const
    {
        // Later students leave the file alone, so the current student does not change as more are
        // added.
        if (!fs::exists(path("machine/UltAlumno.tx")))
            write("machine/UltAlumno.tx", student.NOM);
        append("kolvam/ALUMNOS.DBF", [&](vok::dbf::Table& table) {
            table.set_text("NOM", student.NOM);
            table.set_text("STATUS", student.STATUS);
            table.set_number("EDAD", student.EDAD);
            table.set_number("EV_INICIAL", student.EV_INICIAL);
            table.set_number("ULT_TIEMPO", student.ULT_TIEMPO);
            table.set_number("ULT_BLOQUE", student.ULT_BLOQUE);
            table.set_text("COL_LETRAS", "W+");
            table.set_text("COL_FONDO", "B");
        });
    }

    void add_lesson(double LAPSO, double EXPOSICION) const
    {
        append("kolvam/len/VOKIONES1.DBF", [&](vok::dbf::Table& table) {
            table.set_text("LECCION", "Lecci\xa2n 1");
            table.set_number("LAPSO", LAPSO);
            table.set_number("EXPOSICION", EXPOSICION);
            table.set_number("BLOQUE", 20);
        });
    }

    void add_log(const std::string& ALUMNO, const std::string& PARTE) const
    {
        append("kolvam/BITACORA.DBF", [&](vok::dbf::Table& table) {
            table.set_text("ALUMNO", ALUMNO);
            table.set_text("PARTE", PARTE);
        });
    }

    std::unique_ptr<vok::dbf::Table> open(const std::string& relative, vok::dbf::OpenMode mode) const
    {
        std::unique_ptr<vok::dbf::Table> table;
        vok::Status const status = vok::dbf::Table::open(path(relative), mode, &table);
        // A failed open is recorded but does not stop the test, so append checks the pointer
        // before using it.
        EXPECT_TRUE(status.is_ok()) << status.message();
        return table;
    }

    vok::Folders folders;

private:
    static void create(const fs::path& file, const vok::dbf::Schema& schema)
    {
        vok::Status const status = vok::dbf::create_table(file, schema);
        // Thrown, because an ASSERT would leave just this function and the constructor would carry
        // on without the table.
        if (!status.is_ok())
            throw std::runtime_error(status.message());
    }

    void append(const std::string& relative, const std::function<void(vok::dbf::Table&)>& fill) const
    {
        // The handle closes when append returns, which frees the table for the next exclusive
        // open.
        auto table = open(relative, vok::dbf::OpenMode::Exclusive);
        ASSERT_TRUE(table);
        ASSERT_TRUE(table->append_blank().is_ok());
        fill(*table);
    }

    test_support::TemporaryFolder m_root { "vok-shell" };
};

// A headless desktop whose operator answers every message box.
inline std::unique_ptr<vok::HeadlessDesktop> answering_desktop()
{
    // Boxes are answered at once so that an unexpected one cannot stall a run. Tests look at
    // boxes() to see what was said.
    auto desktop = std::make_unique<vok::HeadlessDesktop>();
    desktop->set_operator([](const vok::ScreenView& view) {
        return view.message_box ? vok::Action::answer() : vok::Action::nothing();
    });
    return desktop;
}

}
