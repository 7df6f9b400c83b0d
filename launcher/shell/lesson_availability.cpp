/*
 * Works out from the student's progress which lessons are open and which are complete, and shows
 * both in the lessons menu and on the lesson buttons. CONFITEC only reads the state, so the
 * progress must be rebuilt before it is called.
 */
#include "launcher/shell/lesson_availability.h"

namespace launcher {

namespace {

// The lesson number is added to these: lesson 3 shows face 124 when open and 144 when closed.
constexpr int first_open_face = 121;
constexpr int first_closed_face = 141;

}

bool lesson_open(const LauncherState& state, int lesson)
{
    if (lesson < 1 || lesson > 5)
        return false;
    if (lesson == 1)
        return state.EV_INI > 0;
    // Lesson 4, for example, looks at LE_COMP[3]; the range test above keeps the index within 1 to
    // 4.
    return state.LE_COMP[static_cast<std::size_t>(lesson - 1)];
}

bool lesson_ticked(const LauncherState& state, int lesson)
{
    return lesson >= 1 && lesson <= 5 && state.LE_COMP[static_cast<std::size_t>(lesson)];
}

void CONFITEC(Launcher& launcher)
{
    LauncherState const& state = launcher.state;
    vok::Desktop& desktop = launcher.desktop;
    for (int lesson = 1; lesson <= 5; ++lesson) {
        desktop.set_item_checked(state.oMenu2, lesson, lesson_ticked(state, lesson));
        desktop.set_item_enabled(state.oMenu2, lesson, lesson_open(state, lesson));
    }
    for (int lesson = 1; lesson <= 5; ++lesson) {
        vok::ControlId const button = state.oXbp4x[static_cast<std::size_t>(lesson)];
        bool const open = lesson_open(state, lesson);
        desktop.set_face(button, (open ? first_open_face : first_closed_face) + lesson);
        desktop.enable(button, open);
        if (open)
            desktop.set_focus(button);
    }
}

}
