#pragma once

// The engine's progress rebuild: the part counters and part seconds of the current student,
// derived from the study log whenever they are needed, never stored.

#include "engine/shell/engine_state.h"

#include <string_view>

namespace engine {

// The lesson a log or sections record belongs to: the smallest of the digits 1 to 5 that its
// lesson name holds; 0 when it holds none (own-text lessons, the initial evaluation).
int lesson_of(std::string_view lesson_name);

// The family of a lesson name, tested in this order (case as written): 1 centre (the name
// holds "1" or "Cen"), 2 column ("2", "3" or "Col"), 3 page ("4", "5" or "g"); 0 for none.
int lesson_family(std::string_view lesson_name);

// The part slot, 1 to 4, of a section code in lesson 1 to 5 (the code begins with the slot's
// code); 0 when the code has no slot there.
int part_slot(int lesson, std::string_view section_code);

// Rebuilds `EJ`, `EJ_SEGS`, `ULT_EJ` and `ULT_LEC` from the log as filtered to the current
// student, walking it in record order. Leaves the log selected, at its end. Returns true.
bool CHECA_ESTADO(Engine&);

}
