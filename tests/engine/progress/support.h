/*
 * Runs engine code in gtest against real table files, while other files stay in memory. SetUp
 * creates the tables and stores one student. A test then writes its rows with the helper methods
 * and calls open_tables last, because each writer opens its table exclusively through a handle of
 * its own. From there the engine's work areas hold the tables, and engine.state carries the
 * language and the current student that the log filter compares against.
 */
#pragma once

// A small engine for the progress tests: the students, log and sections tables in a fresh
// folder, the data set's translation texts, files in memory and a headless desktop whose
// operator closes every message box.

#include "engine/common/schemas.h"
#include "engine/shell/engine_state.h"
#include "platform/base/codepage.h"
#include "platform/base/text.h"
#include "platform/dbf/table.h"
#include "platform/headless/headless.h"
#include "support/shipped_texts.h"
#include "support/temporary_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace engine::testing {

// OEM text from a UTF-8 literal.
inline std::string oem(std::string_view utf8) { return vok::utf8_to_oem(utf8); }

// The defaults describe a five-minute exercise, so a test need only name the student, lesson and
// section. The figures are independent: changing the times does not alter wpm or score.
struct LogRecord {
    std::string student;
    std::string lesson;
    std::string section;
    std::string start { "10:00:00" };
    std::string end { "10:05:00" };
    double wpm { 100 };
    double score { 80 };
    double lapso_fin { 10 };
};

class ProgressTest : public ::testing::Test {
protected:
    ProgressTest()
        : desktop(options())
        , engine(desktop, files)
    {
        // Screens other than message boxes get no input, so a test that must press a button
        // installs its own operator.
        desktop.set_operator([](const vok::ScreenView& view) {
            return view.message_box ? vok::Action::answer() : vok::Action::nothing();
        });
    }

    static vok::HeadlessOptions options()
    {
        vok::HeadlessOptions options;
        options.start_date = { 5, 3, 2024 };
        // The clock counts hundredths of a second, so 14:30:00 is (50400 + 1800) * 100 = 5220000.
        options.start_time = (14 * 3600 + 30 * 60) * 100;
        return options;
    }

    void SetUp() override
    {
        // A fatal failure in SetUp makes gtest skip the test body, so no test runs on a half-built
        // folder.
        ASSERT_FALSE(folder.path().empty());
        use_language(1);
        for (auto const& schema : { vok::schemas::ALUMNOS(), vok::schemas::BITACORA(), vok::schemas::AYUDAS(1) })
            ASSERT_TRUE(vok::dbf::create_table(path_of(schema.name), schema).is_ok());
        student("ANA");
    }

    void use_language(int language)
    {
        // The number and the texts must change together. The sections table stays the one created
        // for language 1.
        engine.state.nLenguaAct = language;
        engine.state.aTa = test_support::shipped_texts(language);
    }

    std::filesystem::path path_of(std::string_view table) const { return folder.path() / (std::string(table) + ".DBF"); }

    // Opens the tables as the start-up does, in single-user or network mode, with the log
    // filtered to the current student by exact name.
    void open_tables(bool network = false)
    {
        engine.state.lRed = network;
        auto const mode = network ? vok::dbf::OpenMode::Shared : vok::dbf::OpenMode::Exclusive;
        ASSERT_TRUE(engine.tables.use(areas::students, path_of("ALUMNOS"), aliases::students, mode).is_ok());
        ASSERT_TRUE(engine.tables.use(areas::sections, path_of("AYUDAS1"), aliases::sections, mode).is_ok());
        // The log is opened last because the filter below is set on current(), the area just used.
        ASSERT_TRUE(engine.tables.use(areas::log, path_of("BITACORA"), aliases::log, mode).is_ok());
        EngineState& state = engine.state;
        // The state is captured by reference, so a later change of UltAlumno changes which rows
        // pass without setting the filter again. Both sides are trimmed because table fields come
        // back padded.
        engine.tables.current()->set_filter([&state](const vok::dbf::Table& log) {
            return vok::equals_exact(vok::trim(log.text("ALUMNO")), vok::trim(state.UltAlumno));
        });
        engine.tables.area(areas::students)->go_top();
    }

