#pragma once

// The engine's progress rebuild: the part counters and part seconds of the current student,
// derived from the study log whenever they are needed, never stored.

#include "engine/common/course_parts.h"
#include "engine/shell/engine_state.h"

#include <string_view>

namespace engine {

// The lesson of a lesson name and the part slot of a section code: one rule for both programs.
using vok::lesson_of;
using vok::part_slot;

// The family of a lesson name, tested in this order (case as written): 1 centre (the name
// holds "1" or "Cen"), 2 column ("2", "3" or "Col"), 3 page ("4", "5" or "g"); 0 for none.
int lesson_family(std::string_view lesson_name);

// The count of the current student's log records that the rebuilds keep, brought up to date
// with the records appended since the last one, by this engine or another; what is published
// stays as it is. Nothing without a log. The log is left at its end; the selected area stays.
const EngineState::LogCount* count_log(Engine&);

// Rebuilds `EJ`, `EJ_SEGS`, `ULT_EJ` and `ULT_LEC` from the log as filtered to the current
// student, walking it in record order. What an earlier rebuild of the run counted for the same
// student stands while the log still holds it: only the records appended since, by this engine
// or another, are read. A log changed otherwise is counted anew.
// Leaves the log selected, at its end. Returns true.
bool CHECA_ESTADO(Engine&);

}
