/*
 * Checks engine start-up at two levels. The StartupRules tests feed file contents straight to the
 * functions that work out language, action code, network mode and student name. The EngineRun
 * tests prepare an install folder, set hooks and call the whole of engine::run in the same
 * process. Start-up reads the control files, opens the tables, loads the buffers and dispatches
 * the action, and it closes the tables before it returns, so a test copies what it needs from
 * inside a hook. Failures show up as exit code 1 and a message box.
 */
#include "install_folder.h"

#include "engine/common/file_messages.h"
#include "engine/common/schemas.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

namespace {

using namespace shell_test;

TEST(StartupRules, LanguageChoice)
{
    // The first character decides: "21" gives 2, while " 2" gives 1. Anything that does not start
    // with "2", an empty file included, falls back to language 1.
    const std::pair<const char*, int> cases[] = {
        { "2", 2 }, { "2\r\n", 2 }, { "21", 2 }, { "1", 1 }, { "1\r\n", 1 }, { "", 1 }, { "x", 1 }, { " 2", 1 },
    };
    for (const auto& [contents, language] : cases)
        EXPECT_EQ(engine::language_from_choice(contents), language) << '"' << contents << '"';
}

TEST(StartupRules, ActionCodeAtCharactersSixToEight)
{
    // The first five characters are not compared with anything and what follows the eighth is
    // ignored, so "12345007xyz" gives 7. All three places must hold digits: " 20" and "-01" are
    // refused although a number parser would take them, and "KOLVA20" is one character short.
    const std::pair<const char*, std::optional<int>> cases[] = {
        { "KOLVA201000", 201 }, { "KOLVA601", 601 }, { "12345007xyz", 7 },
        { "KOLVA20", std::nullopt }, { "", std::nullopt }, { "KOLVA2X1000", std::nullopt },
        { "KOLVA 20000", std::nullopt }, { "KOLVA-01000", std::nullopt },
    };
    for (const auto& [contents, action] : cases)
        EXPECT_EQ(engine::action_from_request(contents), action) << '"' << contents << '"';
}

TEST(StartupRules, NetworkModeFileAndStudentFile)
{
    // The mere presence of the file turns network mode on, even when it is empty. The exception is
    // a file that says "1", with or without a line end; with a blank in front it no longer counts.
    EXPECT_FALSE(engine::network_mode_from(std::nullopt));
    EXPECT_FALSE(engine::network_mode_from("1"));
    EXPECT_FALSE(engine::network_mode_from("1\r\n"));
    EXPECT_TRUE(engine::network_mode_from(""));
    EXPECT_TRUE(engine::network_mode_from("0"));
    EXPECT_TRUE(engine::network_mode_from(" 1"));

    // Blanks and line ends at the end are dropped, and a line break inside the name becomes one
    // space, so "ANA\r\nMAR" gives "ANA MAR". A leading "@" is kept, because it marks an exit
    // request that must not be mistaken for a name.
    EXPECT_EQ(engine::normalised_student_name("ANA                 "), "ANA");
    EXPECT_EQ(engine::normalised_student_name("ANA\r\n"), "ANA");
    EXPECT_EQ(engine::normalised_student_name("ANA\r\nMAR"), "ANA MAR");
    EXPECT_EQ(engine::normalised_student_name("@ANA"), "@ANA");
    EXPECT_EQ(engine::normalised_student_name("   \r\n"), "");
    // A file written with other line ends still names its student.
    EXPECT_EQ(engine::normalised_student_name("ANA\n"), "ANA");
    EXPECT_EQ(engine::normalised_student_name("ANA\r"), "ANA");
    EXPECT_EQ(engine::normalised_student_name("ANA\nMAR\n"), "ANA MAR");
}

// One in-process engine run against the install folder; `observe` sees the engine at dispatch.
class EngineRun : public ::testing::Test {
protected:
    // Each call builds a new engine, so one test can run several start-ups on the same folder. The
    // engine is kept after the run so that its tables can be looked at. The desktop is not
    // renewed, and its boxes add up over the calls.
    int run()
    {
        files = std::make_unique<vok::RealFileSystem>(install.folders);
        engine = std::make_unique<engine::Engine>(*desktop, *files);
        // The hooks are copied here, so a test has to set them before it calls run().
        engine->hooks = hooks;
        return engine::run(*engine);
    }

