// Lesson 4's row-block drill in the engine's real window: what the student sees once the drill
// is over and the lesson frame's fresh bottom bar lies under its status line and student box.

#include "gui_harness.h"
#include "support/install_folder.h"
#include "support/lesson_run.h"
#include "support/program.h"
#include "support/temporary_folder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <thread>

namespace {

namespace fs = std::filesystem;
using vok::testing::Pixel;
using vok::testing::Screenshot;

void pause_for(double seconds) { std::this_thread::sleep_for(std::chrono::duration<double>(seconds)); }

// The engine's window once it exists; nothing when the engine ends first or a minute passes.
std::string engine_window(test_support::Program& engine)
{
    for (int step = 0; step < 300 && !engine.ends_within(0.2); ++step) {
        std::string const found = test_support::run_program({ { "xdotool", "search", "--class", "kolvam" } }).output;
        if (!found.empty())
            return found.substr(0, found.find('\n'));
    }
    return {};
}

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

    test_support::Program engine({ { VOK_ENGINE_PROGRAM, "101" }, test_support::folder_variables(folders) });
    ASSERT_TRUE(engine.started()) << engine.report();
    std::string const window = engine_window(engine);
    ASSERT_FALSE(window.empty()) << "the engine window did not show; " << engine.report();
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
    auto const shown = vok::testing::window_geometry(window);
    ASSERT_TRUE(shown) << engine.report();
    EXPECT_EQ(shown->height, 480);
    int const bottom = shown->y + shown->height;
    Area const status = area_of(shot, shown->x + 106, bottom - 52 - 20, 430, 20);
    Area const student = area_of(shot, shown->x + 236, bottom - 7 - 35, 168, 35);
    for (auto const& [name, area] : { std::pair { "status line", status }, { "student box", student } }) {
        EXPECT_GT(area.white, area.total / 2) << name << " hidden; see " << shot.path();
        EXPECT_GT(area.dark, 20) << name << " shows no text; see " << shot.path();
    }

    key("Return", 0.5);
    EXPECT_TRUE(engine.ends_within(60)) << engine.report();
    EXPECT_EQ(engine.exit_code(), 0) << engine.report();
}

}
