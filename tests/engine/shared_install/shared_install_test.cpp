// Two machines sharing one install folder in network mode: two real engine processes run
// lesson 4's row-block drill at once, for two students, and log through the real log writer.

#include "engine/progress/progress.h"
#include "engine/shell/shell.h"
#include "platform/base/codepage.h"
#include "platform/base/files.h"
#include "platform/base/text.h"
#include "platform/dbf/table.h"
#include "platform/headless/headless.h"
#include "support/install_folder.h"
#include "support/lesson_run.h"
#include "support/program.h"
#include "support/shipped_texts.h"
#include "support/temporary_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <future>
#include <map>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

// A student who enters the drill section, starts the run, answers every digit with Enter
// (the shipped presets are level B), then finishes, goes on, and skips the next section's intro,
// which ends the lesson.
constexpr std::string_view drill_script = "digits 13\nkey 13\nkey 13\nclick face 106\nclick face 110\nclick face 109\n";

// What the engine wrote to standard error is its message boxes.
using Outcome = test_support::ProgramRun;

class SharedInstall : public ::testing::Test {
protected:
    void SetUp() override
    {
        vok::Folders const folders = test_support::folders_below(m_root.path());
        install = folders.install;
        ASSERT_TRUE(test_support::build_install_folder(folders));
        ASSERT_TRUE(test_support::add_lesson_student(folders));
        test_support::append_record(install / "ALUMNOS.DBF", [](vok::dbf::Table& students) {
            for (auto const& [field, value] : { std::pair { "NOM", "BEA" }, { "STATUS", " " }, { "COL_LETRAS", "W+" },
                     { "COL_FONDO", "B" }, { "COL_RESAL", "GR+" }, { "ULT_CURSO", "Curso completo" } })
                students.set_text(field, value);
            for (auto const& [field, value] : { std::pair { "EDAD", 2.0 }, { "EV_INICIAL", 180.0 },
                     { "ULT_TIEMPO", 9.0 }, { "ULT_BLOQUE", 20.0 } })
                students.set_number(field, value);
        });
        write(install / "red.tx", "0");
        write(install / "CTL" / "SECUEN.CIA", "KOLVA204000");
        // A machine folder each, named after its student.
        for (std::string const student : { "ANA", "BEA" }) {
            fs::path const machine = m_root.path() / ("machine-" + student);
            fs::create_directories(machine);
            fs::copy_file(install / "FRAZAR.DBF", machine / "FRAZAR.DBF");
            write(machine / "UltAlumno.tx", student);
            write(machine / "script.txt", std::string(drill_script));
        }
    }

    static void write(const fs::path& file, const std::string& contents) { std::ofstream(file, std::ios::binary) << contents; }

    // A machine folder of its own for a student, named `machine-<name>`.
    void add_machine(std::string_view name, std::string_view student) const
    {
        fs::path const folder = machine(name);
        fs::create_directories(folder);
        fs::copy_file(install / "FRAZAR.DBF", folder / "FRAZAR.DBF");
        write(folder / "UltAlumno.tx", std::string(student));
        write(folder / "script.txt", std::string(drill_script));
    }
    fs::path machine(std::string_view student) const { return m_root.path() / ("machine-" + std::string(student)); }

    // The engine of one machine, run to its end. The drill draws its targets from the time of
    // day, so every run starts at the same one: at noon no target falls on a block whose
    // answers the drill's own speed-up drops.
    Outcome run_engine(std::string_view student, std::string_view start_time = "12:00:00") const
    {
        fs::path const folder = machine(student);
        return test_support::run_program({ { VOK_ENGINE_PROGRAM, "101" },
            test_support::folder_variables({ .machine = folder, .install = install },
                { "VOK_HEADLESS_TIME=" + std::string(start_time), "VOK_DESKTOP=headless",
                    "VOK_OPERATOR=" + (folder / "script.txt").string() }) });
    }

    // Both engines at once.
    std::map<std::string, Outcome> run_both() const
    {
        auto ana = std::async(std::launch::async, [this] { return run_engine("ANA"); });
        auto bea = std::async(std::launch::async, [this] { return run_engine("BEA"); });
        return { { "ANA", ana.get() }, { "BEA", bea.get() } };
    }

    // The drill records of the log, by student.
    std::map<std::string, int> drill_records() const
    {
        std::map<std::string, int> records;
        std::unique_ptr<vok::dbf::Table> log = test_support::open_table(install / "BITACORA.DBF");
        if (!log)
            return records;
        for (log->go_top(); !log->at_end(); log->skip()) {
            EXPECT_EQ(vok::trim_right(log->text("PARTE")), "EJ2");
            EXPECT_GT(log->number("PUNTAJE"), 0);
            ++records[std::string(vok::trim_right(log->text("ALUMNO")))];
        }
        return records;
    }

    std::string results(std::string_view student) const
    {
        std::ifstream file(machine(student) / "resulta.tx", std::ios::binary);
        std::stringstream contents;
        contents << file.rdbuf();
        return contents.str();
    }