    InstallFolder install;
    std::unique_ptr<vok::HeadlessDesktop> desktop = answering_desktop();
    std::unique_ptr<vok::RealFileSystem> files;
    std::unique_ptr<engine::Engine> engine;
    engine::Hooks hooks;
};

TEST_F(EngineRun, UnknownActionEndsWithEveryTableClosed)
{
    install.add_student({ .NOM = "ANA" });
    // Two numbers without an action, one code that is not a number and one request that is too
    // short. All four end quietly with exit code 0.
    for (const char* request : { "KOLVA301000", "KOLVA999000", "KOLVAxyz000", "KOL" }) {
        install.write("kolvam/CTL/SECUEN.CIA", request);
        EXPECT_EQ(run(), 0) << request;
        for (int area = 1; area <= 9; ++area)
            EXPECT_EQ(engine->tables.area(area), nullptr) << request << " area " << area;
        EXPECT_TRUE(desktop->boxes().empty());
    }
    // Nothing holds the files any more: another program gets them exclusively.
    EXPECT_TRUE(install.open("kolvam/ALUMNOS.DBF", vok::dbf::OpenMode::Exclusive));
    EXPECT_TRUE(install.open("machine/FRAZAR.DBF", vok::dbf::OpenMode::Exclusive));
}

TEST_F(EngineRun, StartUpStateAtDispatch)
{
    install.add_student({ .NOM = "ANA", .ULT_TIEMPO = 0 });
    install.write("machine/lengua.tx", "1");
    install.set_action("201");
    std::optional<engine::EngineState> seen;
    int selected = 0;
    // Action 201 arrives here with record 1. The state is copied because the engine goes on to
    // close its tables after the hook returns.
    hooks.LERAP = [&](engine::Engine& running, int record) {
        EXPECT_EQ(record, 1);
        seen = running.state;
        selected = running.tables.selected();
        return true;
    };
    ASSERT_EQ(run(), 0);
    ASSERT_TRUE(seen);
    EXPECT_EQ(seen->action, 201);
    EXPECT_EQ(seen->TAMAN, 1);
    EXPECT_FALSE(seen->lRed);
    EXPECT_EQ(seen->aTa[395], "Registro ocupado");
    EXPECT_EQ(vok::trim(seen->W2_NOMY), "ANA");
    EXPECT_EQ(seen->W2_COL_LEY, "W+ ");
    // A stored period of 0 is replaced by the first lesson's, and the period starts from it.
    EXPECT_EQ(seen->W2_ULT_TIY, 12);
    EXPECT_EQ(seen->W1_LAPSOY, 12);
    // The period is 12, the lesson's LAPSO, and TIEMPO is a tenth of it.
    EXPECT_DOUBLE_EQ(seen->TIEMPO, 1.2);
    EXPECT_EQ(seen->TIEMPO_EJ, 250);
    EXPECT_EQ(seen->nPar5a, 20);
    EXPECT_TRUE(seen->lNivelB);
    EXPECT_EQ(selected, engine::areas::lessons);
    // The run ends with the console reset.
    EXPECT_EQ(desktop->current_colour(), vok::HeadlessDesktop().current_colour());
}

// Both periods count, and the smaller one wins: here the lesson's 0 against the student's 8.
TEST_F(EngineRun, PeriodIsTheSmallerOfLessonAndStudent)
{
    install.add_student({ .NOM = "ANA", .ULT_TIEMPO = 8 });
    // Language 2 selects the second set of files. The install folder puts its one lesson in the
    // first set, so the lessons table is empty here.
    install.write("machine/lengua.tx", "2");
    install.set_action("205");
    std::optional<engine::EngineState> seen;
    hooks.LERAP = [&](engine::Engine& running, int) { seen = running.state; return true; };
    // English tables: an empty lessons table reads blank, so the period is 0.
    ASSERT_EQ(run(), 0);
    ASSERT_TRUE(seen);
    EXPECT_EQ(seen->nLenguaAct, 2);
    EXPECT_EQ(seen->aTa[395], "Record busy");
    // A stored period other than 0 is kept; the replacement by the lesson's value is for 0 alone.
    EXPECT_EQ(seen->W2_ULT_TIY, 8);
    EXPECT_EQ(seen->TIEMPO, 0);
}

TEST_F(EngineRun, CurrentStudentIsLookedUpByExactName)
{
    // ANABEL stands before ANA so that a search by the start of the name would stop at the wrong
    // record.
    install.add_student({ .NOM = "ANABEL" });
    install.add_student({ .NOM = "LUIS", .STATUS = "*" });
    install.add_student({ .NOM = "ANA" });
    install.add_student({ .NOM = "PEDRO" });
    install.add_log("ANABEL", "EJ4");
    install.add_log("ANA", "EJ5");
    // Stored with blanks after the name, and still expected among ANA's entries.
    install.add_log("ANA  ", "PR3");
    install.add_log("PEDRO", "EJ2");
    install.set_action("201");

    struct Case {
        std::optional<std::string> file;
        std::string student; // trimmed NOM of the current record
        std::string UltAlumno;
        std::vector<std::string> log;
    };
    const Case cases[] = {
        { "ANA", "ANA", "ANA", { "EJ5", "PR3" } },
        { "ANA                 ", "ANA", "ANA", { "EJ5", "PR3" } },
        { "PEDRO\r\n", "PEDRO", "PEDRO", { "EJ2" } },
        { "PEDRO\n", "PEDRO", "PEDRO", { "EJ2" } },
        // Nobody, a part of a name, an exit request or a removed student named: no current
        // student, never the first active one, so the lesson does not run (the registration
        // comes first, as in the launcher).
        { std::nullopt, "", "", {} },
        { "AN", "", "", {} },
        { "@ANA", "", "", {} },
        { "LUIS", "", "", {} },
    };
    for (const auto& c : cases) {
        std::error_code error;
        // add_student has already written this file for ANABEL, so it is removed first, or the
        // case without a file would find her.
        fs::remove(install.path("machine/UltAlumno.tx"), error);
        if (c.file)
            install.write("machine/UltAlumno.tx", *c.file);
        // Fresh for each case. They stay empty when LERAP is not reached, which is what the cases
        // without a student expect.
        std::string student;
        std::string UltAlumno;
        std::vector<std::string> log;
        bool registered = false;
        // Registration is offered when no current student was found, and UltAlumno is then a
        // single space. Returning false declines it, so the lesson is skipped, yet the run still
        // ends with 0.
        hooks.ALTA_ALUX = [&](engine::Engine& running) {
            registered = running.state.UltAlumno == " ";
            return false;
        };
        hooks.LERAP = [&](engine::Engine& running, int) {
            student = vok::trim(running.tables.alias("alumnos")->text("NOM"));
            UltAlumno = running.state.UltAlumno;
            // A plain walk from top to end: the entries of other students are left out by the
            // filter on the table, not by this loop.
            vok::dbf::Table* bitacora = running.tables.alias("bitacora");
            for (bitacora->go_top(); !bitacora->at_end(); bitacora->skip())
                log.push_back(std::string(vok::trim(bitacora->text("PARTE"))));
            return true;
        };
        ASSERT_EQ(run(), 0);
        std::string const label = c.file.value_or("(no file)");
        EXPECT_EQ(student, c.student) << label;
        EXPECT_EQ(UltAlumno, c.UltAlumno) << label;
        EXPECT_EQ(log, c.log) << label;
        // Registration must be asked for in exactly the cases that have no student.
        EXPECT_EQ(registered, c.student.empty()) << label;
    }
}

TEST_F(EngineRun, LogFilterFollowsTheCurrentStudent)
{
    install.add_student({ .NOM = "ANA" });
    install.add_log("ANA", "EJ4");
    install.add_log("LUIS", "EJ5");
    install.add_log("LUISA", "EJ6");
    // The "@" makes this name easy to find in the raw file, where it is then overwritten.
    install.add_log("LUIS@", "EV1");
    // Other writers pad names with NUL bytes: the third record's name is "LUIS" so padded.
    {
        // The bytes are changed in the file itself, which is possible here because add_log has
        // closed the table and no engine is running yet.
        fs::path const file = install.path("kolvam/BITACORA.DBF");
        std::ifstream in(file, std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        in.close();
        std::size_t const at = bytes.find("LUIS@");
        ASSERT_NE(at, std::string::npos);
        // Offset 4 is the "@" after the four letters of LUIS. The loop then clears the rest of the
        // field, up to but not including name_width, so the next field is not touched.
        bytes[at + 4] = '\0';
        for (std::size_t index = at + 5; index < at + vok::schemas::name_width; ++index)
            bytes[index] = '\0';
        std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
    }
    install.set_action("201");
    std::vector<std::string> log;
    hooks.LERAP = [&](engine::Engine& running, int) {
        // Start-up set the filter while ANA was current. The walk below must follow the new name,
        // so the filter has to look at UltAlumno as it goes and not keep a copy from the time the
        // table was opened.
        running.state.UltAlumno = "LUIS"; // as the registration screen does
        vok::dbf::Table* bitacora = running.tables.alias("bitacora");
        for (bitacora->go_top(); !bitacora->at_end(); bitacora->skip())
            log.push_back(std::string(vok::trim(bitacora->text("PARTE"))));
        return true;
    };
    ASSERT_EQ(run(), 0);
    // EJ4 is ANA's, and EJ6 belongs to LUISA, who merely begins with the same letters. EV1 is the
    // entry padded with NUL bytes.
    EXPECT_EQ(log, (std::vector<std::string> { "EJ5", "EV1" }));
}

TEST_F(EngineRun, NoStudentLeavesBlankBuffers)
{
    // Help is the action that needs no student.
    install.set_action("601");
    std::optional<engine::EngineState> seen;
    hooks.AYUDA = [&](engine::Engine& running, int) { seen = running.state; };
    ASSERT_EQ(run(), 0);
    ASSERT_TRUE(seen);
    // One space, not an empty string, is the engine's mark for no current student.
    EXPECT_EQ(seen->UltAlumno, " ");
    EXPECT_EQ(seen->W2_NOMY, std::string(20, ' '));
    EXPECT_EQ(seen->W2_EV_INIY, 0);
}

TEST_F(EngineRun, StartUpCallsItsHooksInOrder)
{
    // EDAD is 3 so that the value handed to PCARGA can be told from the default of 2.
    install.add_student({ .NOM = "ANA", .EDAD = 3 });
    install.set_action("201");
    std::vector<std::string> calls;
    // Hooks that are not set are passed over: other tests set LERAP alone and still run to the
    // end. This one sets all four to see their order.
    hooks.CARGAAYU = [&](engine::Engine& running) {
        calls.push_back("CARGAAYU");
        EXPECT_EQ(running.tables.alias("alumnos"), nullptr); // before the tables
    };
    hooks.PCARGA = [&](engine::Engine& running, double preset) {
        calls.push_back("PCARGA " + std::to_string(static_cast<int>(preset)));
        EXPECT_EQ(running.state.W1_LAPSOY, 12); // lesson buffer already loaded
        // PCARGA runs with the lessons table selected, so current() is that table.
        EXPECT_EQ(running.tables.current()->record_number(), 1); // lessons on record 1
    };
    hooks.CHECA_ESTADO = [&](engine::Engine&) { calls.push_back("CHECA_ESTADO"); return true; };
    hooks.LERAP = [&](engine::Engine&, int) { calls.push_back("LERAP"); return true; };
    ASSERT_EQ(run(), 0);
    EXPECT_EQ(calls, (std::vector<std::string> { "CARGAAYU", "PCARGA 3", "CHECA_ESTADO", "LERAP" }));
}

TEST_F(EngineRun, MissingTranslationFileIsFatal)
{
    // No lengua.tx is written, so language 1 is in force and this is the file that start-up asks
    // for.
    fs::remove(install.path("kolvam/len/traduc1.tx"));
    install.set_action("201");
    bool dispatched = false;
    // The assignment both notes the call and gives the hook its return value.
    hooks.LERAP = [&](engine::Engine&, int) { return dispatched = true; };
    EXPECT_EQ(run(), 1);
    // Said in both languages, since neither could be read.
    EXPECT_EQ(desktop->boxes(), std::vector<std::string> { vok::file_messages::translations_unusable(1) });
    EXPECT_TRUE(desktop->boxes()[0].starts_with("** ERROR 1 **\r\n"));
    // The run stops before dispatch, although the action itself is a valid one.
    EXPECT_FALSE(dispatched);
}

TEST_F(EngineRun, MissingTableNamesTheFile)
{
    for (const char* table : { "kolvam/len/AYUDAS1.DBF", "machine/FRAZAR.DBF" }) {
        // A folder of its own for each round, since the table removed in one round would still be
        // missing in the next. The locals below hide the fixture's members of the same names.
        InstallFolder fresh;
        fs::remove(fresh.path(table));
        auto files = vok::RealFileSystem(fresh.folders);
        auto desktop = answering_desktop();
        engine::Engine engine(*desktop, files);
        EXPECT_EQ(engine::run(engine), 1) << table;
        // ASSERT, because the next line reads the first box.
        ASSERT_EQ(desktop->boxes().size(), 1u) << table;
        EXPECT_NE(desktop->boxes()[0].find(fs::path(table).filename().string()), std::string::npos) << desktop->boxes()[0];
        // A start-up that fails partway must not leave the lessons table open.
        EXPECT_EQ(engine.tables.area(engine::areas::lessons), nullptr);
    }
}

TEST_F(EngineRun, TableInUseGivesTheFixedMessage)
{
    struct Case {
        const char* table;
        const char* message;
    };
    const Case cases[] = {
        { "kolvam/ALUMNOS.DBF", "** PROBLEMAS CON EL ARCHIVO DE ALUMNOS. REPORTAR AL SUPERVISOR. **" },
        { "machine/FRAZAR.DBF", "** PROBLEMAS CON EL ARCHIVO DE FRASES AL AZAR. REPORTAR AL SUPERVISOR. **" },
        { "kolvam/BITACORA.DBF", "** PROBLEMAS CON EL ARCHIVO DE BITACORA. REPORTAR AL SUPERVISOR. **" },
    };
    for (const auto& c : cases) {
        // Even a shared reader is in the way, because without red.tx the engine wants its tables
        // exclusively. The handle closes at the end of each round, so one table at a time is held.
        auto holder = install.open(c.table, vok::dbf::OpenMode::Shared);
        // A new desktop, so that the box from the round before is not counted again.
        desktop = answering_desktop();
        EXPECT_EQ(run(), 1) << c.table;
        EXPECT_EQ(desktop->boxes(), std::vector<std::string> { c.message });
    }
}

TEST_F(EngineRun, NetworkModeOpensShared)
{
    install.add_student({ .NOM = "ANA" });
    install.set_action("201");
    install.write("kolvam/red.tx", "0");
    // The same kind of reader that stops a single-user run. It stays open during the whole run,
    // which now has to succeed because "0" in red.tx makes the engine share its tables.
    auto holder = install.open("kolvam/ALUMNOS.DBF", vok::dbf::OpenMode::Shared);
    bool lRed = false;
    hooks.LERAP = [&](engine::Engine& running, int) {
        lRed = running.state.lRed;
        return true;
    };
    EXPECT_EQ(run(), 0);
    EXPECT_TRUE(lRed);
    EXPECT_TRUE(desktop->boxes().empty());
}

}
