// What the student can see of a drill's screens: once it is over the drill lays a fresh bottom
// bar, which must stay beneath the status line and the student box on it; no cursor mark.

#include "span_fixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace engine::testing {
namespace {

using Kind = vok::ControlKind;

TEST_F(SpanDrillTest, AfterFinishTheStatusLineAndTheStudentBoxAreInSight)
{
    vok::Desktop& screen = engine.desktop;
    // The frame as the lesson run lays it: the bar, then the intro screen's student box.
    lay_bottom_button_bar(engine);
    vok::ControlId const student_box
        = screen.create(Kind::SunkenBox, vok::no_control, { 236, 7, 168, 35 }, { .options = vok::options::sunken, .clip_siblings = true });
    vok::ControlId const student_name = screen.create(Kind::Label, vok::no_control, { 238, 26, 164, 15 },
        { .caption = "ANA", .background = vok::palette::label_default, .options = vok::options::centre_lines, .clip_siblings = true });

    for (bool const finished_the_run : { true, false }) {
        SCOPED_TRACE(finished_the_run);
        RowBlockDrill drill;
        vok::ScriptOperator script;
        if (finished_the_run) {
            script = full_run();
        } else {
            // Stopped at once, then Finish: no results screen.
            script.then(click(faces::start)).then(click(faces::stop)).then(click(faces::finish));
        }
        // The start panel hides the cursor and then puts it at the top left: it stays hidden.
        auto cursor_seen = std::make_shared<std::vector<bool>>();
        script.whenever([cursor_seen](const vok::ScreenView& view) -> std::optional<vok::Action> {
            if (view.controls.visible_with_face(faces::start))
                cursor_seen->push_back(view.console.cursor_visible());
            return {};
        });
        run_span(drill, std::move(script));
        EXPECT_FALSE(cursor_seen->empty());
        EXPECT_THAT(*cursor_seen, ::testing::Each(false));

        // The newest status line: each run lays its own over the one before.
        const vok::ControlModel& controls = screen.controls();
        const vok::ControlState* status = nullptr;
        for (const vok::ControlState* control : controls.controls())
            if (control->rect == vok::Rect { 106, 52, 430, 20 } && controls.is_shown(control->id))
                status = control;
        ASSERT_TRUE(status);
        EXPECT_EQ(status->caption, settings_text(engine.state));
        for (vok::ControlId control : { status->id, student_box, student_name })
            EXPECT_THAT(controls.covering(control), ::testing::IsEmpty()) << control;
    }
}

}
}
