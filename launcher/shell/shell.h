#pragma once

// The launcher: start-up, the main window with its toolbar, the engine run through the launch
// request file, help-id labels and the one way the launcher ends.

#include "launcher/shell/launcher_state.h"

#include <optional>
#include <string>
#include <string_view>

namespace launcher {

// The study advisor's and the tooltips' entry points, as far as they have landed
// (launcher/shell/subsystems.cpp).
Hooks subsystem_hooks();

// One launcher process on a desktop; its exit code (0 at the end of the main event loop and
// after APPQUIT, 1 after a fatal error).
int run(vok::Desktop&, const vok::Folders&, Hooks = subsystem_hooks());
int run(Launcher&);

// Start-up in its order, then the main event loop; returns when that loop ends.
void MAIN(Launcher&);
// Closes the tables and ends the launcher at once, without a message.
[[noreturn]] void APPQUIT(Launcher&);
// A fatal error: the message in a box, the tables closed, the launcher ended.
[[noreturn]] void quit_sequence(Launcher&, std::string_view message);

// Opens a table of the install folder, shared, in work area 1 for the length of one step. A
// table in use gets `in_use` (fatal); a missing or damaged one its own message (fatal too).
vok::dbf::Table& open_shared(Launcher&, std::string_view path, std::string_view alias, std::string_view in_use);

// ---- Start-up rules
// The practice courses' lesson names from the lessons table, in record order.
void read_practice_lessons(Launcher&, vok::dbf::Table& lessons);
// Whether start-up must run the registration: the current-student file names no student with
// an initial evaluation (names compared exactly).
bool needs_registration(Launcher&);
// After the registration: whether a current student stands (a file that is neither empty nor
// marked "@" at its start, and an active student in the table).
bool registration_left_student(Launcher&);

// ---- The language chooser
struct LanguageChoice {
    int language { 1 };
    // The outcome of writing the language choice file, when the chooser wrote it.
    vok::Status written;
};
// Shows the chooser over the main window and waits; the language picked, or the one the
// language choice file already names (Spanish when it names none, which is then written).
LanguageChoice LENGUA(Launcher&);

// ---- Menus
// The menu bar of the main window; sets oMenubar1 and oMenu2.
void CREATEMENUSYSTEM(Launcher&);
// The pop-up menus of the centre, column and page practice buttons.
void CREATEMENUPRA1(Launcher&, vok::ControlId button);
void CREATEMENUPRA2(Launcher&, vok::ControlId button);
void CREATEMENUPRA3(Launcher&, vok::ControlId button);

// ---- The engine run
// Puts `code` in the launch request file, runs the engine and waits; then tests the level-B
// flag file. False, after a message, when the request could not be written or the engine not
// started: nothing ran.
bool RUSH(Launcher&, int code);
// The refresh after a run from the toolbar, a lesson button or the menu bar.
void refresh_after_run(Launcher&);
// An engine run with `code`, then the full refresh.
void run_action(Launcher&, int code);

// ---- The main window
// Built hidden, then shown, focused and made the application window; sets oWin, drawingArea.
void build_main_window(Launcher&);
// The toolbar box, its buttons and the logo.
void build_toolbar(Launcher&);
// Serves the window until a close request.
void main_event_loop(Launcher&);
// Lesson button n's key handler: Enter or Space runs lesson n once, with the refresh.
void TECLADO(Launcher&, int lesson, int key);

// ---- Help-id labels
// The 8-character hint key of a help id: the language and the id, four digits each.
std::string hint_key(int language, int help_id);
// The hint key of a control's help-id label; nothing when it has none.
std::optional<std::string> hint_key_of(const Launcher&, vok::ControlId);

}
