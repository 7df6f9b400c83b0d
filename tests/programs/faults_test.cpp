// The real engine and launcher programs, headless, on damaged or unwritable install folders:
// each ends or goes on with a message in the chosen language, a failure code where it ends,
// and leaves every table it was not told about as it was.

#include "platform/base/codepage.h"
#include "platform/base/text.h"
#include "platform/dbf/table.h"
#include "support/file_bytes.h"
#include "support/install_folder.h"
#include "support/lesson_run.h"
#include "support/program.h"
#include "support/temporary_folder.h"

#include <gtest/gtest.h>
#include <gmock/gmock.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <fcntl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using ::testing::Not;

// Enter lesson 4's row-block drill, answer every digit with Enter (the shipped presets are
// level B), finish, go on from the results, acknowledge the box that the result could not be
// stored when it fails, and skip the next section's intro, which ends the lesson. Started at
// noon, no target falls where the drill's speed-up drops its answer. The engine's faces are
// numbered by language (face k of language n is n*100+k).
std::string drill_script(int language, bool failing)
{
    std::string const faces = std::to_string(language);
    return "digits 13\nkey 13\nkey 13\nclick face " + faces + "06\nclick face " + faces + "10\n"
        + (failing ? "answer ok\n" : "") + "click face " + faces + "09\n";
}

std::string slurp(const fs::path& file) { return test_support::file_bytes(file); }
void write(const fs::path& file, std::string_view contents) { test_support::put_file_bytes(file, contents); }

struct Outcome {
    int exit_code { -1 };
    std::string boxes; // standard error: the message boxes, one a line, UTF-8
};

// A small file system mounted over a folder for the test's life; unmounted before the folder goes.
class Mount {
public:
    Mount(const fs::path& where, std::string_view options)
        : m_where(where)
    {
        fs::create_directories(where);
        if (::mount("tmpfs", where.c_str(), "tmpfs", 0, std::string(options).c_str()) == 0)
            m_mounted = true;
        else
            m_error = std::strerror(errno);
    }
    ~Mount()
    {
        if (m_mounted)
            ::umount2(m_where.c_str(), MNT_DETACH);
    }
    Mount(const Mount&) = delete;
    Mount& operator=(const Mount&) = delete;

    bool mounted() const { return m_mounted; }
    const std::string& error() const { return m_error; }
    bool make_read_only(bool read_only = true) const
    {
        return ::mount(nullptr, m_where.c_str(), nullptr, MS_REMOUNT | (read_only ? MS_RDONLY : 0), nullptr) == 0;
    }

private:
    fs::path m_where;
    bool m_mounted { false };
    std::string m_error;
};

class Faults : public ::testing::Test {
protected:
    void SetUp() override { build(root / "kolvam"); }

    // The install folder built at `install`, the student ANA ready for lessons, action `code`.
    void build(const fs::path& install)
    {
        folders.install = install;
        folders.machine = root / "machine";
        ASSERT_TRUE(test_support::build_install_folder(folders));
        ASSERT_TRUE(test_support::add_lesson_student(folders));
        request("204");
    }

    void request(std::string_view code) { write(folders.install / "CTL" / "SECUEN.CIA", "KOLVA" + std::string(code) + "000"); }
    void english() { write(folders.machine / "lengua.tx", "2"); }

    void add_student(std::string_view name, std::string_view status)
    {
        test_support::append_record(folders.install / "ALUMNOS.DBF", [&](vok::dbf::Table& students) {
            for (auto const& [field, value] : { std::pair<const char*, std::string_view> { "NOM", name }, { "STATUS", status },
                     { "COL_LETRAS", "W+" }, { "COL_FONDO", "B" }, { "COL_RESAL", "GR+" } })
                students.set_text(field, value);
            for (auto const& [field, value] : { std::pair { "EDAD", 2.0 }, { "EV_INICIAL", 180.0 }, { "ULT_TIEMPO", 9.0 }, { "ULT_BLOQUE", 20.0 } })
                students.set_number(field, value);
        });
    }

