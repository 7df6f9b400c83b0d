/*
 * Drives the help browser on a headless desktop with a scripted user and checks what it shows at
 * each level of the topic tree. The fixture loads a small help file, and run() hands the script to
 * the desktop and stays in AYUDA until the script leaves the browser. Each scripted step can first
 * compare the buttons, path lines and text with an expected View. The tests repeat at three
 * desktop sizes.
 */
#include "engine/settings/help.h"

#include "settings_fixture.h"

#include <gtest/gtest.h>

namespace {

using vok::Action;
using vok::ScreenView;
namespace steps = vok::steps;

// These two buttons are found by face number, the topic buttons by caption.
constexpr int back_face = 177;
constexpr int exit_face = 178;

// The browser over a tree loaded from a help file, on a desktop of `size`.
class HelpBrowser : public ::testing::TestWithParam<vok::Size> {
protected:
    HelpBrowser()
        : desktop(options(GetParam()))
        , engine(desktop, files)
    {
        window = desktop.open_console_window("vok");
        engine.state.TAMAN = desktop.screen_class();
        engine.state.aTa.set(110, "END");
        engine.state.aTa.set(190, "Course help");
        engine.state.aTa.set(191, "Topics");
        engine.state.aTa.set(192, "Welcome");
        engine.state.bien = "Welcome to the course.";
        // The number in brackets places a topic in the tree, whatever the order of the lines:
        // 02.02.01 lies under 02.02.00, which lies under 02.00.00. The odd entries are edge cases:
        // a title that starts with an extra blank gets no button (03), an empty title still gets
        // one (02.03), and a topic whose parent is absent is never reached (04.01). The file must
        // be in place before CARGAAYU reads it.
        files.files["\\kolvam\\len\\temas1.tx"] = "[01.00.00] One}Text one\r\n"
                                                  "[02.00.00] Two}Text two\r\n"
                                                  "[05.00.00] Five}Text five\r\n"
                                                  "[03.00.00]  Hidden three}Text three\r\n"
                                                  "[02.02.00] Two.two}Text two.two\r\n"
                                                  "[02.03.00] }Text without title\r\n"
                                                  "[02.02.01] Two.two.one}Text two.two.one\r\n"
                                                  "[04.01.00] Orphan}never offered\r\n"
                                                  "[END     ] \r\n";
        engine::CARGAAYU(engine);
    }

    // Static because the initializer list calls it to build the desktop, before the fixture's
    // members exist.
    static vok::HeadlessOptions options(vok::Size size)
    {
        vok::HeadlessOptions result;
        result.desktop = size;
        return result;
    }

    // The captions of the topic buttons shown, and the three path lines with the text, as seen at
    // each wait.
    struct View {
        std::vector<std::string> buttons;
        std::vector<std::string> path;
        std::string text;
    };
    static View view_of(const ScreenView& view)
    {
        View result;
        for (const vok::ControlState* control : view.controls.controls()) {
            if (control->kind == vok::ControlKind::TextButton && view.controls.is_shown(control->id))
                result.buttons.push_back(control->caption);
            // Path lines are told from other labels by their font alone and are taken whether
            // shown or not, so a View always lists the blank ones too.
            if (control->kind == vok::ControlKind::Label && control->font == "10.Arial Bold")
                result.path.push_back(control->caption);
            if (control->kind == vok::ControlKind::MultiLineText)
                result.text = control->caption;
        }
        return result;
    }

    // Expects the view, then does `action`.
    vok::Step expect(View wanted, vok::Step action)
    {
        // The checks run each time the step is asked, so the view must already be right at the
        // first wait, even if the action is not yet possible. They are EXPECTs because an ASSERT
        // cannot be used in a function that returns a value.
        return [wanted, action](const ScreenView& view) -> std::optional<Action> {
            View const seen = view_of(view);
            EXPECT_EQ(seen.buttons, wanted.buttons);
            EXPECT_EQ(seen.path, wanted.path);
            EXPECT_EQ(seen.text, wanted.text);
            return action(view);
        };
    }

