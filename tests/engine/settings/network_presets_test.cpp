// Two engines in network mode on one install folder, each a process of its own, for students
// of different presets: neither start changes the shared lessons table, and each lesson run
// takes its pace from its own student's preset, also after the other engine has started.

#include "engine/lesson/lesson.h"
#include "engine/shell/shell.h"
#include "platform/dbf/support.h"
#include "platform/dbf/table.h"
#include "support/install_folder.h"
#include "support/lesson_run.h"
#include "support/temporary_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

std::string read_bytes(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return { std::istreambuf_iterator<char>(in), {} };
}

using vok::dbf::testing::Signal;

class NetworkPresets : public ::testing::Test {
protected:
    void SetUp() override
    {
        shared = test_support::folders_below(root.path());
        ASSERT_TRUE(test_support::build_install_folder(shared));
        std::ofstream(shared.install / "red.tx", std::ios::binary) << "0";
        std::ofstream(shared.install / "CTL" / "SECUEN.CIA", std::ios::binary) << "KOLVA204000";
        add_student("ANA", 1);
        add_student("LUIS", 3);
    }

    void add_student(const std::string& NOM, double EDAD)
    {
        test_support::append_record(shared.install / "ALUMNOS.DBF", [&](vok::dbf::Table& table) {
            table.set_text("NOM", NOM);
            table.set_text("COL_LETRAS", "W+");
            table.set_text("COL_FONDO", "B");
            table.set_number("EDAD", EDAD);
            table.set_number("EV_INICIAL", 180);
            table.set_number("ULT_TIEMPO", 90);
            table.set_number("ULT_BLOQUE", 20);
        });
    }

    // The machine folder of one engine, naming its student.
    vok::Folders machine(const std::string& name, const std::string& student) const
    {
        vok::Folders folders = shared;
        folders.machine = root / name;
        fs::create_directories(folders.machine);
        fs::copy_file(shared.install / "FRAZAR.DBF", folders.machine / "FRAZAR.DBF");
        std::ofstream(folders.machine / "UltAlumno.tx", std::ios::binary) << student;
        return folders;
    }

    // Runs lesson 4 in a child process: `before_start` runs first, `before` when the lesson run is
    // about to begin; the row-block drill is a stand-in that writes the pace it was given to
    // "pace.txt".
    static pid_t run_lesson(
        const vok::Folders& folders, std::function<void()> before_start, std::function<void()> before)
    {
        pid_t const child = ::fork();
        if (child != 0)
            return child;
        before_start();
        engine::Hooks hooks = engine::subsystem_hooks();
        hooks.LERAP = [&folders, before](engine::Engine& running, int record) {
            before();
            engine::SectionRunners runners;
            runners.EJERCICIO = [&folders](engine::LessonRun& run, bool) {
                const engine::EngineState& state = run.state;
                std::ofstream(folders.machine / "pace.txt") << state.W1_BLOQUEY << " " << state.W1_LAPSOY
                                                            << " " << state.W1_EXPOSIY << " " << state.nPar7b;
                return 0.0;
            };
            return engine::LERAP(running, record, engine::section_steps(), runners);
        };
        vok::HeadlessDesktop desktop(test_support::lesson_run_options());
        std::string choices;
        desktop.set_operator(test_support::intro_operator(choices));
        int code = 1;
        try {
            code = engine::run(desktop, folders, hooks);
        } catch (...) {
        }
        ::_exit(code);
    }

    static int exit_code(pid_t child)
    {
        int status = 0;
        if (::waitpid(child, &status, 0) != child)
            return -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    test_support::TemporaryFolder root { "vok-network" };
    vok::Folders shared;
};

TEST_F(NetworkPresets, EachEngineRunsItsOwnStudentsPaceAndNeitherWritesTheLessonsTable)
{
    fs::path const lessons = shared.install / "len" / "VOKIONES1.DBF";
    std::string const before = read_bytes(lessons);
    vok::Folders const ana = machine("machine-a", "ANA");
    vok::Folders const luis = machine("machine-b", "LUIS");

    // ANA's engine starts first; her lesson run begins only once LUIS's engine has started.
    Signal ana_started;
    Signal luis_started;
    pid_t const first = run_lesson(
        ana, [] {},
        [&] {
            ana_started.raise();
            luis_started.wait();
        });
    pid_t const second = run_lesson(
        luis, [&] { ana_started.wait(); }, [&] { luis_started.raise(); });
    EXPECT_EQ(exit_code(second), 0);
    EXPECT_EQ(exit_code(first), 0);

    // Lesson 4 is of the page family: preset 1 gives width 30, period 10, exposure 3 and a page
    // period of 8; preset 3 gives 25, 15, 5 and 13.
    EXPECT_EQ(read_bytes(ana.machine / "pace.txt"), "30 10 3 8");
    EXPECT_EQ(read_bytes(luis.machine / "pace.txt"), "25 15 5 13");
    EXPECT_TRUE(read_bytes(lessons) == before) << "the shared lessons table was written";
    // Each machine's level file holds its own student's level (both presets are level B).
    EXPECT_EQ(read_bytes(ana.machine / "lNivelB.tx"), "1");
    EXPECT_EQ(read_bytes(luis.machine / "lNivelB.tx"), "1");
}

}