    // Runs `program` with the operator `script` (none when empty); `file_size_limit` bytes at
    // most per file written, when given.
    Outcome run(const char* program, std::string_view script, std::optional<long> file_size_limit = std::nullopt) const
    {
        fs::path const script_file = root / "script.txt";
        write(script_file, script);
        std::vector<std::string> environment = test_support::folder_variables(folders, { "VOK_DESKTOP=headless", "VOK_HEADLESS_TIME=12:00:00" });
        // The transcript is a large file itself, which a size limit would cut.
        if (!file_size_limit)
            environment.push_back("VOK_TRANSCRIPT=" + (root / "transcript.txt").string());
        if (!script.empty())
            environment.push_back("VOK_OPERATOR=" + script_file.string());
        test_support::ProgramRun const ran = test_support::run_program({ { program }, environment, file_size_limit });
        return { ran.exit_code, ran.errors };
    }
    Outcome run_engine(std::string_view script = {}, std::optional<long> limit = std::nullopt) const { return run(VOK_ENGINE_PROGRAM, script, limit); }

    // Every table of both folders, byte for byte.
    std::map<fs::path, std::string> tables() const
    {
        std::map<fs::path, std::string> all;
        for (const fs::path& folder : { folders.install, folders.install / "len", folders.machine }) {
            for (const auto& entry : fs::directory_iterator(folder)) {
                if (entry.is_regular_file() && vok::to_upper(entry.path().extension().string()) == ".DBF")
                    all[entry.path()] = slurp(entry.path());
            }
        }
        return all;
    }

    // The tables that differ from `before`, by file name.
    std::vector<std::string> changed_since(const std::map<fs::path, std::string>& before) const
    {
        std::vector<std::string> changed;
        auto const after = tables();
        for (const auto& [file, bytes] : before) {
            auto const now = after.find(file);
            if (now == after.end() || now->second != bytes)
                changed.push_back(file.filename().string());
        }
        return changed;
    }

    int64_t log_records() const
    {
        auto log = test_support::open_table(folders.install / "BITACORA.DBF");
        return log ? log->record_count() : -1;
    }

    test_support::TemporaryFolder root { "vok-faults" };
    vok::Folders folders;
};


// ---- Tables missing, empty, a folder, of another format

TEST_F(Faults, EachTableMissingOrDamagedEndsTheEngineNamingItInTheChosenLanguage)
{
    struct Case {
        const char* table; // below the install folder, or "machine/..." below the machine folder
        const char* damage;
        const char* spanish;
        const char* english;
    };
    const Case cases[] = {
        { "COLORES1.DBF", "missing", "COLORES1.DBF, en la carpeta del curso: falta esta tabla", "COLORES1.DBF, in the course folder: this table is missing" },
        { "len/VOKIONES1.DBF", "missing", "len/VOKIONES1.DBF, en la carpeta del curso: falta esta tabla", nullptr },
        { "ALUMNOS.DBF", "missing", "ALUMNOS.DBF, en la carpeta del curso: falta esta tabla", nullptr },
        { "machine/FRAZAR.DBF", "missing", "FRAZAR.DBF, en la carpeta de este equipo: falta esta tabla", "FRAZAR.DBF, in this computer's folder: this table is missing" },
        { "CURSOS.DBF", "missing", "CURSOS.DBF, en la carpeta del curso: falta esta tabla", nullptr },
        { "BITACORA.DBF", "missing", "BITACORA.DBF, en la carpeta del curso: falta esta tabla", nullptr },
        { "len/AYUDAS1.DBF", "missing", "len/AYUDAS1.DBF, en la carpeta del curso: falta esta tabla", nullptr },
        { "COLORES1.DBF", "empty", "COLORES1.DBF, en la carpeta del curso: esta tabla está vacía", nullptr },
        { "len/VOKIONES1.DBF", "empty", "len/VOKIONES1.DBF, en la carpeta del curso: esta tabla está vacía", nullptr },
        { "len/VOKIONES2.DBF", "empty", nullptr, "len/VOKIONES2.DBF, in the course folder: this table is empty" },
        { "ALUMNOS.DBF", "empty", "ALUMNOS.DBF, en la carpeta del curso: esta tabla está vacía", nullptr },
        { "machine/FRAZAR.DBF", "empty", "FRAZAR.DBF, en la carpeta de este equipo: esta tabla está vacía", nullptr },
        { "CURSOS.DBF", "empty", "CURSOS.DBF, en la carpeta del curso: esta tabla está vacía", nullptr },
        { "BITACORA.DBF", "empty", "BITACORA.DBF, en la carpeta del curso: esta tabla está vacía", nullptr },
        { "len/AYUDAS1.DBF", "empty", "len/AYUDAS1.DBF, en la carpeta del curso: esta tabla está vacía", nullptr },
        { "ALUMNOS.DBF", "folder", "ALUMNOS.DBF, en la carpeta del curso: hay una carpeta en lugar de esta tabla", "ALUMNOS.DBF, in the course folder: there is a folder in place of this table" },
        { "BITACORA.DBF", "text", "BITACORA.DBF, en la carpeta del curso: este archivo no es una tabla del curso", "BITACORA.DBF, in the course folder: this file is not a table of the course" },
    };
    for (const Case& c : cases) {
        for (const char* expected : { c.spanish, c.english }) {
            if (!expected)
                continue;
            SCOPED_TRACE(std::string(c.table) + " " + c.damage + " " + expected);
            fs::remove_all(root / "kolvam");
            fs::remove_all(root / "machine");
            build(root / "kolvam");
            request("301");
            if (expected == c.english)
                english();
            std::string_view const name = c.table;
            fs::path const file = name.starts_with("machine/") ? folders.machine / name.substr(8) : folders.install / name;
            auto before = tables();
            before.erase(file);
            fs::remove(file);
            if (std::string_view(c.damage) == "empty")
                write(file, "");
            else if (std::string_view(c.damage) == "folder")
                fs::create_directory(file);
            else if (std::string_view(c.damage) == "text")
                write(file, "Esto no es una tabla.\r\nThis is not a table at all, only a few words of text.\r\n");

            Outcome const outcome = run_engine();
            EXPECT_EQ(outcome.exit_code, 1);
            EXPECT_THAT(outcome.boxes, HasSubstr(expected));
            EXPECT_THAT(outcome.boxes, Not(HasSubstr(root.path().string())));
            EXPECT_THAT(outcome.boxes, Not(HasSubstr("Table ")));
            EXPECT_THAT(changed_since(before), ::testing::IsEmpty());
        }
    }
}

