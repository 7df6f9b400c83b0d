/*
 * Checks which subsystem the menu dispatcher starts for an action code, and what it stores
 * afterwards. Hooks replace the subsystems and append a line to calls; dispatch runs one code in a
 * new engine and returns those lines followed by the message boxes, so a test compares a single
 * list. The install folder lasts for the whole test, so a record changed by one dispatch is still
 * there for the next. The last test works without the fixture and opens the student table a second
 * time to probe its record lock.
 */
#include "install_folder.h"

#include <gtest/gtest.h>

namespace {

using namespace shell_test;

// Every hook notes its call; the practice-text chooser gives `chosen`.
class Dispatcher : public ::testing::Test {
protected:
    // The defaults describe the successful path: registration accepts, the chooser gives a path
    // and the dialog returns 3. Tests replace single hooks between dispatches.
    void SetUp() override
    {
        install.add_student({ .NOM = "ANA", .EDAD = 2 });
        hooks.LERAP = [this](engine::Engine& running, int record) {
            // The text path follows a space even when it is empty, which is why the expected lines
            // for plain lessons end in a blank.
            calls.push_back("LERAP " + std::to_string(record) + " " + running.state.cArc);
            EXPECT_EQ(running.state.cArc, running.state.UltTextoSel);
            return true;
        };
        hooks.choose_practice_text = [this](engine::Engine&) {
            calls.push_back("chooser");
            return chosen;
        };
        hooks.write_reflowed_copy = [this](engine::Engine&) { calls.push_back("reflow"); };
        hooks.ALTA_ALUX = [this](engine::Engine&) {
            calls.push_back("ALTA_ALUX");
            return true;
        };
        hooks.EV_INICIAL = [this](engine::Engine&) { calls.push_back("EV_INICIAL"); };
        hooks.RESULTADOS = [this](engine::Engine&, bool first) { calls.push_back(first ? "RESULTADOS true" : "RESULTADOS false"); };
        hooks.AYUDA = [this](engine::Engine&, int level) { calls.push_back("AYUDA " + std::to_string(level)); };
        hooks.PPARA = [this](engine::Engine& running, double preset) {
            calls.push_back("PPARA " + std::to_string(static_cast<int>(preset)));
            // The dispatcher must have the student table selected when the dialog starts.
            EXPECT_EQ(running.tables.selected(), engine::areas::students);
            return 3.0;
        };
    }

    // The student table has to be open before the current student is chosen and read, and all of
    // that comes before the dispatcher runs. Hooks are copied into the engine, so changes a test
    // makes take effect at its next dispatch.
    std::vector<std::string> dispatch(const std::string& code, bool level_b = false)
    {
        calls.clear();
        auto desktop = answering_desktop();
        vok::RealFileSystem files(install.folders);
        engine::Engine engine(*desktop, files);
        engine.hooks = hooks;
        engine.state.aTa.set(392, "Nivel B");
        engine.state.lNivelB = level_b;
        engine::open_table(engine, engine::areas::students, "\\kolvam\\ALUMNOS.DBF", engine::aliases::students, "ALUMNOS");
        engine::choose_current_student(engine);
        engine::ALUX_AW(engine);
        // Leaving by ProgramExit and returning normally both count as a finished action here;
        // another exception would fail the test.
        try {
            engine::MENUDISPATCHER(engine, engine::action_from_request("KOLVA" + code + "000"));
        } catch (const vok::ProgramExit&) {
        }
        // Whatever the action, the student table must be closed by the time the dispatcher is
        // done.
        EXPECT_EQ(engine.tables.area(engine::areas::students), nullptr) << code;
        // Boxes are added after the run, so they stand last in the list even if one was shown
        // before a hook was called.
        for (const auto& box : desktop->boxes())
            calls.push_back("box " + box);
        // Copied out because the engine is destroyed when this method returns.
        W2_EDAD_Y = engine.state.W2_EDAD_Y;
        return calls;
    }