    void run(vok::ScriptOperator script)
    {
        // Shared with the operator, so that done() can be asked after AYUDA returns; it fails the
        // test if the browser ended before the script was used up.
        auto shared = std::make_shared<vok::ScriptOperator>(std::move(script));
        desktop.set_operator([shared](const ScreenView& view) { return (*shared)(view); });
        engine::AYUDA(engine, 1);
        EXPECT_TRUE(shared->done());
    }

    vok::MemoryFileSystem files;
    vok::HeadlessDesktop desktop;
    engine::Engine engine;
    vok::ControlId window { vok::no_control };
};

TEST_P(HelpBrowser, WalksThreeLevelsDownAndBack)
{
    View const root { { "One", "Two", "Five" }, { " ", "Welcome", " " }, "Welcome to the course." };
    // The second button, without a caption, is topic 02.03.00. A first-level title stands on the
    // middle path line; only deeper levels fill the first and third.
    View const two { { "Two.two", "" }, { " ", "Two", " " }, "Text two\r\n" };
    View const two_two { { "Two.two.one" }, { "Two", "Two.two", " " }, "Text two.two\r\n" };
    View const two_two_one { {}, { "Two", "Two.two", "Two.two.one" }, "Text two.two.one\r\n" };
    vok::ScriptOperator script;
    script.then(expect(root, steps::click_caption("Two")));
    script.then(expect(two, steps::click_caption("Two.two")));
    script.then(expect(two_two, steps::click_caption("Two.two.one")));
    script.then(expect(two_two_one, steps::click_face(back_face)));
    script.then(expect(two_two, steps::click_face(back_face)));
    script.then(expect(two, steps::click_face(back_face)));
    // Back at the root keeps the root.
    script.then(expect(root, steps::click_face(back_face)));
    script.then(expect(root, steps::click_face(exit_face)));
    std::size_t const controls_before = desktop.controls().controls().size();
    run(std::move(script));
    EXPECT_EQ(engine.state.nNivel, 1);
    EXPECT_EQ(engine.state.CRT, " ");
    // Leaving by the exit button removes the browser's controls, unlike a close request.
    EXPECT_EQ(desktop.controls().controls().size(), controls_before);
    EXPECT_EQ(desktop.current_colour(), "W+/N");
}

TEST_P(HelpBrowser, TopicButtonsKeepTheirPlacesAndEveryControlIsInsideTheWindow)
{
    vok::ScriptOperator script;
    script.then([this](const ScreenView& view) -> std::optional<Action> {
        EXPECT_GE(settings_test::expect_inside_window(desktop, view), 13);
        std::vector<int> heights;
        for (const vok::ControlState* control : view.controls.controls()) {
            if (control->kind == vok::ControlKind::TextButton && view.controls.is_shown(control->id))
                heights.push_back(control->rect.y);
        }
        // Buttons 1, 2 and 5: button 5 stays in its own place, leaving a gap for 3 and 4.
        EXPECT_EQ(heights.size(), 3u);
        // EXPECT_EQ does not stop the step, so the size is tested again before indexing.
        if (heights.size() == 3) {
            EXPECT_EQ(heights[0] - heights[1], 34);
            // A topic's place follows its number, y falling by 34 for each: button 5 is three
            // places from button 2, 102 in all, not one.
            EXPECT_EQ(heights[1] - heights[2], 3 * 34);
        }
        return Action::close();
    });
    run(std::move(script));
    // A close request ends the browser and leaves its controls to the end of the run.
    EXPECT_TRUE(desktop.controls().visible_with_face(exit_face));
}

INSTANTIATE_TEST_SUITE_P(ScreenClasses, HelpBrowser,
    ::testing::Values(vok::Size { 640, 480 }, vok::Size { 800, 600 }, vok::Size { 1024, 768 }),
    [](const ::testing::TestParamInfo<vok::Size>& info) {
        return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
    });

}