TEST_F(Faults, TheLauncherEndsWithAFailureCodeOnAMissingOrEmptyTable)
{
    fs::copy_file(VOK_ENGINE_PROGRAM, folders.install / "vok");
    struct Case {
        const char* table;
        const char* expected;
    };
    const Case cases[] = {
        { "len/VOKIONES1.DBF", "len/VOKIONES1.DBF, en la carpeta del curso: falta esta tabla" },
        { "ALUMNOS.DBF", "ALUMNOS.DBF, en la carpeta del curso: esta tabla está vacía" },
        { "BITACORA.DBF", "BITACORA.DBF, en la carpeta del curso: falta esta tabla" },
        { "ayuda.DBF", "ayuda.DBF, en la carpeta del curso: esta tabla está vacía" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.table);
        fs::path const file = folders.install / c.table;
        std::string const kept = slurp(file);
        auto before = tables();
        before.erase(file);
        fs::remove(file);
        if (std::string_view(c.expected).find("vac") != std::string_view::npos)
            write(file, "");
        Outcome const outcome = run(VOK_LAUNCHER_PROGRAM, "click caption Ok\nanswer ok\n");
        EXPECT_EQ(outcome.exit_code, 1);
        EXPECT_THAT(outcome.boxes, HasSubstr(c.expected));
        EXPECT_THAT(outcome.boxes, Not(HasSubstr(root.path().string())));
        EXPECT_THAT(changed_since(before), ::testing::IsEmpty());
        write(file, kept);
    }
}

// ---- The translation file

TEST_F(Faults, AnEmptyOrForeignTranslationFileEndsBothProgramsWithABilingualMessage)
{
    fs::copy_file(VOK_ENGINE_PROGRAM, folders.install / "vok");
    for (std::string_view contents : { std::string_view {}, std::string_view { "Just some words, no texts.\r\n" } }) {
        write(folders.install / "len" / "traduc1.tx", contents);
        auto const before = tables();
        for (const char* program : { VOK_ENGINE_PROGRAM, VOK_LAUNCHER_PROGRAM }) {
            SCOPED_TRACE(std::string(program) + " '" + std::string(contents) + "'");
            Outcome const outcome = run(program, program == std::string_view(VOK_LAUNCHER_PROGRAM) ? "click caption Ok\nanswer ok\n" : "");
            EXPECT_EQ(outcome.exit_code, 1);
            EXPECT_THAT(outcome.boxes, HasSubstr("El archivo de textos del curso len/traduc1.tx falta, está vacío o no es un archivo de textos"));
            EXPECT_THAT(outcome.boxes, HasSubstr("The course's text file len/traduc1.tx is missing, empty or not a text file"));
        }
        EXPECT_THAT(changed_since(before), ::testing::IsEmpty());
    }
}

