// The real launcher and engine programs on an X server: the main window with its toolbar and
// logo, a toolbar button that starts the engine's window, and the launcher drawn again after it.

#include "gui_harness.h"
#include "support/install_folder.h"
#include "support/lesson_run.h"
#include "support/program.h"
#include "support/temporary_folder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>
#include <thread>

namespace {

namespace fs = std::filesystem;
using vok::testing::Pixel;
using vok::testing::Screenshot;

void click(int x, int y)
{
    vok::testing::run_command({ "xdotool", "mousemove", std::to_string(x), std::to_string(y), "click", "1" });
}

bool near(Pixel pixel, Pixel colour, int tolerance = 24)
{
    return std::abs(pixel.red - colour.red) <= tolerance && std::abs(pixel.green - colour.green) <= tolerance
        && std::abs(pixel.blue - colour.blue) <= tolerance;
}

// How many pixels of a row segment are near `colour`.
int count_near(const Screenshot& shot, int y, int from_x, int to_x, Pixel colour, int tolerance = 24)
{
    int count = 0;
    for (int x = from_x; x < to_x; ++x)
        count += near(shot.at(x, y), colour, tolerance) ? 1 : 0;
    return count;
}

constexpr Pixel black { 0, 0, 0 };
constexpr Pixel white { 255, 255, 255 };
constexpr Pixel dark_grey { 0x80, 0x80, 0x80 };
constexpr Pixel pale_grey { 0xC0, 0xC0, 0xC0 };
// FLTK's own ground of menus.
constexpr Pixel menu_grey { 0xC0, 0xC0, 0xC0 };
constexpr Pixel yellow { 0xFF, 0xFF, 0x00 };

// In the launcher window (top-left based): the menu bar strip, then the drawing area.
constexpr int area_top = 24;

// The toolbar's ground in the gap between the results and the quit button, and the logo's
// white lettering on its black ground.
void expect_main_window(const Screenshot& shot, const vok::testing::ShownWindow& launcher, const std::string& when)
{
    SCOPED_TRACE(when);
    ASSERT_TRUE(shot.valid());
    int const toolbar_y = launcher.y + area_top + 4 + 24;
    EXPECT_EQ(count_near(shot, toolbar_y, launcher.x + 452, launcher.x + 536, dark_grey), 84);
    int const logo_y = launcher.y + area_top + (393 - 128 - 149) + 75;
    EXPECT_GT(count_near(shot, logo_y, launcher.x + 51, launcher.x + 577, white), 60);
    EXPECT_GT(count_near(shot, logo_y, launcher.x + 51, launcher.x + 577, black), 200);
    // The students face (two people on a light ground) stands at the toolbar's left end.
    EXPECT_FALSE(near(shot.at(launcher.x + 7 + 4, toolbar_y), dark_grey));
}

TEST(GuiLauncher, ToolbarStartsTheEngineWindowAndTheLauncherIsDrawnAgainAfterIt)
{
    auto const screen = vok::testing::expected_screen();
    ASSERT_TRUE(screen.has_value()) << "run under xvfb-run with VOK_TEST_SCREEN set";
    std::string const name = std::to_string(screen->width) + "x" + std::to_string(screen->height);
    test_support::TemporaryFolder root("vok-launcher-gui");
    vok::Folders const folders = test_support::folders_below(root.path());
    ASSERT_TRUE(test_support::build_shipped_data(folders.install));
    fs::copy_file(VOK_ENGINE_PROGRAM, folders.install / "vok");
    fs::create_directories(folders.machine);
    ASSERT_TRUE(test_support::add_lesson_student(folders));
    test_support::Program launcher_program({ { VOK_LAUNCHER_PROGRAM }, test_support::folder_variables(folders) });

    auto const first = vok::testing::wait_for_window("Kolvam");
    ASSERT_TRUE(first) << "no launcher window; " << launcher_program.report();
    EXPECT_EQ(first->width, 638);
    EXPECT_EQ(first->height, 417);

    // The language chooser: its pale grey panel over the logo; Ok takes the language offered.
    Screenshot const chooser = Screenshot::capture("launcher-language-" + name);
    int const chooser_panel = first->y + 417 - 141 + 5;
    EXPECT_GT(count_near(chooser, chooser_panel, first->x + 266, first->x + 374, pale_grey), 90);
    click(first->x + 282 + 40, first->y + 417 - 51 - 10);
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    auto const launcher = vok::testing::find_window("Kolvam");
    ASSERT_TRUE(launcher);
    // At 640x480 the asked place would put the title bar off the screen, and without a window
    // manager the toolkit keeps it on; the window then stays where that put it.
    if (screen->height > 480) {
        EXPECT_EQ(launcher->x, (screen->width - 640) / 2 + 2);
        EXPECT_EQ(launcher->y, screen->height - ((screen->height - 520) / 2 + 82) - 417);
    }
    int const panel_top = launcher->y + 417 - 141;
    Screenshot const main_window = Screenshot::capture("launcher-" + name);
    expect_main_window(main_window, *launcher, "at the start");
    EXPECT_LT(count_near(main_window, panel_top + 5, launcher->x + 266, launcher->x + 374, pale_grey), 10)
        << "the chooser is gone";
    // The menu bar across the top, its titles in dark letters.
    EXPECT_GT(count_near(main_window, launcher->y + 3, launcher->x, launcher->x + 638, menu_grey), 500);
    EXPECT_GT(count_near(main_window, launcher->y + 12, launcher->x, launcher->x + 300, black, 80), 20);

    // The first menu drops down below the bar; Escape closes it.
    click(launcher->x + 20, launcher->y + 12);
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    Screenshot const menu = Screenshot::capture("launcher-menu-" + name);
    // Between the students and the first lesson button the toolbar's ground shows, or the menu.
    int const gap_x = launcher->x + 52;
    int const gap_y = launcher->y + area_top + 12;
    EXPECT_TRUE(near(main_window.at(gap_x, gap_y), dark_grey));
    EXPECT_TRUE(near(menu.at(gap_x, gap_y), menu_grey));
    EXPECT_GT(count_near(menu, gap_y, launcher->x + 10, launcher->x + 110, menu_grey), 40);
    vok::testing::run_command({ "xdotool", "key", "Escape" });
    std::this_thread::sleep_for(std::chrono::milliseconds(300));

    // The centre practice button opens its pop-up menu at its lower-left corner, over the black
    // ground below the toolbar.
    int const below_toolbar = launcher->y + area_top + 7 + 42 + 10;
    EXPECT_EQ(count_near(main_window, below_toolbar, launcher->x + 280, launcher->x + 330, black), 50);
    click(launcher->x + 273 + 21, launcher->y + area_top + 7 + 21);
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    Screenshot const popup = Screenshot::capture("launcher-popup-" + name);
    EXPECT_GT(count_near(popup, below_toolbar, launcher->x + 280, launcher->x + 330, menu_grey), 25);
    vok::testing::run_command({ "xdotool", "key", "Escape" });
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    expect_main_window(Screenshot::capture("launcher-popup-closed-" + name), *launcher, "after the pop-up");

    // Resting on the students button brings its tip, yellow, right of and below the pointer
    // (its lower edge 30 pixels below it); moving onto the bare ground takes it away.
    // The tip holds one language only, so it is shorter than the two side by side were.
    int const pointer_x = launcher->x + 7 + 10;
    int const pointer_y = launcher->y + area_top + 7 + 10;
    vok::testing::run_command({ "xdotool", "mousemove", std::to_string(pointer_x), std::to_string(pointer_y) });
    std::this_thread::sleep_for(std::chrono::milliseconds(1800));
    Screenshot const tip = Screenshot::capture("launcher-tip-" + name);
    ASSERT_TRUE(tip.valid());
    EXPECT_GT(count_near(tip, pointer_y + 30 - 8, pointer_x + 6, pointer_x + 6 + 300, yellow), 50) << launcher->x << "," << launcher->y << " " << pointer_x << "," << pointer_y;
    EXPECT_EQ(count_near(tip, pointer_y + 30 - 8, pointer_x - 40, pointer_x + 5, yellow), 0);
    EXPECT_TRUE(near(tip.at(pointer_x + 6 + 20, pointer_y + 30), black)) << "the outline";
    // A menu opened under a tip takes it away at once: resting on the menu bar's first title
    // brings the main window's tip, a click there opens the menu. The tip stays away after the
    // menu closed, until the pointer moves and rests again.
    int const menu_x = launcher->x + 20;
    int const menu_y = launcher->y + 12;
    int const tip_row = menu_y + 30 - 8;
    vok::testing::run_command({ "xdotool", "mousemove", std::to_string(menu_x), std::to_string(menu_y) });
    std::this_thread::sleep_for(std::chrono::milliseconds(1800));
    EXPECT_GT(count_near(Screenshot::capture("launcher-tip-bar-" + name), tip_row, menu_x + 6, menu_x + 6 + 300, yellow), 30);
    vok::testing::run_command({ "xdotool", "click", "1" });
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    Screenshot const menu_over_tip = Screenshot::capture("launcher-tip-menu-" + name);
    EXPECT_TRUE(near(menu_over_tip.at(gap_x, gap_y), menu_grey)) << "the menu is open";
    EXPECT_EQ(count_near(menu_over_tip, tip_row, menu_x + 6, menu_x + 6 + 300, yellow), 0);
    vok::testing::run_command({ "xdotool", "key", "Escape" });
    std::this_thread::sleep_for(std::chrono::milliseconds(1800));
    EXPECT_EQ(count_near(Screenshot::capture("launcher-tip-menu-closed-" + name), tip_row, menu_x + 6, menu_x + 6 + 300, yellow), 0);

    // Likewise the centre practice button's pop-up menu.
    int const centre_x = launcher->x + 273 + 21;
    int const centre_y = launcher->y + area_top + 7 + 21;
    vok::testing::run_command({ "xdotool", "mousemove", std::to_string(centre_x), std::to_string(centre_y) });
    std::this_thread::sleep_for(std::chrono::milliseconds(1800));
    EXPECT_GT(count_near(Screenshot::capture("launcher-tip-centre-" + name), centre_y + 30 - 8, centre_x + 6, centre_x + 6 + 300, yellow), 30);
    vok::testing::run_command({ "xdotool", "click", "1" });
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    Screenshot const popup_over_tip = Screenshot::capture("launcher-tip-popup-" + name);
    EXPECT_GT(count_near(popup_over_tip, below_toolbar, launcher->x + 280, launcher->x + 330, menu_grey), 25) << "the pop-up is open";
    EXPECT_EQ(count_near(popup_over_tip, centre_y + 30 - 8, centre_x + 6, centre_x + 6 + 300, yellow), 0);
    vok::testing::run_command({ "xdotool", "key", "Escape" });
    std::this_thread::sleep_for(std::chrono::milliseconds(300));

    vok::testing::run_command({ "xdotool", "mousemove", std::to_string(launcher->x + 20), std::to_string(launcher->y + launcher->height - 60) });
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    Screenshot const gone = Screenshot::capture("launcher-tip-gone-" + name);
    EXPECT_EQ(count_near(gone, pointer_y + 30 - 8, pointer_x + 6, pointer_x + 6 + 300, yellow), 0);

    // Lesson 1's button, the one open to a new student: the engine's window comes up over the
    // launcher with the lesson's first section intro.
    click(launcher->x + 56 + 21, launcher->y + area_top + 7 + 21);
    auto const engine = vok::testing::wait_for_window("Vok");
    ASSERT_TRUE(engine) << "no engine window; " << launcher_program.report();
    Screenshot const running = Screenshot::capture_drawn("launcher-engine-" + name, *engine);
    // Low in the toolbar's gap: at 640x480 the panel's frame runs along its middle.
    EXPECT_LT(
        count_near(running, launcher->y + area_top + 42, launcher->x + 452, launcher->x + 536, dark_grey),
        84);
    EXPECT_GT(
        count_near(running, engine->y + engine->height / 2, engine->x, engine->x + engine->width, white),
        100);

    // Skip every section; the engine ends and the launcher shows again.
    int const layout_offset = screen->width == 640 ? 0 : screen->width == 800 ? 80 : 192;
    for (int tries = 0; tries < 20 && vok::testing::find_window("Vok"); ++tries) {
        click(engine->x + layout_offset + 528 + 42, engine->y + engine->height - 25);
        std::this_thread::sleep_for(std::chrono::milliseconds(700));
    }
    ASSERT_FALSE(vok::testing::wait_for_window("Vok", false)) << "the engine did not end";
    // The refresh after the run changes controls; the window stays where it stood.
    auto const after = vok::testing::find_window("Kolvam");
    ASSERT_TRUE(after);
    EXPECT_EQ(after->x, launcher->x);
    EXPECT_EQ(after->y, launcher->y);
    expect_main_window(Screenshot::capture("launcher-after-" + name), *launcher, "after the engine run");

    // The quit button ends the launcher.
    click(launcher->x + 540 + 21, launcher->y + area_top + 7 + 21);
    ASSERT_TRUE(launcher_program.ends_within(30)) << "the launcher did not end; " << launcher_program.report();
    EXPECT_EQ(launcher_program.exit_code(), 0) << launcher_program.report();
}

}
