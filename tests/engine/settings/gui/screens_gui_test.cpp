// What users see of the presets dialog and the help browser: on the FLTK backend every widget
// lies inside the engine window, at the smallest screen class and at a large one.

#include "platform/fltk/fltk_headers.h"

#include "engine/settings/help.h"
#include "engine/settings/presets_dialog.h"
#include "gui_harness.h"
#include "platform/fltk/fltk_desktop.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Every shown widget of the engine window, looked at recursively, lies inside the window.
int expect_widgets_inside(Fl_Window& window, Fl_Group& group)
{
    int checked = 0;
    for (int i = 0; i < group.children(); ++i) {
        Fl_Widget* widget = group.child(i);
        if (!widget->visible() || widget->as_window())
            continue;
        EXPECT_TRUE(widget->x() >= 0 && widget->y() >= 0 && widget->x() + widget->w() <= window.w()
            && widget->y() + widget->h() <= window.h())
            << "widget at " << widget->x() << "," << widget->y() << " " << widget->w() << "x" << widget->h()
            << " in " << window.w() << "x" << window.h();
        ++checked;
        if (Fl_Group* inner = widget->as_group())
            checked += expect_widgets_inside(window, *inner);
    }
    return checked;
}

class ScreensGui : public ::testing::Test {
protected:
    void SetUp() override
    {
        vok::Status const status = vok::open_fltk_desktop(clock, &desktop);
        ASSERT_TRUE(status.is_ok()) << status.message();
        auto const screen = vok::testing::expected_screen();
        ASSERT_TRUE(screen) << "run under xvfb-run with VOK_TEST_SCREEN set";
        name = std::to_string(screen->width) + "x" + std::to_string(screen->height);
        engine = std::make_unique<engine::Engine>(*desktop, files);
        engine->state.TAMAN = desktop->screen_class();
        for (const auto& [index, text] :
            std::initializer_list<std::pair<int, const char*>> { { 110, "END" }, { 190, "Course help" },
                { 191, "Topics" }, { 192, "Welcome" }, { 348, "Age group (1)" }, { 349, "Age group (2)" },
                { 350, "Age group (3)" }, { 351, "Reading presets" }, { 353, "Period" }, { 365, "Refuse" },
                { 388, "Level" }, { 389, "Level B" }, { 390, "Level A" } })
            engine->state.aTa.set(index, text);
        desktop->open_console_window("Kolvam");
    }

    // Once the screen has settled, checks its widgets, takes its screenshot and asks it to end.
    void look_then(std::string screenshot, std::function<void()> end)
    {
        timer = desktop->start_timer(50, [this, screenshot, end] {
            if (++ticks < 6)
                return;
            desktop->stop_timer(timer);
            Fl_Window* window = Fl::first_window();
            ASSERT_TRUE(window);
            checked = expect_widgets_inside(*window, *window);
            EXPECT_TRUE(vok::testing::Screenshot::capture(screenshot + "_" + name).valid());
            end();
        });
    }

    vok::SystemClock clock;
    std::unique_ptr<vok::Desktop> desktop;
    vok::MemoryFileSystem files;
    std::unique_ptr<engine::Engine> engine;
    std::string name;
    int timer { 0 };
    int ticks { 0 };
    int checked { 0 };
};

TEST_F(ScreensGui, PresetsDialogInsideTheWindow)
{
    // Leaving through the exit handler, as the Continue button does.
    look_then("presets_dialog", [this] { engine->state.lSalir = true; });
    EXPECT_EQ(engine::PPARA(*engine, 2), 2);
    EXPECT_GT(checked, 30);
    EXPECT_EQ(files.files.count("\\kolvam\\len\\para2.tx"), 1u);
}

TEST_F(ScreensGui, HelpBrowserInsideTheWindow)
{
    files.files["\\kolvam\\len\\temas1.tx"]
        = "[01.00.00] One}Text one\r\n[02.00.00] Two}Text two\r\n[END     ] ";
    engine::CARGAAYU(*engine);
    engine->state.bien = "Welcome to the course.";
    look_then("help_browser", [this] { engine->state.CRT = "T"; });
    engine::AYUDA(*engine, 1);
    EXPECT_GT(checked, 12);
}

}