// ---- Practice texts that are not files

// A chosen practice text that is no text to read is refused at once, with the reason in the
// chosen language, never the system's English words.
TEST_F(Faults, ANamedPipeChosenAsPracticeTextIsRefusedAtOnce)
{
    request("311");
    fs::path const pipe = root / "pipe.txt";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0644), 0) << std::strerror(errno);
    fs::path const loop = root / "loop.txt";
    fs::create_symlink(loop, loop);
    fs::path const large = root / "large.txt";
    std::ofstream(large, std::ios::binary) << "Un texto.";
    fs::resize_file(large, 65 * 1024 * 1024); // sparse: nothing is written
    struct Case {
        fs::path chosen;
        const char* spanish;
        const char* english;
    } const cases[] = {
        { pipe, "no es un archivo normal", "it is not a plain file" },
        { "/dev/zero", "no es un archivo normal", "it is not a plain file" },
        { root.path(), "es una carpeta, no un archivo", "it is a folder, not a file" },
        { loop, "su camino da vueltas entre enlaces simbólicos", "its path goes round in a loop of symbolic links" },
        { large, "pasa de 64 MB, más de lo que el curso puede leer", "it is larger than 64 MB, more than the course can read" },
    };
    auto const before = tables();
    for (const Case& c : cases) {
        for (int language : { 1, 2 }) {
            SCOPED_TRACE(c.chosen.string() + " " + std::to_string(language));
            write(folders.machine / "lengua.tx", std::to_string(language));
            std::string const choose = language == 1 ? "Un archivo de texto..." : "A text file...";
            Outcome const outcome = run_engine("click caption " + choose + "\nfile " + c.chosen.string() + "\nanswer ok\n");
            EXPECT_EQ(outcome.exit_code, 0);
            EXPECT_THAT(outcome.boxes, HasSubstr(language == 1 ? "No se puede usar el archivo elegido" : "cannot be used"));
            EXPECT_THAT(outcome.boxes, HasSubstr(language == 1 ? c.spanish : c.english));
        }
    }
    EXPECT_THAT(changed_since(before), ::testing::IsEmpty());
}

// ---- A removed current student

TEST_F(Faults, TheEngineNeverTakesAClassmateInPlaceOfARemovedStudent)
{
    // ANA removed; BEA, the first active student, is who the engine used to log the lesson for.
    {
        auto students = test_support::open_table(folders.install / "ALUMNOS.DBF");
        ASSERT_TRUE(students);
        students->go_top();
        students->set_text("STATUS", "*");
    }
    add_student("BEA", " ");
    auto before = tables();
    before.erase(folders.install / "ALUMNOS.DBF"); // the chosen student's colours are stored
    // The lesson is not run: a student is chosen first, as the launcher does for an unknown name.
    Outcome const outcome = run_engine("choose BEA\nclick face 110\n");
    EXPECT_EQ(outcome.exit_code, 0) << outcome.boxes;
    EXPECT_THAT(slurp(root / "transcript.txt"), HasSubstr("\"Color de las letras\""));
    EXPECT_EQ(vok::trim_right(slurp(folders.machine / "UltAlumno.tx")), "BEA");
    EXPECT_EQ(log_records(), 0);
    EXPECT_THAT(changed_since(before), ::testing::IsEmpty());
}

TEST_F(Faults, ARemovedCurrentStudentSendsBothProgramsToRegistration)
{
    fs::copy_file(VOK_ENGINE_PROGRAM, folders.install / "vok");
    {
        auto students = test_support::open_table(folders.install / "ALUMNOS.DBF");
        ASSERT_TRUE(students);
        students->go_top();
        students->set_text("STATUS", "*");
    }
    add_student("BEA", " ");
    write(root / "registration.txt", "choose BEA\nclick face 110\n");
    // The launcher runs the registration at its start, then shows its main window, where the
    // student quits.
    Outcome const outcome = run(VOK_LAUNCHER_PROGRAM, "click caption Ok\nengine " + (root / "registration.txt").string() + "\nclick face 131\n");
    EXPECT_EQ(outcome.exit_code, 0) << outcome.boxes;
    EXPECT_THAT(slurp(folders.install / "CTL" / "SECUEN.CIA"), ::testing::StartsWith("KOLVA101"));
    std::string const engine_run = slurp(root / "transcript-1.txt");
    EXPECT_THAT(engine_run, HasSubstr("\"Color de las letras\""));
    EXPECT_EQ(vok::trim_right(slurp(folders.machine / "UltAlumno.tx")), "BEA");
    // The launcher's advice bar names the student the engine will work for.
    EXPECT_THAT(slurp(root / "transcript.txt"), HasSubstr("BEA"));
    EXPECT_EQ(log_records(), 0);
}

