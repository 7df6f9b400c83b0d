#include "platform/headless/headless.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace vok {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

struct Stacking : ::testing::Test {
    Stacking() { desktop.open_console_window("Test"); }

    ControlId box(Rect rect, bool clips = false, ControlId parent = no_control)
    {
        return desktop.create(ControlKind::SunkenBox, parent, rect, { .clip_siblings = clips });
    }
    const ControlModel& model() const { return desktop.controls(); }

    HeadlessDesktop desktop;
};

// A bottom bar laid again after the boxes on it, as every drill does when it ends.
TEST_F(Stacking, ABarThatClipsItsSiblingsGoesBeneathTheControlsLaidOnIt)
{
    ControlId const old_bar = box({ 1, 1, 632, 78 }, true);
    ControlId const student_box = box({ 236, 7, 168, 35 }, true);
    ControlId const student_name = box({ 238, 26, 164, 15 }, true);
    ControlId const status_box = box({ 101, 49, 438, 25 });
    ControlId const status_text = box({ 106, 52, 430, 20 });
    ControlId const far_away = box({ 10, 300, 20, 20 });
    ControlId const new_bar = box({ 1, 1, 632, 78 }, true);

    // Equal rectangles count as lying within: the new bar goes beneath the old one too.
    EXPECT_THAT(model().stack(desktop.app_window()),
        ElementsAre(new_bar, old_bar, student_box, student_name, status_box, status_text, far_away));
    for (ControlId control : { student_box, student_name, status_text })
        EXPECT_TRUE(model().is_in_sight(control)) << control;
    // What lies on a control does not cover it; a sibling as large does.
    EXPECT_THAT(model().covering(new_bar), ElementsAre(old_bar));
    EXPECT_TRUE(model().is_in_sight(status_box));

    // Without clipping the same bar hides them all.
    ControlId const plain_bar = box({ 1, 1, 632, 78 });
    EXPECT_EQ(model().stack(desktop.app_window()).back(), plain_bar);
    EXPECT_THAT(model().covering(status_text), ElementsAre(plain_bar));
    EXPECT_FALSE(model().is_in_sight(student_name));
}

TEST_F(Stacking, ClippingControlWithNothingInsideStaysOnTop)
{
    ControlId const bar = box({ 1, 1, 632, 78 }, true);
    // Overlapping the bar without lying within it: drawn over it, as created.
    ControlId const panel = box({ 101, 53, 438, 328 }, true);
    EXPECT_THAT(model().stack(desktop.app_window()), ElementsAre(bar, panel));
    EXPECT_THAT(model().covering(bar), ElementsAre(panel));
    EXPECT_TRUE(model().is_in_sight(panel));
}

TEST_F(Stacking, HiddenControlsCoverNothingAndChildrenFollowTheirParents)
{
    ControlId const panel = box({ 0, 0, 300, 200 });
    ControlId const inner = box({ 10, 10, 50, 20 }, false, panel);
    ControlId const later = box({ 250, 150, 100, 100 }); // over the panel's corner, not the inner box
    ControlId const cover = box({ 5, 5, 40, 40 });       // over the inner box, in window terms

    EXPECT_THAT(model().drawing_order(desktop.app_window()), ElementsAre(panel, inner, later, cover));
    EXPECT_THAT(model().covering(inner), ElementsAre(cover));
    // The cover lies on the panel, so only the one over its edge covers it.
    EXPECT_THAT(model().covering(panel), ElementsAre(later));

    desktop.hide(cover);
    EXPECT_TRUE(model().is_in_sight(inner));
    EXPECT_THAT(model().covering(cover), IsEmpty()); // not shown: nothing to cover
    desktop.destroy(later);
    EXPECT_TRUE(model().is_in_sight(panel));
    EXPECT_THAT(model().drawing_order(desktop.app_window()), ElementsAre(panel, inner, cover));
}

TEST(Console, PositioningKeepsAHiddenCursorHidden)
{
    HeadlessDesktop desktop;
    desktop.open_console_window("Test");
    EXPECT_TRUE(desktop.console().cursor_visible());
    desktop.set_cursor(3, 4);
    EXPECT_TRUE(desktop.console().cursor_visible());
    desktop.hide_cursor();
    desktop.set_cursor(0, 0);
    desktop.clear();
    desktop.write(2, 2, "abc");
    EXPECT_FALSE(desktop.console().cursor_visible());
    EXPECT_EQ(desktop.cursor_row(), 2);
    EXPECT_EQ(desktop.cursor_column(), 5);
}

}
}
