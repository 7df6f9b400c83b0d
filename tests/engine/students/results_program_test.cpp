// Action 401 in the real engine program, headless, driven by an operator script: the orders,
// the report as the editor receives it, and Finish ending the process.

#include "platform/base/codepage.h"
#include "platform/dbf/table.h"
#include "support/install_folder.h"
#include "support/lesson_run.h"
#include "support/program.h"
#include "support/temporary_folder.h"
#include "engine/students/program_support.h"
#include "engine/students/results_support.h"

#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <sstream>

namespace {

namespace fs = std::filesystem;
using namespace students_test;

void add_student(const fs::path& table, const std::string& name)
{
    test_support::append_record(table, [&](vok::dbf::Table& students) {
        students.set_text("NOM", name);
        students.set_text("STATUS", " ");
        students.set_number("EDAD", 2);
        students.set_number("EV_INICIAL", 180);
    });
}

// An install folder below `root` asking for the results window, with `students` in this order,
// the last of them the current student.
vok::Folders results_install(const fs::path& root, std::initializer_list<std::string> students)
{
    vok::Folders const folders = test_support::folders_below(root);
    EXPECT_TRUE(test_support::build_install_folder(folders));
    write(folders.install / "CTL" / "SECUEN.CIA", "KOLVA401000");
    for (const std::string& name : students)
        add_student(folders.install / "ALUMNOS.DBF", name);
    write(folders.machine / "UltAlumno.tx", *std::prev(students.end()));
    return folders;
}

std::string today()
{
    std::time_t const now = std::time(nullptr);
    std::tm local {};
    localtime_r(&now, &local);
    char text[16];
    std::strftime(text, sizeof text, "%d/%m/%Y", &local);
    return text;
}

TEST(ResultsProgram, SortsPrintsEachOrderAndFinishEndsTheProcess)
{
    test_support::TemporaryFolder const root { "vok-results" };
    // ANABEL first: the window must not take her results for ANA's.
    vok::Folders const folders = results_install(root.path(), { "ANABEL", "ANA" });
    write(folders.machine / "resulta.tx",
        results_file({
            { "Lección 2", "Visual columnas", 250, 40, { 29, 2, 2024 }, "10:00:00" },
            { "Lección 1", "Visual centro", 1200, 50, { 1, 3, 2024 }, "11:00:00" },
            { "Lección 1", "Visual centro", 300, 90, { 1, 3, 2024 }, "12:00:00", "ANABEL" },
            { "Prueba inicial", " ", 180, 90, { 28, 2, 2024 }, "09:00:00" },
            { "Lección 1", "Frases centro", 90, 100, { 2, 3, 2024 }, "08:00:00", "ANA B" },
        }));

    // The editor keeps a copy of every report it is given, and the path it was given.
    fs::path const copies = root / "copies";
    fs::create_directories(copies);
    fs::path const editor = root / "editor.sh";
    write(editor, "#!/bin/sh\nn=$(ls '" + copies.string() + "' | wc -l)\ncp \"$1\" '" + copies.string()
            + "'/report$n\nprintf '%s\\n' \"$1\" >> '" + (root / "paths").string() + "'\n");
    fs::permissions(editor, fs::perms::owner_all);
    fs::path const script = root / "script.txt";
    write(script,
        "click face 112\nclick caption Lección\nclick face 112\nclick caption Velocidad\nclick face 112\n"
        "click caption Vel. efectiva\nclick face 112\nclick caption Fecha\nclick face 112\nclick face 106\n");

    test_support::ProgramRun const engine = test_support::run_program({ { VOK_ENGINE_PROGRAM },
        test_support::folder_variables(folders,
            { "VOK_DESKTOP=headless", "VOK_OPERATOR=" + script.string(), "VOK_EDITOR=" + editor.string() }) });
    EXPECT_EQ(engine.exit_code, 0) << engine.report;
    EXPECT_EQ(engine.errors, "");

    // Finish ended the process while the script still had nothing left to do but close.
    fs::path const report = folders.machine / "VistaPrevia.tx";
    std::string const path = report.string() + "\n";
    EXPECT_EQ(slurp(root / "paths"), path + path + path + path + path);

    // The report, byte for byte, in UTF-8: name centred, the date, the body without the name.
    std::string const header = "INFORME DE RESULTADOS DEL CURSO DE LECTURA RÁPIDA\r\n" + std::string(33, ' ')
        + "ANA\r\n" + std::string(30, ' ') + today() + "\r\n\r\n" + std::string(70, '-') + "\r\n"
        + "Lección         Sección         Vel.   % Efec Fecha       Hora     Min\r\n" + std::string(70, '-')
        + "\r\n";
    std::string const initial = "Prueba inicial                   180  90  162 28/02/2024  09:00:00  5 \r\n";
    std::string const centre = "Lección 1       Visual centro   1200  50  600 01/03/2024  11:00:00  5 \r\n";
    std::string const columns = "Lección 2       Visual columnas  250  40  100 29/02/2024  10:00:00  5 \r\n";
    std::string const by_date = header + initial + columns + centre;
    std::string const by_lesson = header + initial + centre + columns;
    std::string const by_speed = header + centre + columns + initial;
    std::string const by_effective = header + centre + initial + columns;
    std::string const expected[] = { by_date, by_lesson, by_speed, by_effective, by_date };
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(slurp(copies / ("report" + std::to_string(i))), expected[i]) << i;
    EXPECT_EQ(slurp(report), by_date);

    // What the desktop's editors go by: an accent is two bytes, the columns count characters,
    // and the file reads as UTF-8.
    std::string const bytes = slurp(report);
    EXPECT_NE(bytes.find("Lecci\xC3\xB3n 1       Visual"), std::string::npos);
    EXPECT_TRUE(vok::is_valid_utf8(bytes));
    for (const std::string& line : lines_of(bytes.substr(bytes.find("Prueba"))))
        EXPECT_EQ(vok::utf8_to_oem(line).size(), 70u) << line;
    EXPECT_EQ(test_support::run_program({ { "file", "--brief", "--mime-encoding", report.string() } }).output, "utf-8\n");
    test_support::ProgramRun const converted = test_support::run_program({ { "iconv", "-f", "UTF-8", "-t", "UTF-16", report.string() } });
    EXPECT_EQ(converted.exit_code, 0) << converted.report;

    // Every table was closed at the end.
    EXPECT_TRUE(test_support::open_table(folders.install / "ALUMNOS.DBF"));
}


// Print with an editor that cannot be started, or with arguments of its own: the box names the
// program and where the report is, in the chosen language; the arguments are the words a shell
// would make of the setting, the report's path one more.
TEST(ResultsProgram, PrintNamesTheEditorItCouldNotStartAndWhereTheReportIs)
{
    test_support::TemporaryFolder const root { "vok-results" };
    vok::Folders const folders = results_install(root.path(), { "ANA" });
    fs::path const editor = root / "my editor.sh";
    write(editor, "#!/bin/sh\nprintf '[%s]' \"$@\" > '" + (root / "arguments").string() + "'\n");
    fs::permissions(editor, fs::perms::owner_all);
    fs::path const report = folders.machine / "VistaPrevia.tx";
    fs::path const missing = root / "no editor";

    // Print, the box answered when `fails`, then Finish.
    auto run = [&](int language, const std::string& editor_setting, bool fails) {
        write(folders.machine / "lengua.tx", std::to_string(language));
        fs::path const script = root / "script.txt";
        std::string const faces = std::to_string(language);
        write(script, "click face " + faces + "12\n" + (fails ? "answer ok\n" : "") + "click face " + faces + "06\n");
        test_support::ProgramRun const engine = test_support::run_program({ { VOK_ENGINE_PROGRAM },
            test_support::folder_variables(folders,
                { "VOK_DESKTOP=headless", "VOK_OPERATOR=" + script.string(), "VOK_EDITOR=" + editor_setting }) });
        EXPECT_EQ(engine.exit_code, 0) << engine.report;
        return engine.errors;
    };

    struct Case {
        int language;
        const char* could_not_use;
        const char* does_not_exist;
        const char* saved;
    } const cases[] = {
        { 1, "No se pudo usar el programa ", ": no existe", "El informe está guardado; puedes abrirlo e imprimirlo con cualquier editor de textos: " },
        { 2, "Could not use the program ", ": it does not exist", "The report is saved; you can open and print it with any text editor: " },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        std::string const said = run(c.language, "'" + missing.string() + "' --wait", true);
        EXPECT_NE(said.find(std::string(c.could_not_use) + missing.string() + c.does_not_exist), std::string::npos) << said;
        EXPECT_NE(said.find(std::string(c.saved) + report.string()), std::string::npos) << said;
        EXPECT_TRUE(fs::exists(report));
    }

    EXPECT_EQ(run(1, "\"" + editor.string() + "\" --wait 'two  words' a\\ b", false), "");
    EXPECT_EQ(slurp(root / "arguments"), "[--wait][two  words][a b][" + report.string() + "]");
}

}
