// No caption of a lesson's screens is cut and none is hidden by another control: every lesson
// at both levels, in both languages, at 640x480, 800x600 and 1024x768, run on the headless
// desktop by the simulated student; at every screen each shown caption is laid out as the FLTK
// backend draws it, in its real faces.

#include "platform/fltk/fltk_headers.h"

#include "end_to_end/course_fixture.h"
#include "platform/fltk/look.h"

#include <gtest/gtest.h>

#include <iostream>
#include <map>
#include <sstream>

namespace course_test {
namespace {

bool shows_a_caption(const vok::ControlState& state)
{
    switch (state.kind) {
    case vok::ControlKind::Label:
    case vok::ControlKind::TextButton:
    case vok::ControlKind::Radio:
    case vok::ControlKind::CheckBox:
        return !state.caption.empty();
    case vok::ControlKind::FixedList:
    case vok::ControlKind::EditList:
        return !state.items.empty() || !state.text.empty();
    default:
        return false;
    }
}

// What the student sees of a control: its caption, or what it is.
std::string described(const vok::ControlState& state)
{
    std::ostringstream text;
    text << vok::kind_name(state.kind) << " \"" << vok::screen_text(state.caption) << "\" " << state.rect.width << "x"
         << state.rect.height << " at " << state.rect.x << "," << state.rect.y;
    return text.str();
}

// Looks at every screen: a caption drawn wider or taller than its control (cut with an
// ellipsis), and a control with a caption covered by another one.
class CaptionCheck {
public:
    std::string run;
    // Each fault once, with the first screen it was seen on.
    std::map<std::string, std::string> faults;
    int screens { 0 };

    void look(const vok::ScreenView& view)
    {
        // A screen is looked at again only once something was drawn or removed.
        if (view.transcript.entries().size() == m_drawn)
            return;
        m_drawn = view.transcript.entries().size();
        ++screens;
        for (const vok::ControlState* state : view.controls.controls()) {
            if (!shows_a_caption(*state) || !view.controls.is_shown(state->id))
                continue;
            if (!fits(*state))
                faults.try_emplace(described(*state) + " is cut", where(view));
            for (vok::ControlId other : view.controls.covering(state->id)) {
                const vok::ControlState* over = view.controls.find(other);
                // A control laid over the whole of another replaces it.
                if (over && shows_a_caption(*over) && !contains(view.controls, *over, *state))
                    faults.try_emplace(described(*state) + " is covered by " + described(*over), where(view));
            }
        }
    }

private:
    // The control's rectangle from its window's lower-left corner.
    static vok::Rect in_window(const vok::ControlModel& controls, const vok::ControlState& state)
    {
        vok::Rect rect = state.rect;
        for (const vok::ControlState* parent = controls.find(state.parent); parent && !parent->is_window()
             && parent->id != vok::desktop_control;
             parent = controls.find(parent->parent)) {
            rect.x += parent->rect.x;
            rect.y += parent->rect.y;
        }
        return rect;
    }

    static bool contains(const vok::ControlModel& controls, const vok::ControlState& outer, const vok::ControlState& inner)
    {
        const vok::Rect a = in_window(controls, outer);
        const vok::Rect b = in_window(controls, inner);
        return a.x <= b.x && a.y <= b.y && a.x + a.width >= b.x + b.width && a.y + a.height >= b.y + b.height;
    }

    bool fits(const vok::ControlState& state)
    {
        std::ostringstream key;
        key << static_cast<int>(state.kind) << '|' << state.options << '|' << state.font << '|' << state.caption << '|'
            << state.rect.width << 'x' << state.rect.height << '|' << state.text;
        for (const std::string& item : state.items)
            key << '|' << item;
        auto [known, added] = m_fitted.try_emplace(key.str(), false);
        if (added)
            known->second = vok::fit_control(state).whole;
        return known->second;
    }

    // The run and the screen: its virtual time.
    std::string where(const vok::ScreenView& view) const
    {
        return run + ", the screen at " + std::to_string(view.time / 100) + " s";
    }

    std::map<std::string, bool> m_fitted;
    std::size_t m_drawn { 0 };
};

struct Screen {
    vok::Size size;
    int language;
};

std::string name_of(const Screen& screen)
{
    return std::to_string(screen.size.width) + "x" + std::to_string(screen.size.height) + (screen.language == 1 ? " Spanish" : " English");
}

class EveryLessonScreen : public CourseRun, public ::testing::WithParamInterface<Screen> {
protected:
    static void SetUpTestSuite()
    {
        // The faces the backend draws in, on the display the test runs on.
        if (!fl_display)
            fl_open_display();
        vok::use_metric_compatible_faces();
    }
};

TEST_P(EveryLessonScreen, ShowsEveryCaptionWholeAndUncovered)
{
    ASSERT_NE(fl_display, nullptr) << "run under xvfb-run";
    CaptionCheck check;
    for (int action : { 201, 202, 203, 204, 205 }) {
        for (bool level_b : { true, false }) {
            SetUp();
            desktop_size = GetParam().size;
            std::ofstream(folders.machine / "lengua.tx", std::ios::binary) << GetParam().language;
            if (!level_b) {
                level_a();
                choices = "+-";
            }
            check.run = name_of(GetParam()) + ", lesson " + std::to_string(action - 200) + (level_b ? " level B" : " level A");
            observer = [&check](const vok::ScreenView& view) { check.look(view); };
            EXPECT_EQ(run(action, level_b), 0) << check.run;
            TearDown();
        }
    }
    EXPECT_GT(check.screens, 100);
    std::cout << check.screens << " screens looked at in " << name_of(GetParam()) << "\n";
    std::string faults;
    for (const auto& [fault, where] : check.faults)
        faults += where + ": " + fault + "\n";
    EXPECT_TRUE(check.faults.empty()) << check.faults.size() << " faults:\n" << faults;
}

INSTANTIATE_TEST_SUITE_P(Screens, EveryLessonScreen,
    ::testing::Values(Screen { { 640, 480 }, 1 }, Screen { { 640, 480 }, 2 }, Screen { { 800, 600 }, 1 },
        Screen { { 800, 600 }, 2 }, Screen { { 1024, 768 }, 1 }, Screen { { 1024, 768 }, 2 }),
    [](const ::testing::TestParamInfo<Screen>& info) {
        std::string name = name_of(info.param);
        for (char& c : name)
            if (c == ' ')
                c = '_';
        return name;
    });

}
}
