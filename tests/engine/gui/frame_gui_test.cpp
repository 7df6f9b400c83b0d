// Lesson 4's row-block drill in the engine's real window: what the student sees once the drill
// is over and the lesson frame's fresh bottom bar lies under its status line and student box.

#include "gui_harness.h"
#include "support/install_folder.h"
#include "support/lesson_run.h"
#include "support/temporary_folder.h"

#include <gtest/gtest.h>

#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <thread>

extern char** environ;

namespace {

namespace fs = std::filesystem;
using vok::testing::Pixel;
using vok::testing::Screenshot;

// What a command printed, without its last line break.
std::string output_of(const std::string& command)
{
    std::string output;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[256];
        while (std::fgets(buffer, sizeof buffer, pipe))
            output += buffer;
        pclose(pipe);
    }
    while (!output.empty() && (output.back() == '\n' || output.back() == '\r'))
        output.pop_back();
    return output;
}

void pause_for(double seconds) { std::this_thread::sleep_for(std::chrono::duration<double>(seconds)); }

// The engine started with the two folders; its exit status waited for at the end.
class Engine {
public:
    explicit Engine(const vok::Folders& folders)
    {
        std::vector<std::string> environment { "VOK_INSTALL_DIR=" + folders.install.string(),
            "VOK_MACHINE_DIR=" + folders.machine.string() };
        for (char** variable = environ; *variable; ++variable) {
            std::string_view const text = *variable;
            if (!text.starts_with("VOK_INSTALL_DIR=") && !text.starts_with("VOK_MACHINE_DIR=") && !text.starts_with("VOK_DESKTOP="))
                environment.emplace_back(text);
        }
        std::vector<char*> pointers;
        for (std::string& variable : environment)
            pointers.push_back(variable.data());
        pointers.push_back(nullptr);
        std::string program = VOK_ENGINE_PROGRAM;
        std::string argument = "101";
        char* arguments[] = { program.data(), argument.data(), nullptr };
        if (posix_spawn(&m_pid, program.c_str(), nullptr, nullptr, arguments, pointers.data()) != 0)
            m_pid = 0;
    }
    ~Engine()
    {
        if (m_pid > 0 && !ended())
            kill(m_pid, SIGKILL);
        if (m_pid > 0)
            waitpid(m_pid, nullptr, 0);
    }
    bool started() const { return m_pid > 0; }
    // Whether it ended within `seconds`; its exit code in `code`.
    bool ends_within(double seconds, int* code)
    {
        for (int step = 0; step < seconds * 10; ++step) {
            int status = 0;
            if (waitpid(m_pid, &status, WNOHANG) == m_pid) {
                *code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
                m_pid = 0;
                return true;
            }
            pause_for(0.1);
        }
        return false;
    }

private:
    bool ended() { return waitpid(m_pid, nullptr, WNOHANG) == m_pid; }
    pid_t m_pid { 0 };
};

struct Area {
    int white { 0 };
    int dark { 0 };
    int total { 0 };
};

// Pixels of a screen rectangle: the boxes' white ground and dark text.
Area area_of(const Screenshot& shot, int left, int top, int width, int height)
{
    Area area;
    for (int y = top; y < top + height; ++y) {
        for (int x = left; x < left + width; ++x) {
            Pixel const pixel = shot.at(x, y);
            ++area.total;
            if (pixel.red > 220 && pixel.green > 220 && pixel.blue > 220)
                ++area.white;
            if (pixel.red < 90 && pixel.green < 90 && pixel.blue < 90)
                ++area.dark;
        }
    }
    return area;
}

TEST(EngineWindow, AfterADrillsFinishTheStatusLineAndTheStudentBoxShow)
{
    ASSERT_TRUE(vok::testing::expected_screen()) << "run under xvfb-run with VOK_TEST_SCREEN set";
    test_support::TemporaryFolder root("vok-gui");
    vok::Folders const folders = test_support::folders_below(root.path());
    ASSERT_TRUE(test_support::build_install_folder(folders));
    ASSERT_TRUE(test_support::add_lesson_student(folders));
    std::ofstream(folders.install / "CTL" / "SECUEN.CIA", std::ios::binary) << "KOLVA204000";

    Engine engine(folders);
    ASSERT_TRUE(engine.started());
    std::string const window = output_of("timeout 60 xdotool search --sync --class kolvam | head -1");
    ASSERT_FALSE(window.empty()) << "the engine window did not show";
    auto key = [&](const char* name, double then_wait) {
        vok::testing::run_command({ "xdotool", "key", "--window", window, name });
        pause_for(then_wait);
    };
    // Intro (Enter), start panel (Enter), a short run stopped with Esc, then Finish: the drill
    // lays its bar and status line, and the lesson says the part was left unfinished.
    pause_for(2);
    key("Return", 1.5);
    key("Return", 2.5);
    key("Escape", 2);
    key("t", 2);
    Screenshot const shot = Screenshot::capture("engine_after_finish_640x480");
    ASSERT_TRUE(shot.valid());

    // The window's top-left corner on the screen and its height (at 640x480 the whole screen),
    // and the controls' places in it (from the window's lower-left corner: the status text at
    // 106, 52, 430 x 20; the student box at 236, 7, 168 x 35).
    std::istringstream geometry(output_of("xdotool getwindowgeometry --shell " + window + " | grep -E '^(X|Y|HEIGHT)=' | cut -d= -f2"));
    int left = 0;
    int top = 0;
    int height = 0;
    geometry >> left >> top >> height;
    EXPECT_EQ(height, 480);
    Area const status = area_of(shot, left + 106, top + height - 52 - 20, 430, 20);
    Area const student = area_of(shot, left + 236, top + height - 7 - 35, 168, 35);
    for (auto const& [name, area] : { std::pair { "status line", status }, { "student box", student } }) {
        EXPECT_GT(area.white, area.total / 2) << name << " hidden; see " << shot.path();
        EXPECT_GT(area.dark, 20) << name << " shows no text; see " << shot.path();
    }

    key("Return", 0.5);
    int code = -1;
    EXPECT_TRUE(engine.ends_within(30, &code));
    EXPECT_EQ(code, 0);
}

}