    // Leaves exactly one row in the table, since zap drops the earlier ones: after student("EVA")
    // the "ANA" from SetUp is gone. The same name becomes the current student in the state.
    void student(std::string_view name, double period = 10, double width = 20)
    {
        engine.state.UltAlumno = name;
        engine.state.W2_NOMY = vok::pad_right(name, vok::schemas::name_width);
        std::unique_ptr<vok::dbf::Table> table;
        ASSERT_TRUE(vok::dbf::Table::open(path_of("ALUMNOS"), vok::dbf::OpenMode::Exclusive, &table).is_ok());
        ASSERT_TRUE(table->zap().is_ok());
        ASSERT_TRUE(table->append_blank().is_ok());
        ASSERT_TRUE(table->set_text("NOM", name).is_ok());
        ASSERT_TRUE(table->set_number("ULT_TIEMPO", period).is_ok());
        ASSERT_TRUE(table->set_number("ULT_BLOQUE", width).is_ok());
    }

    // Records written before the tables are opened (to a log at `path`, when given).
    void add_log(std::initializer_list<LogRecord> records) { add_log(std::vector<LogRecord>(records), path_of("BITACORA")); }
    // Rows are appended in the order given, so repeated calls add up. Strings are stored as
    // passed, so accented text should go through oem() first.
    void add_log(const std::vector<LogRecord>& records, const std::filesystem::path& path)
    {
        std::unique_ptr<vok::dbf::Table> table;
        ASSERT_TRUE(vok::dbf::Table::open(path, vok::dbf::OpenMode::Exclusive, &table).is_ok());
        for (LogRecord const& record : records) {
            ASSERT_TRUE(table->append_blank().is_ok());
            ASSERT_TRUE(table->set_text("ALUMNO", record.student).is_ok());
            ASSERT_TRUE(table->set_text("LECCION", record.lesson).is_ok());
            ASSERT_TRUE(table->set_text("PARTE", record.section).is_ok());
            ASSERT_TRUE(table->set_text("HORA_INI", record.start).is_ok());
            ASSERT_TRUE(table->set_text("HORA_FIN", record.end).is_ok());
            ASSERT_TRUE(table->set_number("PPM", record.wpm).is_ok());
            ASSERT_TRUE(table->set_number("PUNTAJE", record.score).is_ok());
            ASSERT_TRUE(table->set_number("LAPSO_FIN", record.lapso_fin).is_ok());
        }
    }

    void add_sections(std::initializer_list<std::pair<std::string, std::string>> rows)
    {
        std::unique_ptr<vok::dbf::Table> table;
        ASSERT_TRUE(vok::dbf::Table::open(path_of("AYUDAS1"), vok::dbf::OpenMode::Exclusive, &table).is_ok());
        for (auto const& [lesson, section] : rows) {
            ASSERT_TRUE(table->append_blank().is_ok());
            ASSERT_TRUE(table->set_text("LECCION", lesson).is_ok());
            ASSERT_TRUE(table->set_text("SECCION", section).is_ok());
        }
    }

    // Valid only after open_tables, as the area's pointer is dereferenced unchecked.
    vok::dbf::Table& log() { return *engine.tables.area(areas::log); }
    const std::vector<std::string>& boxes() const { return desktop.boxes(); }
    std::string results()
    {
        std::string contents;
        // Comes from the in-memory file system, not from the temporary folder.
        files.read_file("c:\\resulta.tx", &contents);
        return contents;
    }
    std::string text(int index) const { return engine.state.aTa[index]; }

    // Members are destroyed in reverse order, so the engine goes before the folder that holds its
    // tables. The engine is built from desktop and files, which therefore have to precede it.
    test_support::TemporaryFolder folder { "vok-progress" };
    vok::HeadlessDesktop desktop;
    vok::MemoryFileSystem files;
    Engine engine;
};

}
