#pragma once

// Which of the five lessons the current student may take, as the progress tracker left the
// progress: the lessons menu and the lesson buttons show it.

#include "launcher/shell/launcher_state.h"

namespace launcher {

// Lesson n (1 to 5) is open: lesson 1 always (the initial evaluation counts from 1), every
// other once the lesson before it is complete. Only that one lesson's flag decides.
bool lesson_open(const LauncherState&, int lesson);
// Lesson n is complete: its item in the lessons menu is ticked.
bool lesson_ticked(const LauncherState&, int lesson);

// Lesson availability: ticks and enables the lessons menu's items 1 to 5 (when the menu bar
// stands), gives each lesson button its face and enables it, and leaves the focus on the open
// lesson with the highest number.
void CONFITEC(Launcher&);

}