    using Calls = std::vector<std::string>;
    InstallFolder install;
    engine::Hooks hooks;
    Calls calls;
    std::string chosen { "/home/ana/texto.txt" };
    double W2_EDAD_Y { 0 };
};

TEST_F(Dispatcher, EachActionReachesItsSubsystem)
{
    std::string const own = "\\kolvam\\len\\evapro1.tx";
    // An empty list means neither a hook nor a message box, which also covers codes without an
    // action such as 000 and the non-numeric ABC. Action 402 skips the chooser: it writes the
    // reflowed copy first and then reads the fixed path.
    const std::pair<const char*, Calls> cases[] = {
        { "201", { "LERAP 1 " } },
        { "205", { "LERAP 5 " } },
        { "311", { "chooser", "LERAP 7 /home/ana/texto.txt" } },
        { "321", { "chooser", "LERAP 9 /home/ana/texto.txt" } },
        { "322", { "chooser", "LERAP 10 /home/ana/texto.txt" } },
        { "331", { "chooser", "LERAP 12 /home/ana/texto.txt" } },
        { "332", { "chooser", "LERAP 13 /home/ana/texto.txt" } },
        { "401", { "RESULTADOS true" } },
        { "402", { "reflow", "LERAP 13 " + own } },
        { "601", { "AYUDA 1" } },
        { "301", {} }, { "302", {} }, { "303", {} }, { "206", {} }, { "000", {} }, { "ABC", {} },
    };
    for (const auto& [code, expected] : cases)
        EXPECT_EQ(dispatch(code), expected) << code;
}

TEST_F(Dispatcher, ChosenTextActions)
{
    // An empty path from the chooser stops the action before the lesson starts.
    chosen.clear();
    EXPECT_EQ(dispatch("311"), Calls { "chooser" });
    chosen = "/home/ana/texto.txt";
    // At level B the evaluations are refused before any choice; the practices are not.
    EXPECT_EQ(dispatch("322", true), Calls { "box Nivel B" });
    EXPECT_EQ(dispatch("332", true), Calls { "box Nivel B" });
    EXPECT_EQ(dispatch("321", true), (Calls { "chooser", "LERAP 9 /home/ana/texto.txt" }));
}

TEST_F(Dispatcher, RegistrationThenInitialEvaluation)
{
    EXPECT_EQ(dispatch("101"), (Calls { "ALTA_ALUX", "EV_INICIAL" }));
    // A student with an evaluation, or nobody chosen, gets none.
    hooks.ALTA_ALUX = [this](engine::Engine& running) {
        calls.push_back("ALTA_ALUX");
        // A value of 180 in the record, set during registration, is enough to suppress the
        // evaluation, so the dispatcher has to look at it after the hook returns.
        running.tables.alias("alumnos")->set_number("EV_INICIAL", 180);
        return true;
    };
    EXPECT_EQ(dispatch("101"), Calls { "ALTA_ALUX" });
    hooks.ALTA_ALUX = [this](engine::Engine& running) {
        calls.push_back("ALTA_ALUX");
        // Back to 0, since the earlier 180 would suppress the evaluation by itself; now only the
        // blank student name can be the cause.
        running.tables.alias("alumnos")->set_number("EV_INICIAL", 0);
        running.state.UltAlumno = " ";
        return true;
    };
    EXPECT_EQ(dispatch("101"), Calls { "ALTA_ALUX" });
    // A registration that accepted nobody (a refused name, a refused lock) gets none either.
    hooks.ALTA_ALUX = [this](engine::Engine& running) {
        calls.push_back("ALTA_ALUX");
        // With 0 stored and the name left alone, only the false result can keep the evaluation
        // from running.
        running.tables.alias("alumnos")->set_number("EV_INICIAL", 0);
        return false;
    };
    EXPECT_EQ(dispatch("101"), Calls { "ALTA_ALUX" });
}

TEST_F(Dispatcher, PresetChoiceIsStoredWithTheStudent)
{
    // The 2 is the age group ANA was added with; the 3 returned by the hook must reach both the
    // engine state and her record.
    EXPECT_EQ(dispatch("102"), Calls { "PPARA 2" });
    EXPECT_EQ(W2_EDAD_Y, 3);
    auto students = install.open("kolvam/ALUMNOS.DBF", vok::dbf::OpenMode::Exclusive);
    students->go_top();
    EXPECT_EQ(students->number("EDAD"), 3);
}

TEST_F(Dispatcher, ActionsWithoutTheirSubsystemDoNothing)
{
    // Clears the hooks set up for the fixture. Even 311 and 322 must then end without a box or an
    // exception.
    hooks = {};
    for (const char* code : { "101", "102", "201", "311", "322", "401", "402", "601" })
        EXPECT_EQ(dispatch(code), Calls {}) << code;
}

}

namespace {

using namespace shell_test;

// In network mode the student's record is free while the presets dialog runs (another machine
// may write it meanwhile), and is locked only to store the age group chosen.
TEST(PresetChoice, TheStudentsRecordIsLockedOnlyAfterTheDialog)
{
    InstallFolder install;
    install.add_student({ .NOM = "ANA", .EDAD = 2 });
    auto desktop = answering_desktop();
    vok::RealFileSystem files(install.folders);
    engine::Engine engine(*desktop, files);
    // Set before the tables are opened, because a second handle opens the same student file while
    // the engine still holds it.
    engine.state.lRed = true;
    engine::open_table(engine, engine::areas::students, "\\kolvam\\ALUMNOS.DBF", engine::aliases::students, "ALUMNOS");
    engine::open_table(engine, engine::areas::lessons, "\\kolvam\\len\\VOKIONES1.DBF", engine::aliases::lessons, "VOKIONES");
    engine::choose_current_student(engine);
    engine::ALUX_AW(engine);
    // Plays the other machine: its lock attempts show whether the engine holds the record at that
    // moment.
    auto other = install.open("kolvam/ALUMNOS.DBF", vok::dbf::OpenMode::Shared);
    bool free_during_dialog = false;
    engine.hooks.PPARA = [&](engine::Engine& running, double) {
        other->go_top();
        free_during_dialog = other->lock_record().is_ok();
        // Released before the dialog returns, otherwise the engine could not lock the record to
        // store the choice.
        other->unlock_all();
        // As the dialog's preset application does, the lessons table is left selected.
        running.tables.select(engine::areas::lessons);
        return 1.0;
    };
    // Called directly with the number, so the exit that dispatch swallows is asserted here.
    EXPECT_THROW(engine::MENUDISPATCHER(engine, 102), vok::ProgramExit);
    EXPECT_TRUE(free_during_dialog);
    EXPECT_TRUE(desktop->boxes().empty());
    // Goes to the record again before reading, to see the 1 that the engine stored through its own
    // handle although another table was left selected.
    other->go_top();
    EXPECT_EQ(other->number("EDAD"), 1);
    EXPECT_TRUE(other->lock_record().is_ok()); // released
}

}