// ---- Limits of the disk

TEST_F(Faults, AFileSizeLimitFailsTheLogAppendWithItsMessageAndTheLessonGoesOn)
{
    // A log larger than the limit, so the next record cannot be added.
    for (int record = 0; record < 40; ++record) {
        test_support::append_record(folders.install / "BITACORA.DBF", [](vok::dbf::Table& log) {
            log.set_text("ALUMNO", "BEA");
            log.set_text("PARTE", "EJ2");
            log.set_number("PUNTAJE", 50);
        });
    }
    ASSERT_GT(fs::file_size(folders.install / "BITACORA.DBF"), 4000u);
    // Network mode leaves the lessons table, which is larger too, as it is.
    write(folders.install / "red.tx", "0");
    for (int language : { 1, 2 }) {
        SCOPED_TRACE(language);
        if (language == 2)
            english();
        std::string const log_before = slurp(folders.install / "BITACORA.DBF");
        Outcome const outcome = run_engine(drill_script(language, true), 4000);
        EXPECT_EQ(outcome.exit_code, 0) << outcome.boxes.substr(outcome.boxes.size() > 4000 ? outcome.boxes.size() - 4000 : 0);
        if (language == 1) {
            EXPECT_THAT(outcome.boxes, HasSubstr("No se pudo añadir el registro a la tabla:\r\nBITACORA.DBF, en la carpeta del curso: el archivo ha llegado al tamaño máximo que permite este equipo"));
        } else {
            EXPECT_THAT(outcome.boxes, HasSubstr("table:\r\nBITACORA.DBF, in the course folder: the file has reached the largest size this computer allows"));
        }
        EXPECT_EQ(log_records(), 40);
        // The log as it was, end mark included.
        EXPECT_EQ(slurp(folders.install / "BITACORA.DBF"), log_before);
    }
}

TEST_F(Faults, AFullDiskFailsTheLogAppendWithItsMessage)
{
    Mount const disk(root / "disk", "size=2m");
    if (!disk.mounted())
        GTEST_SKIP() << "cannot mount a small file system here (" << disk.error() << ")";
    fs::remove_all(root / "machine");
    build(root / "disk" / "kolvam");
    // Records of another student up to the end of the log's last page, so the next one needs
    // a new page of the disk; then the disk filled.
    int64_t records = 0;
    {
        auto log = test_support::open_table(folders.install / "BITACORA.DBF");
        ASSERT_TRUE(log);
        for (;;) {
            std::uintmax_t const size = fs::file_size(folders.install / "BITACORA.DBF");
            ASSERT_TRUE(log->append_blank().is_ok());
            log->set_text("ALUMNO", "BEA");
            ++records;
            std::uintmax_t const grown = fs::file_size(folders.install / "BITACORA.DBF");
            if (grown % 4096 + (grown - size) > 4096)
                break;
        }
    }
    // Fill what is left of the disk.
    {
        std::ofstream filler(root / "disk" / "filler", std::ios::binary);
        std::string const block(4096, 'x');
        while (filler.write(block.data(), static_cast<std::streamsize>(block.size())))
            ;
    }
    std::string const log_before = slurp(folders.install / "BITACORA.DBF");
    auto before = tables();
    before.erase(folders.install / "BITACORA.DBF");
    before.erase(folders.install / "ALUMNOS.DBF"); // the drill stores the student's pace
    Outcome const outcome = run_engine(drill_script(1, true));
    EXPECT_EQ(outcome.exit_code, 0) << outcome.boxes;
    EXPECT_THAT(outcome.boxes, HasSubstr("No se pudo añadir el registro a la tabla:\r\nBITACORA.DBF, en la carpeta del curso: el disco está lleno"));
    EXPECT_EQ(log_records(), records);
    EXPECT_EQ(slurp(folders.install / "BITACORA.DBF"), log_before);
    EXPECT_THAT(changed_since(before), ::testing::IsEmpty());
}