    double best_period(std::string_view student) const
    {
        std::unique_ptr<vok::dbf::Table> students = test_support::open_table(install / "ALUMNOS.DBF");
        for (students->go_top(); !students->at_end(); students->skip())
            if (vok::trim_right(students->text("NOM")) == student)
                return students->number("ULT_TIEMPO");
        return -1;
    }

    test_support::TemporaryFolder m_root { "vok-shared" };
    fs::path install;
};

TEST_F(SharedInstall, TwoMachinesLogTheSameDrillAtOnce)
{
    for (auto const& [student, outcome] : run_both()) {
        EXPECT_EQ(outcome.exit_code, 0) << student << ": " << outcome.errors;
        // The results line lands in the student's own machine folder only.
        std::string const other = student == "ANA" ? "BEA" : "ANA";
        EXPECT_NE(results(student).find(student), std::string::npos) << results(student);
        EXPECT_EQ(results(student).find(other), std::string::npos) << results(student);
        EXPECT_LT(best_period(student), 9) << student << " answered every target: a faster best pace";
    }
    EXPECT_EQ(drill_records(), (std::map<std::string, int> { { "ANA", 1 }, { "BEA", 1 } }));
}

TEST_F(SharedInstall, AHitDroppedByTheSpeedUpKeepsTheSlowerBestPace)
{
    // From this time of day a target is the first block after the fifth width change, whose
    // speed-up drops its answer: that width period misses one target, so the best one is the
    // period before, still at the preset pace.
    Outcome const outcome = run_engine("ANA", "12:00:02.72");
    EXPECT_EQ(outcome.exit_code, 0) << outcome.errors;
    EXPECT_EQ(best_period("ANA"), 9);
    EXPECT_EQ(drill_records(), (std::map<std::string, int> { { "ANA", 1 } }));
}

TEST_F(SharedInstall, AStudentRecordHeldElsewhereIsRefusedAfterItsTriesAndFreedLater)
{
    // Another program holds BEA's record for the whole of both runs.
    std::string refused;
    {
        std::unique_ptr<vok::dbf::Table> holder;
        ASSERT_TRUE(vok::dbf::Table::open(install / "ALUMNOS.DBF", vok::dbf::OpenMode::Shared, &holder).is_ok());
        ASSERT_TRUE(holder->lock_record(2).is_ok());
        // Without the lock the drill skips its results screen, after the engine's box and its own.
        write(machine("BEA") / "script.txt", "digits 13\nkey 13\nkey 13\nclick face 106\nanswer ok\nanswer ok\nclick face 109\n");
        std::map<std::string, Outcome> const outcomes = run_both();
        for (auto const& [student, outcome] : outcomes)
            EXPECT_EQ(outcome.exit_code, 0) << student << ": " << outcome.errors;
        // BEA's engine tried the record, was refused every time and said so; ANA's was not.
        vok::Translations const texts = test_support::shipped_texts(1);
        refused = vok::oem_to_utf8(texts[395]);
        EXPECT_NE(outcomes.at("BEA").errors.find(refused), std::string::npos) << outcomes.at("BEA").errors;
        EXPECT_EQ(outcomes.at("ANA").errors.find(refused), std::string::npos) << outcomes.at("ANA").errors;
    }
    // The log record does not need the student's record: both are stored; BEA's best pace is not.
    EXPECT_EQ(drill_records(), (std::map<std::string, int> { { "ANA", 1 }, { "BEA", 1 } }));
    EXPECT_LT(best_period("ANA"), 9);
    EXPECT_EQ(best_period("BEA"), 9);

    // Once the record is free again, BEA's next run stores it.
    write(machine("BEA") / "script.txt", std::string(drill_script));
    Outcome const again = run_engine("BEA");
    EXPECT_EQ(again.exit_code, 0) << again.errors;
    EXPECT_EQ(again.errors.find(refused), std::string::npos) << again.errors;
    EXPECT_LT(best_period("BEA"), 9);
    EXPECT_EQ(drill_records(), (std::map<std::string, int> { { "ANA", 1 }, { "BEA", 2 } }));
}

