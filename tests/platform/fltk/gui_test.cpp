#include "platform/fltk/fltk_headers.h"

#include "gui_harness.h"
#include "platform/fltk/fltk_desktop.h"
#include "resources/pictures.h"

#include <gtest/gtest.h>

namespace vok {
namespace {

using testing::Pixel;
using testing::Screenshot;

constexpr Pixel console_blue { 0, 0, 0xAA };
constexpr Pixel console_red { 0xAA, 0, 0 };
constexpr Pixel console_white { 0xFF, 0xFF, 0xFF };
constexpr Pixel console_yellow { 0xFF, 0xFF, 0x55 };
constexpr Pixel face_ground { 236, 236, 232 };

class Gui : public ::testing::Test {
protected:
    void SetUp() override
    {
        const Status status = open_fltk_desktop(m_clock, &m_desktop);
        ASSERT_TRUE(status.is_ok()) << status.message();
        m_screen = testing::expected_screen();
        ASSERT_TRUE(m_screen.has_value()) << "run under xvfb-run with VOK_TEST_SCREEN set";
    }

    Desktop& desktop() { return *m_desktop; }
    std::string screen_name() const { return std::to_string(m_screen->width) + "x" + std::to_string(m_screen->height); }

    // Where a control's lower-left rectangle lands on the screen (top-left pixel).
    // The top-left corner of the shown window on the screen.
    static Point window_corner()
    {
        Fl_Window* window = Fl::first_window();
        return window ? Point { window->x(), window->y() } : Point {};
    }

    Point on_screen(ControlId control, int dx = 0, int dy = 0)
    {
        const Rect rect = desktop().window_rect_top_left(control);
        return { window_corner().x + rect.x + dx, window_corner().y + rect.y + dy };
    }

    Point cell_on_screen(int row, int column, int dx = 0, int dy = 0)
    {
        const Size cell = desktop().console().cell_size();
        return { window_corner().x + column * cell.width + dx, window_corner().y + row * cell.height + dy };
    }

    bool cell_shows(const Screenshot& shot, int row, int column, Pixel colour)
    {
        const Size cell = desktop().console().cell_size();
        for (int dy = 0; dy < cell.height; ++dy) {
            for (int dx = 0; dx < cell.width; ++dx) {
                const Point point = cell_on_screen(row, column, dx, dy);
                // Glyphs are smoothed: a pixel near the colour counts.
                const Pixel pixel = shot.at(point.x, point.y);
                if (std::abs(pixel.red - colour.red) < 48 && std::abs(pixel.green - colour.green) < 48
                    && std::abs(pixel.blue - colour.blue) < 48)
                    return true;
            }
        }
        return false;
    }

    // Waits (1/100 s at a time, up to 5 s) until `done`, dispatching every event.
    template<typename Done>
    bool wait_until(Done done, std::vector<Event>* seen = nullptr)
    {
        for (int step = 0; step < 500 && !done(); ++step) {
            const Event event = desktop().wait(1);
            if (event.code == events::none)
                continue;
            if (seen)
                seen->push_back(event);
            desktop().dispatch(event);
        }
        return done();
    }

    // The test screen: console text in two colour pairs, two face buttons and the levels panel.
    void build_test_screen()
    {
        desktop().open_console_window("Kolvam");
        desktop().set_colour("W+/B");
        desktop().clear();
        desktop().hide_cursor();
        desktop().write(2, 5, "Kolvam W+/B");
        desktop().set_colour("GR+/R");
        desktop().write(4, 5, "GR+/R M\xA0s r\xA0pido");
        desktop().set_colour("W+/B");
        desktop().frame(6, 4, 9, 30);
        ControlProps stop;
        stop.face = 102;
        m_stop = desktop().create(ControlKind::FaceButton, no_control, { 422, 11, 84, 26 }, stop);
        ControlProps next;
        next.face = 210;
        m_next = desktop().create(ControlKind::FaceButton, no_control, { 528, 11, 84, 26 }, next);
        ControlProps panel;
        panel.face = 194;
        desktop().create(ControlKind::Picture, no_control, { 172, 45, 293, 355 }, panel);
        testing::settle(desktop());
    }

