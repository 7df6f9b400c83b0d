// Which lessons open, which are ticked, and where the focus lands.

#include "launcher/shell/lesson_availability.h"
#include "launcher/shell/shell.h"
#include "platform/headless/headless.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The main window with its toolbar and a lessons menu of five items, on a headless desktop.
class Availability : public ::testing::Test {
protected:
    Availability()
    {
        // The bar menu below hangs on state().oWin and the tests read the buttons in oXbp4x, so
        // the window comes first, then the toolbar, then the menu.
        launcher::build_main_window(launcher);
        launcher::build_toolbar(launcher);
        // Choosing an item does nothing here. The items are added in lesson order because shown()
        // takes entry lesson - 1 as that lesson's item.
        state().oMenu2 = desktop.add_bar_menu(state().oWin, "Lecciones", 0, [](int) {});
        for (int lesson = 1; lesson <= 5; ++lesson)
            desktop.add_menu_item(state().oMenu2, "Lección " + std::to_string(lesson));
    }

    launcher::LauncherState& state() { return launcher.state; }
    vok::ControlId button(int lesson) const
    {
        return launcher.state.oXbp4x[static_cast<std::size_t>(lesson)];
    }

    // Per lesson: "+" open, "-" closed, then "v" when ticked: "+v +  -  ..." for lessons 1 to 5.
    std::string shown() const
    {
        std::string shown;
        // The menu is looked up through oMenu2 and used at once, so this helper needs a bar menu
        // whose handle is still in the state.
        const auto& items = desktop.controls().find(launcher.state.oMenu2)->menu_items;
        for (int lesson = 1; lesson <= 5; ++lesson) {
            const vok::MenuItem& item = items[static_cast<std::size_t>(lesson - 1)];
            bool const open = desktop.enabled(button(lesson));
            int const face = desktop.face(button(lesson));
            // The menu item and the button always agree, and the face says the same.
            EXPECT_EQ(item.enabled, open) << lesson;
            // An open lesson has face 121 + lesson and a closed one 141 + lesson: lesson 3 shows
            // 124 or 144.
            EXPECT_EQ(face, (open ? 121 : 141) + lesson) << lesson;
            if (!shown.empty())
                shown += ' ';
            shown += open ? '+' : '-';
            shown += item.checked ? 'v' : ' ';
        }
        return shown;
    }

    vok::HeadlessDesktop desktop;
    vok::MemoryFileSystem files;
    // Built from the desktop and the file system, so it has to be declared after both.
    launcher::Launcher launcher { desktop, files };
};

TEST_F(Availability, EachLessonOpensWithTheOneBeforeItAndTheFocusEndsOnTheLastOpen)
{
    struct Case {
        const char* name;
        // Indexed by lesson number; slot 0 belongs to no lesson and stays false.
        std::array<bool, 6> complete;
        const char* shown;
        int focus;
    };
    const Case cases[] = {
        { "a new student", {}, "+  -  -  -  - ", 1 },
        { "all complete", { false, true, true, true, true, true }, "+v +v +v +v +v", 5 },
        { "lesson 3 complete while lesson 2 is not", { false, true, false, true, false, false },
            "+v +  -v +  - ", 4 },
        { "lesson 5 complete alone", { false, false, false, false, false, true }, "+  -  -  -  -v", 1 },
    };
    // The cases share one window, so each CONFITEC must also close and untick what the case before
    // left. In the third case lessons 1 and 3 are complete: 1, 2 and 4 open, 3 is ticked though
    // closed, and the focus goes to 4.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        state().LE_COMP = c.complete;
        launcher::CONFITEC(launcher);
        EXPECT_EQ(shown(), c.shown);
        EXPECT_EQ(desktop.focused(), button(c.focus));
    }
    // Nothing is remembered: the first student's progress again closes what the others opened.
    state().LE_COMP = {};
    launcher::CONFITEC(launcher);
    EXPECT_EQ(shown(), "+  -  -  -  - ");
}

TEST_F(Availability, ButtonsAloneWhenTheMenuBarIsNotBuilt)
{
    // Only the handle is cleared, which is what CONFITEC goes by. shown() needs that handle, so
    // the buttons are read directly.
    state().oMenu2 = vok::no_control;
    state().LE_COMP[1] = true;
    launcher::CONFITEC(launcher);
    EXPECT_TRUE(desktop.enabled(button(2)));
    EXPECT_EQ(desktop.face(button(2)), 123);
    EXPECT_FALSE(desktop.enabled(button(3)));
    EXPECT_EQ(desktop.face(button(3)), 144);
}

TEST(LessonOpen, ReadsOnlyTheLessonBefore)
{
    launcher::LauncherState state;
    // Lesson 2 alone is complete: that opens 3 but not 2 itself, and lesson 1 needs nothing before
    // it. Numbers outside 1 to 5 are closed, and 6, which lies past the last slot, is not ticked
    // either.
    state.LE_COMP = { false, false, true, false, false, false };
    EXPECT_TRUE(launcher::lesson_open(state, 1));
    EXPECT_FALSE(launcher::lesson_open(state, 2));
    EXPECT_TRUE(launcher::lesson_open(state, 3));
    EXPECT_FALSE(launcher::lesson_open(state, 4));
    EXPECT_FALSE(launcher::lesson_open(state, 0));
    EXPECT_FALSE(launcher::lesson_open(state, 6));
    EXPECT_TRUE(launcher::lesson_ticked(state, 2));
    EXPECT_FALSE(launcher::lesson_ticked(state, 6));
}

}
