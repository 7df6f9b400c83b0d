// Action 101 in the real engine program, headless, driven by operator scripts: registering,
// selecting and reactivating students, whole names, refused names.

#include "platform/base/codepage.h"
#include "platform/dbf/table.h"
#include "support/install_folder.h"
#include "support/lesson_run.h"
#include "support/program.h"
#include "support/temporary_folder.h"
#include "engine/students/program_support.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace students_test;

struct Stored {
    std::string NOM;
    std::string STATUS { " " };
    friend bool operator==(const Stored&, const Stored&) = default;
};

std::string padded(std::string name)
{
    name.resize(20, ' ');
    return name;
}

class RegistrationProgram : public ::testing::Test {
protected:
    void SetUp() override
    {
        folders = test_support::folders_below(m_root.path());
        ASSERT_TRUE(test_support::build_install_folder(folders));
        write(folders.install / "CTL" / "SECUEN.CIA", "KOLVA101000");
    }

    void add(const Stored& student)
    {
        test_support::append_record(folders.install / "ALUMNOS.DBF", [&](vok::dbf::Table& table) {
            table.set_text("NOM", student.NOM);
            table.set_text("STATUS", student.STATUS);
            table.set_number("EDAD", 2);
            table.set_number("EV_INICIAL", 180);
            table.set_text("COL_LETRAS", "W+");
            table.set_text("COL_FONDO", "B");
            table.set_text("COL_RESAL", "GR+");
        });
    }

    // Runs the engine on the script; what it showed in message boxes (one line each, UTF-8).
    std::string run(const std::string& script)
    {
        fs::path const script_file = m_root / "script.txt";
        write(script_file, script);
        test_support::ProgramRun const engine = test_support::run_program({ { VOK_ENGINE_PROGRAM },
            test_support::folder_variables(folders,
                { "VOK_DESKTOP=headless", "VOK_OPERATOR=" + script_file.string(), "VOK_TRANSCRIPT=" + transcript_file().string() }) });
        EXPECT_EQ(engine.exit_code, 0) << script << engine.report;
        return engine.errors;
    }

    std::vector<Stored> stored()
    {
        std::vector<Stored> all;
        auto table = test_support::open_table(folders.install / "ALUMNOS.DBF");
        for (std::int64_t record = 1; table && record <= table->record_count(); ++record) {
            table->go_to(record);
            all.push_back({ std::string(vok::trim(table->text("NOM"))), table->text("STATUS") });
        }
        return all;
    }

    std::optional<std::string> student_file()
    {
        fs::path const file = folders.machine / "UltAlumno.tx";
        if (!fs::exists(file))
            return std::nullopt;
        return slurp(file);
    }

    fs::path transcript_file() const { return m_root / "transcript.txt"; }

    vok::Folders folders;

private:
    test_support::TemporaryFolder m_root { "vok-registration" };
};

// The texts as the program's boxes show them, one a line.
std::string box(std::string_view utf8) { return std::string(utf8) + "\n"; }

TEST_F(RegistrationProgram, ANewStudentIsStoredWithColoursPresetAndCurrentStudentFile)
{
    // The first stage is forced to a new student; Enter in the list ends it. One click moves
    // the letters from pale grey to white; the colour stage ends with Continue. The initial
    // evaluation that follows for a new student is declined.
    EXPECT_EQ(run("key 13\ntype ana\nkey 13\nclick face 4\nclick face 110\nclick face 110\nclick face 106\n"), "");
    ASSERT_EQ(stored(), (std::vector<Stored> { { "ANA" } }));
    auto table = test_support::open_table(folders.install / "ALUMNOS.DBF");
    table->go_to(1);
    EXPECT_EQ(table->text("COL_LETRAS"), "W+ ");
    EXPECT_EQ(table->text("COL_FONDO"), "N  ");
    EXPECT_EQ(table->text("COL_RESAL"), "GR+");
    EXPECT_EQ(vok::oem_to_utf8(std::string(vok::trim(table->text("ULT_CURSO")))), "Curso completo");
    // The preset chosen (none offered yet: preset 2) gives the starting period and width.
    EXPECT_EQ(table->number("EDAD"), 2);
    EXPECT_EQ(table->number("ULT_TIEMPO"), 12);
    EXPECT_EQ(table->number("ULT_BLOQUE"), 20);
    EXPECT_EQ(table->number("EV_INICIAL"), 0);
    // Declining the evaluation asks the launcher to end.
    EXPECT_EQ(student_file(), "@" + padded("ANA"));
}

TEST_F(RegistrationProgram, AStoredStudentIsSelectedByItsWholeName)
{
    add({ "ANABEL" });
    add({ "ANA" });
    add({ "LUIS" });
    write(folders.machine / "UltAlumno.tx", "LUIS");
    struct Case {
        const char* entry;
        const char* selected;
    } const cases[] { { "ANA", "ANA" }, { "ANABEL", "ANABEL" }, { "LUIS", "LUIS" } };
    for (const auto& c : cases) {
        EXPECT_EQ(run(std::string("choose ") + c.entry + "\nclick face 110\n"), "") << c.entry;
        EXPECT_EQ(student_file(), padded(c.selected)) << c.entry;
    }
    // Continue at once confirms the current student; a second Continue ends the confirmation.
    EXPECT_EQ(run("click face 110\nclick face 110\n"), "");
    EXPECT_EQ(student_file(), padded("LUIS"));
    EXPECT_EQ(stored(), (std::vector<Stored> { { "ANABEL" }, { "ANA" }, { "LUIS" } }));
}