    SystemClock m_clock;
    std::unique_ptr<Desktop> m_desktop;
    std::optional<Size> m_screen;
    ControlId m_stop { no_control };
    ControlId m_next { no_control };
};

TEST_F(Gui, ScreenClassAndWindowSize)
{
    EXPECT_EQ(desktop().desktop_size(), *m_screen);
    const int expected_class = screen_name() == "640x480" ? 1 : screen_name() == "800x600" ? 2 : 3;
    EXPECT_EQ(desktop().screen_class(), expected_class);

    const ControlId window = desktop().open_console_window("Kolvam");
    testing::settle(desktop(), 10);
    struct Expected {
        int rows;
        int columns;
        Size cell;
    };
    const Expected table[] = { { 27, 79, { 8, 16 } }, { 29, 72, { 11, 20 } }, { 38, 73, { 14, 20 } } };
    const Expected& expected = table[expected_class - 1];
    EXPECT_EQ(desktop().console().rows(), expected.rows);
    EXPECT_EQ(desktop().console().columns(), expected.columns);
    EXPECT_EQ(desktop().console().cell_size(), expected.cell);

    Fl_Window* shown = Fl::first_window();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->w(), expected.columns * expected.cell.width);
    EXPECT_EQ(shown->h(), expected.rows * expected.cell.height);
    EXPECT_EQ(shown->x(), (m_screen->width - shown->w()) / 2);
    // Centred, but FLTK keeps room for a title bar above a window that nearly fills the screen.
    EXPECT_EQ(shown->y(), std::max((m_screen->height - shown->h()) / 2, 20));
    EXPECT_STREQ(shown->xclass(), "kolvam");
    EXPECT_EQ(desktop().rect(window).width, shown->w());
}

TEST_F(Gui, TestScreenShowsCellColoursAndFaces)
{
    build_test_screen();
    const Screenshot shot = Screenshot::capture("screen_" + screen_name());
    ASSERT_TRUE(shot.valid()) << shot.path();
    EXPECT_EQ(shot.width(), m_screen->width);

    // A cell's ground at its top-left pixel, its text somewhere inside.
    const Point blue_cell = cell_on_screen(2, 66);
    EXPECT_EQ(shot.at(blue_cell.x, blue_cell.y), console_blue);
    const Point red_cell = cell_on_screen(4, 6);
    EXPECT_EQ(shot.at(red_cell.x, red_cell.y), console_red);
    EXPECT_TRUE(cell_shows(shot, 2, 5, console_white)) << "K of Kolvam in W+";
    EXPECT_TRUE(cell_shows(shot, 4, 5, console_yellow)) << "G of GR+/R in GR+";
    EXPECT_FALSE(cell_shows(shot, 2, 66, console_white)) << "an empty cell shows no text";
    EXPECT_TRUE(cell_shows(shot, 6, 10, console_white)) << "the frame's top line";

    // The Stop face stands where its lower-left coordinates put it, the console around it.
    const Point face = on_screen(m_stop, 3, 3);
    EXPECT_EQ(shot.at(face.x, face.y), face_ground);
    const Point beside = on_screen(m_stop, -3, 3);
    EXPECT_EQ(shot.at(beside.x, beside.y), console_blue);
    EXPECT_EQ(on_screen(m_stop).y, window_corner().y + Fl::first_window()->h() - 11 - 26);
}

TEST_F(Gui, ClickAndKeysReachTheirCallbacks)
{
    build_test_screen();
    int activations = 0;
    std::vector<int> keys;
    desktop().on_activate(m_stop, [&] { ++activations; });
    desktop().on_key(m_stop, [&](int code) { keys.push_back(code); });
    int other_activations = 0;
    desktop().on_activate(m_next, [&] { ++other_activations; });

    const Point middle = on_screen(m_stop, 42, 13);
    testing::start_command({ "xdotool", "mousemove", std::to_string(middle.x), std::to_string(middle.y), "click", "1" });
    ASSERT_TRUE(wait_until([&] { return activations > 0; })) << "no activation";
    EXPECT_EQ(activations, 1);
    EXPECT_EQ(other_activations, 0);
    EXPECT_EQ(desktop().focused(), m_stop);

    // The focused button's key handler gets each key once, with its code.
    testing::start_command({ "xdotool", "key", "t" });
    ASSERT_TRUE(wait_until([&] { return !keys.empty(); })) << "no key";
    testing::settle(desktop(), 20);
    EXPECT_EQ(keys, std::vector<int> { 't' });

    // With the window focused the wait itself gets the code; Esc is a key, not a close.
    desktop().set_focus(no_control);
    std::vector<Event> seen;
    testing::start_command({ "xdotool", "key", "Escape", "Return" });
    ASSERT_TRUE(wait_until([&] { return std::any_of(seen.begin(), seen.end(), [](const Event& event) { return event.code == key::enter; }); }, &seen));
    std::vector<int> codes;
    for (const Event& event : seen) {
        if (event.code != events::motion)
            codes.push_back(event.code);
    }
    EXPECT_EQ(codes, (std::vector<int> { key::escape, key::enter }));
    EXPECT_EQ(keys.size(), 1u);
}

TEST_F(Gui, ConsoleClicksAreLeftAndRight)
{
    build_test_screen();
    std::vector<Event> seen;
    const Point cell = cell_on_screen(10, 40, 2, 2);
    testing::start_command({ "xdotool", "mousemove", std::to_string(cell.x), std::to_string(cell.y), "click", "1", "click", "3" });
    ASSERT_TRUE(wait_until([&] { return std::count_if(seen.begin(), seen.end(), [](const Event& event) {
        return event.code == events::left_click || event.code == events::right_click; }) >= 2; }, &seen));
    std::vector<int> codes;
    for (const Event& event : seen) {
        if (event.code == events::left_click || event.code == events::right_click)
            codes.push_back(event.code);
    }
    EXPECT_EQ(codes, (std::vector<int> { events::left_click, events::right_click }));
}

// Every picture in both languages, for a person to look at; only on the large desktop.
TEST_F(Gui, EveryFaceInBothLanguages)
{
    if (desktop().screen_class() != 3)
        GTEST_SKIP() << "the gallery needs the large desktop";
    for (int language : { 1, 2 }) {
        ControlProps props;
        props.caption = language == 1 ? "Caras" : "Faces";
        const ControlId window = desktop().create_window(ControlKind::Window, desktop_control, { 0, 0, m_screen->width, m_screen->height }, props);
        desktop().set_app_window(window);
        ControlProps ground;
        ground.background = 13;
        desktop().create(ControlKind::Label, window, { 0, 0, m_screen->width, m_screen->height }, ground);
        int x = 8;
        int top = 8;
        int row_height = 0;
        std::vector<std::pair<ControlId, int>> shown;
        for (int number : all_picture_numbers()) {
            const bool toolbar = number >= 121 && number <= 146;
            if (!toolbar && number / 100 == 3 - language)
                continue; // the other language's faces
            const auto picture = find_picture(number);
            if (x + picture->width > m_screen->width - 8) {
                x = 8;
                top += row_height + 8;
                row_height = 0;
            }
            ControlProps face;
            face.face = number;
            const int y = m_screen->height - top - picture->height;
            const Rect rect { x, y, picture->width, picture->height };
            shown.emplace_back(desktop().create(ControlKind::Picture, window, rect, face), number);
            x += picture->width + 8;
            row_height = std::max(row_height, picture->height);
        }
        testing::settle(desktop());
        const Screenshot shot = Screenshot::capture(language == 1 ? "faces_spanish" : "faces_english");
        ASSERT_TRUE(shot.valid());
        for (const auto& [control, number] : shown) {
            const auto picture = find_picture(number);
            if (picture->style != PictureStyle::Face)
                continue;
            const Point face = on_screen(control, 3, 3);
            EXPECT_EQ(shot.at(face.x, face.y), face_ground) << number;
        }
        desktop().destroy(window);
        testing::settle(desktop(), 5);
    }
}

}
}
