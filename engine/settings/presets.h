#pragma once

// The three reading presets: their files, the dialog values that hold one of them while the
// presets dialog runs, and the preset application at every engine start (PCARGA), which sets
// the engine's preset values, the level-B flag and its file, and the lesson records' pace.

#include "engine/common/preset_line.h"
#include "engine/shell/engine_state.h"

#include <array>
#include <optional>
#include <string>

namespace engine {

// Translation texts of the preset routines.
namespace preset_texts {
inline constexpr int level_b = 389;
inline constexpr int other_level = 390;
inline constexpr int value_refused = 510; // then the value's label and the value
inline constexpr int whole_number_from = 511; // + minimum + 512 + maximum
inline constexpr int whole_number_to = 512;
inline constexpr int file_damaged = 513; // then the file
inline constexpr int not_saved = 514; // then the file's error
inline constexpr int level_not_recorded = 515; // then the file's error
}

// The presets dialog's fields: the entry fields of its ten lists (r1, r2, r3, r4, r5, r6, r8,
// r9, r10, r12) and its four check boxes (r6i to r9i). Routines called while the dialog is
// not built get the empty set, which changes nothing on screen.
struct PresetFields {
    std::array<vok::ControlId, 10> lists {};
    std::array<vok::ControlId, 4> boxes {};
};

// The preset file of a preset number (1, 2, 3), in the install folder.
std::string preset_file(const EngineState&, int preset);

// The dialog values as a preset, and a preset into the dialog values (the level as text 389 or
// 390; it counts as level B when it begins with text 389).
vok::preset::Values dialog_values(const EngineState&);
void set_dialog_values(EngineState&, const vok::preset::Values&);

// The fields from the dialog values, and the dialog values from the fields.
void set_fields(Engine&, const PresetFields&);
void take_fields(Engine&, const PresetFields&);

// Loads preset 1, 2 or 3 into the dialog values: from its file, or its factory defaults when the
// file is missing (then the fields are left as they are) or damaged (with a message). Sets the
// fields unless the dialog is being built (pLinicio, which the first load from a file clears).
void PLEER(Engine&, int preset, const PresetFields&);
// Writes the selected preset, from the fields, into its file. A value that is not a whole number
// within its column's range is refused with a message naming it, and nothing is written; a write
// that fails is reported.
enum class Saved { written, none_selected, refused, not_written };
Saved PGRABAR(Engine&, const PresetFields&);
// The factory defaults of the selected preset into the dialog values and the fields.
void PRESTAURAR(Engine&, const PresetFields&);

// Applies preset 1, 2 or 3 (any other number: 2): the preset values, lNivelB and the level-B flag
// file "lNivelB.tx" of the machine folder, then the block width, period and exposure of every
// lessons-table record from the one the table stands on (at engine start its first) to the end.
// Single-user mode writes them into the table; network mode gives them to this run's lesson
// buffer only (`lesson_paces`). Leaves the lessons table selected, at its end.
void PCARGA(Engine&, double preset);

}
