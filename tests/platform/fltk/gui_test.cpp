#include "platform/fltk/fltk_headers.h"

#include <FL/Fl_Image_Surface.H>

#include "gui_harness.h"
#include "platform/base/codepage.h"
#include "platform/base/lines.h"
#include "platform/fltk/cell_grid.h"
#include "platform/fltk/fltk_desktop.h"
#include "platform/fltk/look.h"
#include "platform/fltk/picture_painter.h"
#include "resources/pictures.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <memory>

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

    // The cells stand at the window's lower-left corner.
    Point cell_on_screen(int row, int column, int dx = 0, int dy = 0)
    {
        const Size cell = desktop().console().cell_size();
        const int top = Fl::first_window()->h() - desktop().console().rows() * cell.height;
        return { window_corner().x + column * cell.width + dx, window_corner().y + top + row * cell.height + dy };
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

    // What a window manager would see sent to the root window.
    std::unique_ptr<Display, int (*)(Display*)> watcher(XOpenDisplay(nullptr), XCloseDisplay);
    ASSERT_TRUE(watcher);
    XSelectInput(watcher.get(), DefaultRootWindow(watcher.get()), SubstructureNotifyMask);
    XSync(watcher.get(), 0);

    const ControlId window = desktop().open_console_window("Kolvam");
    testing::settle(desktop(), 10);
    XSync(watcher.get(), 0);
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
    EXPECT_STREQ(shown->xclass(), "kolvam");
    if (expected_class == 1) {
        // The screens laid out 480 high: the window is the whole screen, without a frame.
        EXPECT_EQ(shown->x(), 0);
        EXPECT_EQ(shown->y(), 0);
        EXPECT_EQ(shown->w(), 640);
        EXPECT_EQ(shown->h(), 480);
        EXPECT_FALSE(shown->border());
        // And asks the window manager for full screen, above any panel, as a window manager
        // watching the root window would read it.
        bool asked = false;
        while (XPending(watcher.get())) {
            XEvent event;
            XNextEvent(watcher.get(), &event);
            asked = asked || (event.type == ClientMessage && event.xclient.window == fl_xid(shown)
                                 && event.xclient.message_type == XInternAtom(watcher.get(), "_NET_WM_STATE", 0)
                                 && event.xclient.data.l[0] == 1
                                 && static_cast<Atom>(event.xclient.data.l[1]) == XInternAtom(watcher.get(), "_NET_WM_STATE_FULLSCREEN", 0));
        }
        EXPECT_TRUE(asked) << "no full-screen state asked for";
        EXPECT_EQ(desktop().rect(window), (Rect { 0, 0, 640, 480 }));
        return;
    }
    EXPECT_EQ(shown->w(), expected.columns * expected.cell.width);
    EXPECT_EQ(shown->h(), expected.rows * expected.cell.height);
    EXPECT_EQ(shown->x(), (m_screen->width - shown->w()) / 2);
    // Centred, but FLTK keeps room for a title bar above a window that nearly fills the screen,
    // and keeps the window's bottom on the screen.
    EXPECT_EQ(shown->y(), std::min(std::max((m_screen->height - shown->h()) / 2, 20), m_screen->height - shown->h()));

    // No minimise or maximise: the Motif hints offer only move and close.
    const Atom hints_atom = XInternAtom(fl_display, "_MOTIF_WM_HINTS", 0);
    Atom type = 0;
    int format = 0;
    unsigned long count = 0;
    unsigned long left = 0;
    unsigned char* data = nullptr;
    XGetWindowProperty(fl_display, fl_xid(shown), hints_atom, 0, 5, 0, AnyPropertyType, &type, &format, &count, &left, &data);
    ASSERT_NE(data, nullptr) << "no window manager hints";
    ASSERT_EQ(count, 5u);
    const long* hints = reinterpret_cast<const long*>(data);
    EXPECT_EQ(hints[1], 4 | 32) << "functions: move and close";
    EXPECT_EQ(hints[2] & (32 | 64), 0) << "decorations without the minimise and maximise buttons";
    XFree(data);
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

// Clicks and keys that reach the window while a started program runs are dropped, not run
// once the program has ended.
TEST_F(Gui, InputDuringAStartedProgramIsDropped)
{
    build_test_screen();
    int activations = 0;
    desktop().on_activate(m_stop, [&] { ++activations; });
    const Point middle = on_screen(m_stop, 42, 13);
    const std::filesystem::path script = testing::artefact_folder() / ("meanwhile-" + screen_name() + ".sh");
    std::ofstream(script) << "xdotool key t\nxdotool mousemove " << middle.x << " " << middle.y << " click 1\nsleep 0.3\n";
    const RunResult result = desktop().run_and_wait("/bin/sh", script.string());
    ASSERT_TRUE(result.started) << result.message;
    EXPECT_EQ(result.exit_code, 0);
    std::vector<Event> seen;
    for (int step = 0; step < 50; ++step) {
        const Event event = desktop().wait(1);
        seen.push_back(event);
        desktop().dispatch(event);
    }
    EXPECT_EQ(activations, 0);
    EXPECT_TRUE(std::none_of(seen.begin(), seen.end(), [](const Event& event) { return event.code == 't'; }));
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


// A label without a background shows what stands behind it: a new caption must not leave the
// old one's strokes over the cells.
TEST_F(Gui, TransparentLabelRedrawsWhatIsBehind)
{
    build_test_screen();
    ControlProps props;
    props.caption = "WWWWWWWWWW";
    props.font = "12.Arial Bold";
    const ControlId label = desktop().create(ControlKind::Label, no_control, { 20, 150, 140, 24 }, props);
    testing::settle(desktop());
    desktop().set_caption(label, "");
    testing::settle(desktop());
    const Screenshot shot = Screenshot::capture("transparent_label_" + screen_name());
    ASSERT_TRUE(shot.valid());
    const Rect rect = desktop().window_rect_top_left(label);
    int stray = 0;
    for (int y = 0; y < rect.height; ++y) {
        for (int x = 0; x < rect.width; ++x) {
            const Point point = on_screen(label, x, y);
            if (shot.at(point.x, point.y) != console_blue)
                ++stray;
        }
    }
    EXPECT_EQ(stray, 0) << "pixels of the old caption left on the console";
}

// A paint handler runs on every redraw, also on a label or tip that has no caption.
TEST_F(Gui, PaintHandlerRunsWithoutACaption)
{
    build_test_screen();
    const ControlId label = desktop().create(ControlKind::Label, no_control, { 40, 150, 40, 30 });
    desktop().on_paint(label, [](Painter& painter) {
        const Size size = painter.size();
        painter.box({ 0, 0 }, { size.width - 1, size.height - 1 }, palette::red);
    });
    desktop().repaint(label);
    testing::settle(desktop());
    const Screenshot shot = Screenshot::capture("painted_label_" + screen_name());
    ASSERT_TRUE(shot.valid());
    const Point middle = on_screen(label, 20, 15);
    EXPECT_EQ(shot.at(middle.x, middle.y), (Pixel { 255, 0, 0 }));
}

// A tip window on the desktop shows only what its paint handler draws, measured beforehand as
// the handler measures; one without a size stays out of sight.
TEST_F(Gui, TipWindowIsDrawnByItsPaintHandler)
{
    build_test_screen();
    const std::string text = " Resultados ";
    const Size extent = desktop().text_extent(no_control, text);
    ASSERT_GT(extent.width, 0);
    const ControlProps props { .options = options::plain_static };
    desktop().create(ControlKind::Tip, desktop_control, { 30, 30, 0, 0 }, props);
    const ControlId tip = desktop().create(ControlKind::Tip, desktop_control, { 100, 100, 0, 0 }, props);
    const Size size { extent.width + 8, extent.height + 4 };
    desktop().set_rect(tip, { 100, 100, size.width, size.height });
    Size measured;
    desktop().on_paint(tip, [&](Painter& painter) {
        measured = painter.text_extent(text);
        painter.box({ 0, 0 }, { size.width - 1, size.height - 1 }, palette::yellow);
        painter.text({ 4, 4 }, text);
    });
    testing::settle(desktop());
    const Screenshot shot = Screenshot::capture("tip_" + screen_name());
    ASSERT_TRUE(shot.valid());
    EXPECT_EQ(measured, extent);
    const int top = m_screen->height - (100 + size.height);
    EXPECT_EQ(shot.at(100, top), (Pixel { 0, 0, 0 })) << "the outline";
    EXPECT_EQ(shot.at(100 + size.width - 1, top + size.height - 1), (Pixel { 0, 0, 0 }));
    EXPECT_EQ(shot.at(102, top + 2), (Pixel { 255, 255, 0 }));
    EXPECT_EQ(shot.at(100 + size.width - 3, top + size.height - 3), (Pixel { 255, 255, 0 }));
    int dark = 0;
    for (int x = 104; x < 100 + size.width - 4; ++x)
        dark += shot.at(x, top + size.height / 2).red < 128 ? 1 : 0;
    EXPECT_GT(dark, 3) << "the text";
    for (Fl_Window* window = Fl::first_window(); window; window = Fl::next_window(window))
        EXPECT_GT(window->w() * window->h(), 1) << "a tip of no size is shown";
}

// Captions shrink to fit their control, down to a legible floor; beyond it they are cut with an
// ellipsis, and never drawn wider or taller than the control.
TEST_F(Gui, CaptionsShrinkToFitTheirControl)
{
    // The run-length label of the drill screens: two lines of 7.Small in 64 x 21 pixels.
    const FittedCaption two_lines = fit_caption(ControlKind::Label, 0, parse_font("7.Small"), "Duraci\xC3\xB3n\n(minutos)", { 64, 21 });
    EXPECT_TRUE(two_lines.whole);
    EXPECT_LE(two_lines.extent.height, 21) << "size " << two_lines.font.size;
    EXPECT_EQ(two_lines.font.face, parse_font("7.Small").face);
    // What fits keeps the font it asked for.
    EXPECT_EQ(fit_caption(ControlKind::Label, 0, parse_font("10.Arial"), "Intervalo", { 200, 20 }).font, parse_font("10.Arial"));
    // A check's answer on its 200 x 42 button: one line, inside the bevel.
    const FittedCaption answer = fit_caption(ControlKind::TextButton, 0, parse_font("8.Arial"),
        "Fungi can also grow to an enormous size", { 200, 42 });
    EXPECT_TRUE(answer.whole);
    EXPECT_LE(answer.extent.width, 194);
    // A check box keeps the room of its mark.
    const FittedCaption check = fit_caption(ControlKind::CheckBox, 0, parse_font("8.Arial"), "Rechazar el texto", { 90, 20 });
    EXPECT_LE(check.extent.width, 90 - check.font.size - 4);
    // Too long even at the floor: cut at its end with an ellipsis.
    const FittedCaption cut = fit_caption(ControlKind::Label, options::left_vcentre, parse_font("12.Arial Bold"),
        "ANA\nLecci\xC3\xB3n 4 de la primera parte", { 60, 40 });
    EXPECT_FALSE(cut.whole);
    EXPECT_EQ(cut.font.size, legible_floor(parse_font("12.Arial Bold").size));
    EXPECT_TRUE(cut.text.starts_with("ANA\nLecc")) << cut.text;
    EXPECT_TRUE(cut.text.ends_with("\xE2\x80\xA6")) << cut.text;
    EXPECT_LE(cut.extent.width, 58);
    EXPECT_LE(cut.extent.height, 40);
}

// The answer lines of a check give nothing away by their look: a line too wide for one line
// takes the button's second line before anything is cut, the five lines of a question share one
// size, and a caption cut in height says so with an ellipsis.
TEST_F(Gui, AnswerLinesWrapShareOneSizeAndMarkWhatIsCut)
{
    const FontChoice asked = parse_font("8.Arial");
    const std::string capitals = "EL RIO GUADALQUIVIR NACE EN LA SIERRA DE";
    const FittedCaption wrapped = fit_caption(ControlKind::TextButton, 0, asked, capitals, { 200, 42 });
    EXPECT_TRUE(wrapped.whole) << wrapped.text;
    EXPECT_EQ(wrapped.text, capitals);
    EXPECT_EQ(wrapped.font, asked);
    EXPECT_LE(wrapped.extent.width, 194);
    EXPECT_GT(wrapped.extent.height, asked.size + 4) << "two lines";

    ControlModel model;
    const ControlId window = model.add(ControlKind::Window, desktop_control, { 0, 0, 640, 480 }).id;
    const std::string captions[] = { "SHORT", "A LINE OF THE TEXT", capitals + " CAZORLA, CRUZA JAEN, CORDOBA Y SEVILLA",
        "MAS", "" };
    std::vector<ControlId> lines;
    for (const std::string& caption : captions)
        lines.push_back(model.add(ControlKind::TextButton, window, { 0, 0, 200, 42 }, { .caption = caption, .font = "8.Arial", .fit_group = 1 }).id);
    const ControlId alone = model.add(ControlKind::TextButton, window, { 0, 0, 200, 42 }, { .caption = "SHORT", .font = "8.Arial" }).id;
    const int needed = fit_control(model, *model.find(lines[2])).font.size;
    EXPECT_LT(needed, asked.size) << "the long line needs a smaller size";
    for (ControlId line : lines)
        EXPECT_EQ(fit_control(model, *model.find(line)).font.size, needed) << model.find(line)->caption;
    EXPECT_EQ(fit_control(model, *model.find(alone)).font, asked) << "outside the group";

    struct Cut {
        ControlKind kind;
        int options;
        const char* font;
        std::string text;
        Size size;
        const char* kept;
    };
    const Cut cuts[] = {
        { ControlKind::Label, options::sunken, "12.Arial Bold", "Preguntas:\n  18 faltan", { 85, 20 }, "Preguntas" },
        { ControlKind::Label, options::left_vcentre, "10.Arial", "Velocidad\n150\npalabras", { 120, 30 }, "Velocidad\n150" },
        { ControlKind::TextButton, 0, "8.Arial", capitals + " " + capitals + " " + capitals, { 200, 42 }, "EL RIO" },
    };
    for (const Cut& cut : cuts) {
        const FittedCaption fitted = fit_caption(cut.kind, cut.options, parse_font(cut.font), cut.text, cut.size);
        EXPECT_FALSE(fitted.whole) << cut.text;
        EXPECT_TRUE(fitted.text.starts_with(cut.kept)) << fitted.text;
        EXPECT_TRUE(fitted.text.ends_with("\xE2\x80\xA6")) << fitted.text;
        EXPECT_LE(fitted.extent.height, cut.size.height) << fitted.text;
    }
}

// The screens were laid out for Arial, Times New Roman and Courier New: the faces drawn in have
// their advance widths.
TEST_F(Gui, FacesHaveTheAdvanceWidthsTheScreensWereLaidOutFor)
{
    struct Case {
        Fl_Font face;
        const char* family;
        const char* text;
        double em_width; // the text's advance in the face the screens were laid out for
    };
    // Arial's M is 1706 units of 2048, its a 1139; Times New Roman's M 1821, a 909; Courier New
    // draws every character 1229 wide.
    const Case cases[] = {
        { FL_HELVETICA, "Liberation Sans", "MMMMMaaaaa", (5 * 1706 + 5 * 1139) / 2048.0 },
        { FL_HELVETICA_BOLD, "Liberation Sans", "MMMMM", 5 * 1706 / 2048.0 },
        { FL_TIMES, "Liberation Serif", "MMMMMaaaaa", (5 * 1821 + 5 * 909) / 2048.0 },
        { FL_COURIER, "Liberation Mono", "MMMMMiiiii", 10 * 1229 / 2048.0 },
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.family);
        EXPECT_EQ(face_family(test.face), test.family);
        fl_font(test.face, 100);
        EXPECT_NEAR(fl_width(test.text), test.em_width * 100, 2);
    }
}

// What the open message box looked like.
struct Seen {
    Size screen;
    bool inside { false };
    int width { 0 };
    bool ok { false };
    bool stuck { false };
    Point centre {};
};

void close_stuck_box(void* data)
{
    if (Fl_Window* still_open = Fl::modal()) {
        static_cast<Seen*>(data)->stuck = true;
        still_open->hide();
    }
}

// A long message stays on the screen, its button within reach; Enter answers it.
TEST_F(Gui, LongMessageBoxFitsTheScreen)
{
    build_test_screen();
    Seen seen { *m_screen };
    Fl::add_timeout(0.3, [](void* data) {
        auto& seen = *static_cast<Seen*>(data);
        Fl_Window* box = Fl::modal();
        if (!box)
            return;
        seen.width = box->w();
        for (int index = 0; index < box->children(); ++index) {
            const Fl_Widget* child = box->child(index);
            if (child->visible() && child->label() && std::string_view(child->label()) == "OK")
                seen.ok = true;
        }
        seen.inside = box->x() >= 0 && box->x() + box->w() <= seen.screen.width && box->y() >= 0
            && box->y() + box->h() <= seen.screen.height;
        // Enter answers the box; a box still open after 3 s is closed, and the test fails.
        testing::start_command({ "xdotool", "key", "Return" });
        Fl::add_timeout(3.0, close_stuck_box, data);
    }, &seen);
    desktop().message_box("Has dejado esta parte antes de terminarla, as\xA1 que la lecci\xA2n acaba aqu\xA1 y el "
                          "resultado no se guarda. Vuelve a empezar cuando quieras desde el principio.");
    Fl::remove_timeout(close_stuck_box, &seen);
    EXPECT_GT(seen.width, 0) << "no box";
    EXPECT_TRUE(seen.inside) << "box " << seen.width << " wide on a " << screen_name() << " screen";
    EXPECT_TRUE(seen.ok) << "one OK button";
    EXPECT_FALSE(seen.stuck) << "Enter did not answer the box";
}


// A message box opens centred over the window it belongs to, not at the screen's corner.
TEST_F(Gui, MessageBoxOpensCentredOverItsWindow)
{
    build_test_screen();
    Fl_Window* owner = Fl::first_window();
    ASSERT_NE(owner, nullptr);
    Seen seen { *m_screen };
    Fl::add_timeout(0.3, [](void* data) {
        auto& seen = *static_cast<Seen*>(data);
        if (Fl_Window* box = Fl::modal())
            seen.centre = { box->x() + box->w() / 2, box->y() + box->h() / 2 };
        testing::start_command({ "xdotool", "key", "Return" });
        Fl::add_timeout(3.0, close_stuck_box, data);
    }, &seen);
    desktop().message_box("** ERROR 1 **");
    Fl::remove_timeout(close_stuck_box, &seen);
    EXPECT_NEAR(seen.centre.x, owner->x() + owner->w() / 2, 1);
    EXPECT_NEAR(seen.centre.y, owner->y() + owner->h() / 2, 1);
    EXPECT_FALSE(seen.stuck);
}

// Radios and check boxes show the background they were given, the console's cells without one.
// A closed drop-down list shows its entry field at the top of its rectangle; what lies below the
// field, where the list drops when opened, stays as it was.
TEST_F(Gui, ClosedDropDownListsShowOnlyTheirField)
{
    build_test_screen();
    ControlProps props;
    props.items = { "10", "11" };
    props.font = "8.Arial";
    const ControlId editable = desktop().create(ControlKind::EditList, no_control, { 20, 200, 60, 80 }, props);
    const ControlId fixed = desktop().create(ControlKind::FixedList, no_control, { 100, 200, 60, 80 }, props);
    desktop().set_text(editable, "12");
    desktop().mark_item(fixed, 1);
    testing::settle(desktop());
    const Screenshot shot = Screenshot::capture("closed_lists_" + screen_name());
    ASSERT_TRUE(shot.valid());
    for (const ControlId list : { editable, fixed }) {
        const Point field = on_screen(list, 4, 10);
        EXPECT_NE(shot.at(field.x, field.y), console_blue) << "the field is drawn at the top";
        const Point below = on_screen(list, 30, 50);
        EXPECT_EQ(shot.at(below.x, below.y), console_blue) << "nothing is drawn below the field";
    }
}

TEST_F(Gui, RadioShowsItsBackground)
{
    build_test_screen();
    ControlProps props;
    props.caption = "Uno";
    props.background = palette::red;
    const ControlId coloured = desktop().create(ControlKind::Radio, no_control, { 20, 150, 120, 24 }, props);
    props.background.reset();
    props.caption = "Dos";
    const ControlId plain = desktop().create(ControlKind::CheckBox, no_control, { 20, 120, 120, 24 }, props);
    testing::settle(desktop());
    const Screenshot shot = Screenshot::capture("radio_background_" + screen_name());
    ASSERT_TRUE(shot.valid());
    const Point coloured_ground = on_screen(coloured, 110, 12);
    EXPECT_EQ(shot.at(coloured_ground.x, coloured_ground.y), (Pixel { 255, 0, 0 }));
    const Point plain_ground = on_screen(plain, 110, 12);
    EXPECT_EQ(shot.at(plain_ground.x, plain_ground.y), console_blue);
}


// A two-line caption ("M\xA0s r\xA0pido" in 62 x 26) stays clear of the face's bevel.
TEST_F(Gui, TwoLineCaptionsStayInsideTheFace)
{
    build_test_screen();
    for (int number : { 104, 105 }) {
        ControlProps props;
        props.face = number;
        const ControlId face = desktop().create(ControlKind::Picture, no_control, { 20, 150, 62, 26 }, props);
        testing::settle(desktop());
        const Screenshot shot = Screenshot::capture("two_line_face_" + std::to_string(number));
        ASSERT_TRUE(shot.valid());
        int touching = 0;
        for (int x = 20; x < 58; ++x) {
            for (int y : { 2, 23 }) {
                const Point point = on_screen(face, x, y);
                if (shot.at(point.x, point.y) != face_ground)
                    ++touching;
            }
        }
        EXPECT_EQ(touching, 0) << number;
        desktop().destroy(face);
    }
}

// The drill bar's narrow faces, Faster and Slower, in both languages: their captions are drawn
// at a size read at a glance, like those of the wider faces.
TEST_F(Gui, NarrowFaceCaptionsReadAtAGlance)
{
    for (int number : { 104, 105, 204, 205, 102, 210 }) {
        const std::optional<PictureDescription> face = find_picture(number);
        ASSERT_TRUE(face) << number;
        EXPECT_GE(face_caption_size(*face, face->width, face->height), 10) << number;
    }
}

// A reading page: the engine breaks its lines at its column count, the same at every screen size.
const std::vector<std::string>& reading_page()
{
    static const std::vector<std::string> lines = wrapped_lines(utf8_to_oem(
        "Pasamos aproximadamente un tercio de nuestra vida leyendo: peri\xC3\xB3" "dicos, cartas, informes y libros. "
        "Quien lee con soltura no pronuncia cada palabra para s\xC3\xAD mismo, sino que abarca grupos de palabras "
        "con una sola mirada y comprende mejor lo que lee, porque sigue el hilo de las ideas."), 60);
    return lines;
}

using PixelAt = std::function<Pixel(int x, int y)>;

// White letters on the console's blue ground.
bool inked(Pixel pixel) { return pixel.red > 110; }

bool column_inked(const PixelAt& at, int x, int top, int height)
{
    for (int y = top; y < top + height; ++y) {
        if (inked(at(x, y)))
            return true;
    }
    return false;
}

// The mean run of ground between inked pixel columns inside the words of the page, as a share
// of the cell's width: the spacing between letters a reader sees.
double letter_gap(const PixelAt& at, Point origin, Size cell)
{
    double gaps = 0;
    int count = 0;
    const auto& lines = reading_page();
    for (size_t row = 0; row < lines.size(); ++row) {
        const std::string& line = lines[row];
        for (size_t start = 0; start < line.size();) {
            if (line[start] == ' ') {
                ++start;
                continue;
            }
            size_t end = start;
            while (end < line.size() && line[end] != ' ' && line[end] != ',' && line[end] != ':' && line[end] != '.')
                ++end;
            int gap = 0;
            bool seen_ink = false;
            const int top = origin.y + static_cast<int>(row) * cell.height;
            for (int x = origin.x + static_cast<int>(start) * cell.width; x < origin.x + static_cast<int>(end) * cell.width; ++x) {
                if (column_inked(at, x, top, cell.height)) {
                    if (seen_ink && gap > 0) {
                        gaps += static_cast<double>(gap) / cell.width;
                        ++count;
                    }
                    seen_ink = true;
                    gap = 0;
                } else {
                    ++gap;
                }
            }
            start = std::max(end, start + 1);
        }
    }
    return count == 0 ? 0 : gaps / count;
}

// The page as the console of screen class 1 draws it, off the screen.
double letter_gap_at_the_smallest_screen()
{
    const ConsoleGeometry geometry = console_geometry(1);
    ConsoleModel console;
    console.resize(geometry.rows, geometry.columns, geometry.cell);
    console.set_colour({ 15, 1 });
    console.clear();
    for (size_t row = 0; row < reading_page().size(); ++row)
        console.write(static_cast<int>(row), 0, reading_page()[row]);
    CellGrid grid(console, 0, 0, [](int, Point) {});
    Fl_Image_Surface surface(grid.w(), grid.h());
    surface.set_current();
    surface.draw(&grid);
    std::unique_ptr<Fl_RGB_Image> image(surface.image());
    Fl_Display_Device::display_device()->set_current();
    const auto* data = reinterpret_cast<const unsigned char*>(image->data()[0]);
    const int depth = image->d();
    const int width = image->w();
    const PixelAt at = [&](int x, int y) {
        const unsigned char* pixel = data + (static_cast<size_t>(y) * width + x) * depth;
        return Pixel { pixel[0], pixel[1], pixel[2] };
    };
    return letter_gap(at, {}, geometry.cell);
}

// Console type is set solid at every screen size: the letters of a word stand no further apart
// than the face's own spacing on the smallest screen, and each line ends where the engine broke it.
TEST_F(Gui, ReadingPageReadsLikePrintAtEveryScreenSize)
{
    desktop().open_console_window("Kolvam");
    desktop().set_colour("W+/B");
    desktop().clear();
    desktop().hide_cursor();
    const auto& lines = reading_page();
    for (size_t row = 0; row < lines.size(); ++row)
        desktop().write(static_cast<int>(row), 0, lines[row]);
    testing::settle(desktop());
    const Screenshot shot = Screenshot::capture("reading_page_" + screen_name());
    ASSERT_TRUE(shot.valid());
    const Size cell = desktop().console().cell_size();
    const PixelAt at = [&](int x, int y) { return shot.at(x, y); };
    const Point origin = cell_on_screen(0, 0);

    const double reference = letter_gap_at_the_smallest_screen();
    const double here = letter_gap(at, origin, cell);
    EXPECT_GT(reference, 0.0);
    EXPECT_LE(here, reference + 0.05) << "letters spaced apart; see " << shot.path();

    for (size_t row = 0; row < lines.size(); ++row) {
        const size_t last = lines[row].find_last_not_of(' ');
        ASSERT_NE(last, std::string::npos);
        const int top = origin.y + static_cast<int>(row) * cell.height;
        bool last_inked = false;
        for (int x = 0; x < cell.width; ++x)
            last_inked = last_inked || column_inked(at, origin.x + static_cast<int>(last) * cell.width + x, top, cell.height);
        EXPECT_TRUE(last_inked) << "line " << row + 1 << " ends early";
        for (int x = origin.x + static_cast<int>(last + 1) * cell.width + 1; x < origin.x + 70 * cell.width; ++x)
            ASSERT_FALSE(column_inked(at, x, top, cell.height)) << "line " << row + 1 << " runs on";
    }
}

}
}
