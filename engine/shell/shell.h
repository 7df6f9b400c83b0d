#pragma once

// The lesson engine's shell: start-up, the one-action dispatcher, the record buffers, the
// record-lock routines and the one way a run ends.

#include "engine/common/time_of_day.h"
#include "engine/shell/engine_state.h"

#include <optional>
#include <string>
#include <string_view>

namespace engine {

// The later subsystems' entry points, as far as they have landed (engine/shell/subsystems.cpp).
Hooks subsystem_hooks();

// One engine run on a desktop: start-up, the action of the launch request file, the end.
// Returns the program's exit code (0 after an action, 1 after a fatal error).
int run(vok::Desktop&, const vok::Folders&, Hooks = subsystem_hooks());
int run(Engine&);

// Start-up in its order, then the dispatcher; never returns (ends through end_run).
[[noreturn]] void MAIN(Engine&);
// Runs the action of `action` (nothing for no code or an unknown one), then ends the run.
[[noreturn]] void MENUDISPATCHER(Engine&, std::optional<int> action);

// The end of every run: colour reset, console cleared, all tables closed, process ended.
[[noreturn]] void end_run(Engine&, int code = 0);
// A fatal error: the message in a box, then the end of the run.
[[noreturn]] void fatal_error(Engine&, std::string_view message);
// "** PROBLEMAS CON EL ARCHIVO DE <NAME>. REPORTAR AL SUPERVISOR. **"
std::string in_use_message(std::string_view table_name);

// Texts of the file problems a screen reports in the chosen language.
namespace file_texts {
inline constexpr int unreadable = 500;
inline constexpr int not_appended = 501;
inline constexpr int record_not_added = 502;
inline constexpr int value_cut = 503;
inline constexpr int record_not_written = 504;
inline constexpr int not_written = 505;
inline constexpr int not_locked = 768;
}
// Text `text`, then the file `path` (system style) by its place and the reason of `status`.
std::string file_problem(const Engine&, int text, std::string_view path, const vok::Status&);
// Text `text` about `table`, named by its place, and the reason of `status`.
std::string file_problem(Engine&, int text, const vok::dbf::Table&, const vok::Status&);
// A record of `table` that could not be written: a value too wide for its field, or else.
std::string record_problem(Engine&, const vok::dbf::Table&, const vok::Status&);

// Opens a table of the run in a work area (shared in network mode, else exclusive). A table
// in use by another program gives the fixed in-use message naming `display_name`; a missing
// or damaged file the message naming the file; both are fatal.
void open_table(Engine&, int area, std::string_view path, std::string_view alias, std::string_view display_name);

// ---- Start-up rules, each from a file's contents
// "2" at the start gives language 2; anything else language 1.
int language_from_choice(std::string_view contents);
// Characters 6 to 8 of the launch request file, when they are three digits.
std::optional<int> action_from_request(std::string_view contents);
// Network mode: the network mode file exists and does not begin with "1".
bool network_mode_from(const std::optional<std::string>& contents);
// The current-student file read as the system does: line breaks as blanks, trailing blanks off.
std::string normalised_student_name(std::string_view contents);
// Makes the current student's record current in the students table and sets `UltAlumno`:
// the active student the current-student file names (trimmed names equal), else nobody
// (" ", end of table).
void choose_current_student(Engine&);

// ---- Record buffers
// The current students-table record into the W2_ buffer (blank at the end of the table).
bool ALUX_AW(Engine&);
// The current lessons-table record into the W1_ buffer (blank beyond the last record).
bool VOKX_AW(Engine&);
// The W2_ buffer into the current students-table record, under that record's lock. A refused
// lock (its message already shown) gives false and writes nothing; a field that cannot take
// its value gives false and a message, the other fields being written all the same.
bool WA_ALUX(Engine&);
// The W2_ buffer into the students-table record, without a lock (its caller holds one): every
// field is written even when one is refused; the first failure is returned.
vok::Status write_student_buffer(vok::dbf::Table&, const EngineState&);

// ---- Record locks (network mode; single-user mode locks nothing and succeeds at once)
// The current record of the selected work area: 11 tries, a pause of up to one second after
// each failed one (a key ends it early and is consumed), then message 395 and false. A failure
// other than another program's lock gives its own message (not_locked) and false at once.
bool RLOQUEA(Engine&);
// Busy: another program held the record through every try; Refused: the lock failed for a
// reason of its own. Either was said.
enum class LockOutcome { Granted, Busy, Refused };
// As RLOQUEA, telling the two refusals apart.
LockOutcome lock_record(Engine&);
// As RLOQUEA, for the screens that say message 395 once more after the lock routine did.
bool lock_saying_busy_twice(Engine&);
// The lock before an append: as RLOQUEA, with message 396.
bool FLOQUEA(Engine&);
// Releases the selected work area's record locks.
void UNLOQUEA(Engine&);

// The layout offset `Q`, `QQ` of the screen class: (0, 0), (80, 83) or (192, 167).
void set_layout_offset(EngineState&);
// `QQ` for a screen whose lowest frame stands `layout_foot` pixels above its origin: at 640x480,
// raised so that the frame stands on the bottom button bar instead of under it.
int clear_of_bottom_bar(const EngineState&, int layout_foot);

// The time-of-day functions, shared with the launcher; TIM also of the run's clock.
using vok::SEGUNDOS;
using vok::TIEMPO;
using vok::TIM;
inline std::string TIM(Engine& engine) { return vok::TIM(engine.desktop.clock()); }

}
