// The registration screen as users see it: the real engine program on the FLTK desktop under
// Xvfb, one screenshot per language, the three colour buttons found by their discs.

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

// Where pixels of one colour lie on the screenshot.
struct Area {
    int left { 1 << 30 };
    int top { 1 << 30 };
    int right { -1 };
    int bottom { -1 };
    int pixels { 0 };
    int centre_x() const { return (left + right) / 2; }
    int centre_y() const { return (top + bottom) / 2; }
};

// Pixels of `colour` within columns `from` to `to`.
Area area_of(const Screenshot& shot, Pixel colour, int from = 0, int to = 1 << 30)
{
    Area area;
    for (int y = 0; y < shot.height(); ++y) {
        for (int x = std::max(from, 0); x < std::min(to + 1, shot.width()); ++x) {
            if (shot.at(x, y) != colour)
                continue;
            area.left = std::min(area.left, x);
            area.right = std::max(area.right, x);
            area.top = std::min(area.top, y);
            area.bottom = std::max(area.bottom, y);
            ++area.pixels;
        }
    }
    return area;
}

TEST(RegistrationGui, ColourButtonsShowTheStudentsColoursInBothLanguages)
{
    test_support::TemporaryFolder const root { "vok-registration-gui" };
    vok::Folders const folders = test_support::folders_below(root.path());
    ASSERT_TRUE(test_support::build_install_folder(folders));
    std::ofstream(folders.install / "CTL" / "SECUEN.CIA", std::ios::binary) << "KOLVA101000";
    test_support::append_record(folders.install / "ALUMNOS.DBF", [](vok::dbf::Table& table) {
        table.set_text("NOM", "ANA");
        table.set_text("STATUS", " ");
        table.set_number("EDAD", 2);
        table.set_number("EV_INICIAL", 180);
        table.set_text("COL_LETRAS", "B"); // a blue disc
        table.set_text("COL_FONDO", "R"); // a red one, beneath the letters' disc
        table.set_text("COL_RESAL", "GR+"); // a yellow one
    });

    Pixel const button { 0xC0, 0xC0, 0xC0 };
    for (int language : { 1, 2 }) {
        std::ofstream(folders.machine / "lengua.tx", std::ios::binary) << language;
        test_support::Program engine({ { VOK_ENGINE_PROGRAM }, test_support::folder_variables(folders) });
        auto const window = vok::testing::wait_for_window("Vok");
        ASSERT_TRUE(window) << "no engine window; " << engine.report();
        std::this_thread::sleep_for(std::chrono::seconds(2));
        Screenshot const shot = Screenshot::capture_drawn(language == 1 ? "registration_spanish" : "registration_english", *window);
        ASSERT_TRUE(shot.valid());

        // Letters above background above highlight, one under the other, each a disc of radius
        // 12 on its grey button. Only the letters' disc is pure blue; the highlight preview's
        // text is yellow too, so the others are looked for in the column of the first.
        Area const letters = area_of(shot, { 0, 0, 0xFF });
        Area const discs[] = { letters, area_of(shot, { 0xFF, 0, 0 }, letters.left - 4, letters.right + 4),
            area_of(shot, { 0xFF, 0xFF, 0 }, letters.left - 4, letters.right + 4) };
        for (const Area& disc : discs) {
            EXPECT_NEAR(disc.right - disc.left, 24, 2) << language << " " << shot.path();
            EXPECT_NEAR(disc.bottom - disc.top, 24, 2) << language << " " << shot.path();
            EXPECT_GT(disc.pixels, 350) << language;
            EXPECT_EQ(shot.at(disc.left - 6, disc.centre_y()), button) << language;
            EXPECT_EQ(shot.at(disc.centre_x(), disc.bottom + 6), button) << language;
        }
        // Each disc on its ring: white around the blue and the red, black around the yellow.
        Pixel const rings[] = { { 0xFF, 0xFF, 0xFF }, { 0xFF, 0xFF, 0xFF }, { 0, 0, 0 } };
        for (int role = 0; role < 3; ++role) {
            const Area& disc = discs[role];
            EXPECT_EQ(shot.at(disc.left - 2, disc.centre_y()), rings[role]) << language << " role " << role;
            EXPECT_EQ(shot.at(disc.centre_x(), disc.top - 2), rings[role]) << language << " role " << role;
        }
        EXPECT_NEAR(discs[0].centre_x(), discs[1].centre_x(), 1);
        EXPECT_NEAR(discs[1].centre_x(), discs[2].centre_x(), 1);
        EXPECT_NEAR(discs[1].centre_y() - discs[0].centre_y(), 60, 1);
        EXPECT_NEAR(discs[2].centre_y() - discs[1].centre_y(), 60, 1);
    }

    // The letters' default colour, pale grey, is the button's own: its disc shows by the black
    // ring around it, above the red background's disc.
    {
        auto table = test_support::open_table(folders.install / "ALUMNOS.DBF");
        table->go_to(1);
        table->set_text("COL_LETRAS", "W");
    }
    test_support::Program engine({ { VOK_ENGINE_PROGRAM }, test_support::folder_variables(folders) });
    auto const window = vok::testing::wait_for_window("Vok");
    ASSERT_TRUE(window) << "no engine window; " << engine.report();
    std::this_thread::sleep_for(std::chrono::seconds(2));
    Screenshot const shot = Screenshot::capture_drawn("registration_pale_letters", *window);
    ASSERT_TRUE(shot.valid());
    Area const background = area_of(shot, { 0xFF, 0, 0 });
    ASSERT_GT(background.pixels, 350) << shot.path();
    int const x = background.centre_x();
    int const y = background.centre_y() - 60;
    EXPECT_EQ(shot.at(x, y), button) << shot.path();
    for (int side : { -1, 1 }) {
        EXPECT_EQ(shot.at(x + side * 14, y), (Pixel { 0, 0, 0 })) << shot.path();
        EXPECT_EQ(shot.at(x, y + side * 14), (Pixel { 0, 0, 0 })) << shot.path();
        EXPECT_EQ(shot.at(x + side * 18, y), button) << shot.path();
    }
}

}