TEST_F(RegistrationProgram, TypedNamesRegisterReactivateOrTakeTheStoredStudent)
{
    add({ "ANABEL" });
    add({ "OLGA", "*" });
    write(folders.machine / "UltAlumno.tx", "ANABEL");
    struct Case {
        const char* typed;
        std::string boxes;
        std::vector<Stored> students;
        const char* current;
    } const cases[] {
        // ANABEL does not stand for ANA: a new student, whose colours stage ends with Continue;
        // the initial evaluation that follows is declined, which asks the launcher to end.
        { "ana", "", { { "ANABEL" }, { "OLGA", "*" }, { "ANA" } }, "@ANA" },
        { "anabel", box("Ese nombre ya está registrado. Se usará el alumno que tiene ese nombre."),
            { { "ANABEL" }, { "OLGA", "*" }, { "ANA" } }, "ANABEL" },
        { "olga", box("El alumno OLGA estaba dado de baja y ha sido reactivado."),
            { { "ANABEL" }, { "OLGA" }, { "ANA" } }, "OLGA" },
    };
    for (const auto& c : cases) {
        // Continue ends the new student's colour stage; a box is answered by the closing.
        std::string script = std::string("choose (alumno nuevo)\ntype ") + c.typed + "\nkey 13\nclick face 110\n";
        if (*c.current == '@')
            script += "click face 110\nclick face 106\n";
        EXPECT_EQ(run(script), c.boxes) << c.typed;
        EXPECT_EQ(stored(), c.students) << c.typed;
        std::string const current = c.current;
        EXPECT_EQ(student_file(), current.front() == '@' ? "@" + padded(current.substr(1)) : padded(current)) << c.typed;
    }
}

TEST_F(RegistrationProgram, RefusedNamesStoreNothing)
{
    add({ "ANA" });
    write(folders.machine / "UltAlumno.tx", "ANA");
    std::string const refused = box("El nombre no es válido: no puede estar vacío, empezar con un espacio ni llevar el signo "
                                    "\"@\", que el curso reserva para sí (un nombre que empieza por \"@\" le indica que "
                                    "debe cerrarse). No se ha guardado nada. Si aún no hay ningún alumno elegido, el curso "
                                    "se cerrará y te pedirá el nombre la próxima vez que lo abras.");
    for (const char* typed : { "", " luis", "a@b", "@luis" }) {
        std::string script = "choose (alumno nuevo)\n";
        if (*typed)
            script += std::string("type ") + typed + "\n";
        script += "key 13\n";
        EXPECT_EQ(run(script), refused) << typed;
        EXPECT_EQ(stored(), (std::vector<Stored> { { "ANA" } })) << typed;
        EXPECT_EQ(student_file(), "ANA") << typed;
    }
}

// What the transcript of a run says after each `marker`: the words that follow `after`.
std::vector<std::string> noted(const std::string& transcript, std::string_view marker, std::string_view after)
{
    std::vector<std::string> found;
    std::istringstream lines(transcript);
    for (std::string line; std::getline(lines, line);) {
        if (line.find(marker) == std::string::npos)
            continue;
        std::size_t const at = line.find(after);
        if (at != std::string::npos)
            found.push_back(line.substr(at + after.size()));
    }
    return found;
}

TEST_F(RegistrationProgram, ColourButtonsRepaintAndThePreviewsShowTheNewPairs)
{
    add({ "ANA" }); // letters white, background blue, highlight yellow
    write(folders.machine / "UltAlumno.tx", "ANA");
    // Two clicks on the letters: black, then (blue taken) red; Continue twice confirms ANA.
    EXPECT_EQ(run("click face 4\nclick face 4\nclick face 110\nclick face 110\n"), "");
    std::string const transcript = slurp(transcript_file());
    // The letters preview: white, black, then dark red letters, on dark blue; shown again when
    // ANA is confirmed.
    EXPECT_EQ(noted(transcript, "\"Tus letras\"", "\"Tus letras\" "),
        (std::vector<std::string> { "text 0 background 9", "text 1 background 9", "text 10 background 9", "text 10 background 9" }));
    EXPECT_EQ(noted(transcript, "\"Texto resaltado\"", "\"Texto resaltado\" ").back(), "text 7 background 9");
    // The letters button (the first colour button made) repaints its disc: white, black, then
    // red, brighter than its preview.
    std::vector<std::string> const buttons = noted(transcript, " face 4", "create #");
    ASSERT_FALSE(buttons.empty());
    std::string const letters = "disc #" + buttons.front().substr(0, buttons.front().find(' ')) + " colour ";
    std::vector<std::string> colours;
    for (const std::string& rest : noted(transcript, letters, letters)) {
        // The disc itself, not the ring it stands on.
        if (!rest.ends_with(" radius 12"))
            continue;
        std::string const colour = rest.substr(0, rest.find(' '));
        if (colours.empty() || colours.back() != colour)
            colours.push_back(colour);
    }
    EXPECT_EQ(colours, (std::vector<std::string> { "0", "1", "3" }));
    auto table = test_support::open_table(folders.install / "ALUMNOS.DBF");
    table->go_to(1);
    EXPECT_EQ(table->text("COL_LETRAS"), "R  ");
}

}
