// The results window as users see it: the real engine program on the FLTK desktop under Xvfb,
// one screenshot per language at the desktop size of the run. The list's title row stands in
// its face over its columns, and each row shows whole, the student's name at its end.

#include "engine/students/results_support.h"
#include "platform/dbf/table.h"
#include "platform/fltk/gui_harness.h"
#include "support/install_folder.h"
#include "support/lesson_run.h"
#include "support/program.h"
#include "support/temporary_folder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <thread>

namespace {

using vok::testing::Pixel;
using vok::testing::Screenshot;

constexpr Pixel pale_grey { 0xC0, 0xC0, 0xC0 };

// Letters as the type draws them, smoothed at their edges: black ones on white, dark blue
// ones on pale grey.
bool dark(Pixel pixel) { return pixel.red + pixel.green + pixel.blue < 3 * 0x50; }
bool bluish(Pixel pixel) { return pixel.blue > pixel.red + 40 && pixel.blue > pixel.green + 40; }

// The columns of a band of rows holding pixels that `wanted` picks: the leftmost and the rightmost.
template<typename Wanted>
std::pair<int, int> columns_with(const Screenshot& shot, int left, int right, int top, int bottom, Wanted wanted)
{
    std::pair<int, int> found { 1 << 30, -1 };
    for (int y = top; y <= bottom; ++y) {
        for (int x = left; x <= right; ++x) {
            if (!wanted(shot.at(x, y)))
                continue;
            found.first = std::min(found.first, x);
            found.second = std::max(found.second, x);
        }
    }
    return found;
}

TEST(ResultsGui, TitlesStandOverTheirColumnsAndRowsShowWhole)
{
    auto const screen = vok::testing::expected_screen();
    ASSERT_TRUE(screen) << "run under xvfb-run with VOK_TEST_SCREEN set";
    std::string const size = std::to_string(screen->width) + "x" + std::to_string(screen->height);
    int const screen_class = vok::screen_class(*screen);
    int const q = screen_class == 1 ? 0 : screen_class == 2 ? 80 : 192;
    // At 640x480 the screen stands on the bottom bar.
    int const qq = screen_class == 1 ? 34 : screen_class == 2 ? 83 : 167;

    test_support::TemporaryFolder const root { "vok-results-gui" };
    vok::Folders const folders = test_support::folders_below(root.path());
    ASSERT_TRUE(test_support::build_install_folder(folders));
    std::ofstream(folders.install / "CTL" / "SECUEN.CIA", std::ios::binary) << "KOLVA401000";
    // A name of the full twenty columns: the last of them is the one to lose first.
    std::string const name = "MARIA GUADALUPE ROSX";
    test_support::append_record(folders.install / "ALUMNOS.DBF", [&](vok::dbf::Table& table) {
        table.set_text("NOM", name);
        table.set_text("STATUS", " ");
        table.set_number("EDAD", 2);
        table.set_number("EV_INICIAL", 180);
    });
    std::ofstream(folders.machine / "UltAlumno.tx", std::ios::binary) << name;
    // More rows than the list shows, so its scroll bar stands beside them.
    std::vector<students_test::Result> results { { "Eval. inicial", " ", 180, 90, { 28, 2, 2024 }, "09:00:00", name } };
    for (int day = 1; day <= 30; ++day)
        results.push_back({ "Lección 1", "Visual centro", 1200, 50, { day, 3, 2024 }, "11:00:00", name });
    std::ofstream(folders.machine / "resulta.tx", std::ios::binary) << students_test::results_file(results);

    for (int language : { 1, 2 }) {
        SCOPED_TRACE(language);
        std::ofstream(folders.machine / "lengua.tx", std::ios::binary) << language;
        test_support::Program engine({ { VOK_ENGINE_PROGRAM }, test_support::folder_variables(folders) });
        auto const window = vok::testing::wait_for_window("Vok");
        ASSERT_TRUE(window) << "no engine window; " << engine.report();
        std::this_thread::sleep_for(std::chrono::seconds(2));
        Screenshot const shot = Screenshot::capture_drawn("results-" + std::string(language == 1 ? "spanish-" : "english-") + size, *window);
        ASSERT_TRUE(shot.valid());

        // The list, from the window's lower-left corner: (q + 8, qq + 68), 616 x 296.
        int const left = window->x + q + 8;
        int const right = left + 616 - 1;
        int const top = window->y + window->height - (qq + 68 + 296);
        int const scroll_bar = 16;
        // The title strip: pale grey, with dark blue titles from the first column on.
        EXPECT_EQ(shot.at(left + 4, top + 3), pale_grey) << shot.path();
        auto const titles = columns_with(shot, left + 2, right - 2, top + 2, top + 14, bluish);
        ASSERT_GE(titles.second, 0) << "no titles " << shot.path();
        // The first row below it: its text begins where the first title does, and ends before
        // the scroll bar, so nothing of the name is cut.
        auto const row = columns_with(shot, left + 2, right - scroll_bar - 1, top + 18, top + 28, dark);
        ASSERT_GE(row.second, 0) << "no row " << shot.path();
        EXPECT_NEAR(row.first, titles.first, 1) << shot.path();
        EXPECT_LT(row.second, right - scroll_bar - 3) << "the row runs into the scroll bar " << shot.path();
        // The name's last letter stands beyond the last title ("Alumno", "Student") begins.
        EXPECT_GT(row.second, titles.second - 20) << shot.path();
    }
}

}