TEST_F(SharedInstall, ANameAnotherMachineStoresWhileItsColoursAreChosenIsThatStudent)
{
    write(install / "CTL" / "SECUEN.CIA", "KOLVA101000");
    // The second machine registers ZOE from start to end: the colour stage, the presets dialog,
    // and the initial evaluation, declined.
    add_machine("second", "ANA");
    write(machine("second") / "script.txt", "choose (alumno nuevo)\ntype zoe\nkey 13\nclick face 110\nclick face 110\nclick face 106\n");
    auto zoe_records = [this] {
        std::vector<std::string> records;
        std::unique_ptr<vok::dbf::Table> students;
        EXPECT_TRUE(vok::dbf::Table::open(install / "ALUMNOS.DBF", vok::dbf::OpenMode::Shared, &students).is_ok());
        for (students->go_top(); !students->at_end(); students->skip())
            if (vok::trim_right(students->text("NOM")) == "ZOE")
                records.push_back(students->text("COL_LETRAS") + students->text("COL_FONDO") + students->text("COL_RESAL")
                    + std::to_string(students->number("EDAD")) + std::to_string(students->number("ULT_TIEMPO")));
        return records;
    };

    // This machine types ZOE too and is held at the colour stage while the other one runs;
    // then it picks another letters colour and goes on.
    vok::HeadlessDesktop desktop(test_support::lesson_run_options());
    Outcome second;
    std::vector<std::string> stored_by_second;
    vok::ScriptOperator script;
    script.whenever(vok::steps::answer_box());
    script.then(vok::steps::choose("(alumno nuevo)")).then(vok::steps::type("zoe")).then(vok::steps::press(vok::key::enter));
    script.then([&](const vok::ScreenView&) -> std::optional<vok::Action> {
        second = run_engine("second");
        stored_by_second = zoe_records();
        return vok::Action::nothing();
    });
    script.then(vok::steps::click_face(4)).then(vok::steps::click_face(110)).then(vok::steps::click_face(110));
    script.then(vok::steps::click_face(106));
    desktop.set_operator([&script](const vok::ScreenView& view) { return script(view); });
    vok::RealFileSystem files({ .machine = machine("ANA"), .install = install });
    engine::Engine engine(desktop, files);
    engine.hooks = engine::subsystem_hooks();
    EXPECT_EQ(engine::run(engine), 0);
    ASSERT_TRUE(engine.state.lRed);

    EXPECT_EQ(second.exit_code, 0) << second.errors;
    EXPECT_EQ(second.errors, "");
    ASSERT_EQ(stored_by_second.size(), 1u);
    // One record of ZOE, as the other machine stored it: what was chosen here is dropped.
    EXPECT_EQ(zoe_records(), stored_by_second);
    vok::Translations const texts = test_support::shipped_texts(1);
    EXPECT_EQ(std::count(desktop.boxes().begin(), desktop.boxes().end(), texts[132]), 1) << desktop.transcript().utf8_text();
    // This machine goes on with the stored ZOE, as for a typed name already stored; declining
    // the initial evaluation asks the launcher to end.
    EXPECT_EQ(vok::trim_right(engine.state.UltAlumno), "ZOE");
    std::ifstream student_file(machine("ANA") / "UltAlumno.tx", std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(student_file), {}), "@ZOE" + std::string(17, ' '));
    EXPECT_EQ(engine.state.W2_COL_LEY + engine.state.W2_COL_FOY + engine.state.W2_COL_REY,
        stored_by_second.front().substr(0, 9));
}

TEST_F(SharedInstall, TheProgressRebuildCountsWhatAnotherEngineLoggedBetweenItsTwoCalls)
{
    // ANA did lesson 1's first drill before.
    test_support::append_record(install / "BITACORA.DBF", [](vok::dbf::Table& log) {
        log.set_text("ALUMNO", "ANA");
        log.set_text("LECCION", vok::utf8_to_oem("Lección 1"));
        log.set_text("PARTE", "EJ4");
        log.set_text("HORA_INI", "10:00:00");
        log.set_text("HORA_FIN", "10:05:00");
    });
    add_machine("ANA-2", "ANA");

    // This engine, in the test's process, starts lesson 4 for ANA on her machine; in place of
    // the lesson, ANA on a second machine and BEA on hers run the drill in engines of their
    // own, then this engine rebuilds the progress a second time.
    vok::HeadlessDesktop desktop(test_support::lesson_run_options());
    desktop.set_operator([](const vok::ScreenView& view) { return view.message_box ? vok::Action::answer() : vok::Action::nothing(); });
    vok::RealFileSystem files({ .machine = machine("ANA"), .install = install });
    engine::Engine engine(desktop, files);
    engine.hooks = engine::subsystem_hooks();
    std::array<std::array<int, 5>, 6> at_start {};
    std::array<std::array<int, 5>, 6> after {};
    std::string last_section;
    std::map<std::string, Outcome> others;
    engine.hooks.LERAP = [&](engine::Engine& running, int) {
        at_start = running.state.EJ;
        auto second = std::async(std::launch::async, [this] { return run_engine("ANA-2"); });
        auto bea = std::async(std::launch::async, [this] { return run_engine("BEA"); });
        others = { { "ANA-2", second.get() }, { "BEA", bea.get() } };
        engine::CHECA_ESTADO(running);
        after = running.state.EJ;
        last_section = vok::trim_right(running.state.ULT_EJ);
        return true;
    };
    EXPECT_EQ(engine::run(engine), 0);
    ASSERT_TRUE(engine.state.lRed);

    for (auto const& [name, outcome] : others)
        EXPECT_EQ(outcome.exit_code, 0) << name << ": " << outcome.errors;
    EXPECT_EQ(at_start[1][1], 1);
    EXPECT_EQ(at_start[4][1], 0);
    // The drill the other machine logged for ANA, once; lesson 1's still once; BEA's not.
    EXPECT_EQ(after[1][1], 1);
    EXPECT_EQ(after[4][1], 1);
    EXPECT_EQ(last_section, "EJ2");
}

}