TEST_F(Faults, AReadOnlyInstallFolderInNetworkModeEndsBeforeTheLesson)
{
    Mount const disk(root / "disk", "size=8m");
    if (!disk.mounted())
        GTEST_SKIP() << "cannot mount a small file system here (" << disk.error() << ")";
    fs::remove_all(root / "machine");
    build(root / "disk" / "kolvam");
    write(folders.install / "red.tx", "0");
    if (!disk.make_read_only())
        GTEST_SKIP() << "cannot make the small file system read-only (" << std::strerror(errno) << ")";
    auto const before = tables();
    for (int language : { 1, 2 }) {
        SCOPED_TRACE(language);
        if (language == 2)
            english();
        Outcome const outcome = run_engine(drill_script(language, false));
        EXPECT_EQ(outcome.exit_code, 1) << outcome.boxes;
        std::string const folder = folders.install.string();
        if (language == 1) {
            EXPECT_THAT(outcome.boxes, HasSubstr("en la carpeta del curso no se puede escribir desde este equipo. La carpeta es " + folder + "\r\nPide a quien administra los equipos permiso de escritura"));
        } else {
            EXPECT_THAT(outcome.boxes, HasSubstr("this computer may not write in the course folder. The folder is " + folder + "\r\nAsk whoever looks after the computers for write access"));
        }
        // Said before the lesson: no screen of it came up.
        EXPECT_THAT(slurp(root / "transcript.txt"), Not(HasSubstr("face 108")));
    }
    // The launcher says it at its start, before its main window offers any work.
    Outcome const launcher = run(VOK_LAUNCHER_PROGRAM, "click caption Ok\nanswer ok\n");
    EXPECT_EQ(launcher.exit_code, 1) << launcher.boxes;
    EXPECT_THAT(launcher.boxes, HasSubstr("this computer may not write in the course folder. The folder is " + folders.install.string()));
    EXPECT_THAT(slurp(root / "transcript.txt"), Not(HasSubstr("face 131")));
    EXPECT_THAT(changed_since(before), ::testing::IsEmpty());

    // Single-user mode opens its tables for writing, which the folder refuses: the same message.
    ASSERT_TRUE(disk.make_read_only(false));
    fs::remove(folders.install / "red.tx");
    ASSERT_TRUE(disk.make_read_only());
    Outcome const single_user = run_engine(drill_script(2, false));
    EXPECT_EQ(single_user.exit_code, 1) << single_user.boxes;
    EXPECT_THAT(single_user.boxes, HasSubstr("this computer may not write in the course folder. The folder is " + folders.install.string()));
}


// Only the students table is read-only (a read-only bind mount of that file), its folder is
// not: the box names the table by its place, not the folder, in both modes and both languages.
TEST_F(Faults, AReadOnlyTableInAWritableFolderIsNamedByItsPlace)
{
    fs::path const table = folders.install / "ALUMNOS.DBF";
    if (::mount(table.c_str(), table.c_str(), nullptr, MS_BIND, nullptr) != 0)
        GTEST_SKIP() << "cannot bind-mount a file here (" << std::strerror(errno) << ")";
    struct Unmount {
        fs::path where;
        ~Unmount() { ::umount2(where.c_str(), MNT_DETACH); }
    } const unmount { table };
    if (::mount(nullptr, table.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) != 0)
        GTEST_SKIP() << "cannot make a bind mount read-only here (" << std::strerror(errno) << ")";
    auto const before = tables();
    for (bool network : { true, false }) {
        if (network)
            write(folders.install / "red.tx", "0");
        else
            fs::remove(folders.install / "red.tx");
        for (int language : { 1, 2 }) {
            SCOPED_TRACE(std::to_string(language) + (network ? " network" : " single user"));
            write(folders.machine / "lengua.tx", std::to_string(language));
            Outcome const outcome = run_engine(drill_script(language, false));
            EXPECT_EQ(outcome.exit_code, 1) << outcome.boxes;
            EXPECT_THAT(outcome.boxes, HasSubstr(language == 1 ? "esta tabla no se puede escribir desde este equipo:\r\nALUMNOS.DBF, en la carpeta del curso\r\n"
                                                               : "this table cannot be written from this computer:\r\nALUMNOS.DBF, in the course folder\r\n"));
            EXPECT_THAT(outcome.boxes, Not(HasSubstr(folders.install.string())));
        }
    }
    EXPECT_THAT(changed_since(before), ::testing::IsEmpty());
}

}
