#pragma once

// The five lessons of the course and the part slots of each, as the study log names them: both
// programs count a student's progress by these.

#include "platform/dbf/table.h"

#include <cstdint>
#include <string_view>

namespace vok {

// The lesson a log or sections record belongs to: the smallest of the digits 1 to 5 that its
// lesson name holds; 0 when it holds none (own-text lessons, the initial evaluation).
int lesson_of(std::string_view lesson_name);

// The part slot, 1 to 4, of a section code in lesson 1 to 5 (the code begins with the slot's
// code); 0 when the code has no slot there. Slot 4 is the evaluation; lesson 1 has none.
int part_slot(int lesson, std::string_view section_code);

inline constexpr int evaluation_slot = 4;

// Whether a log record's stored name (its ALUMNO bytes, as read in place) is the student's:
// both trimmed, then equal exactly, so "ANA" never takes "ANABEL"'s records. Another writer's
// NUL padding reads as blanks.
bool names_student(std::string_view stored, std::string_view student);

// Where a progress rebuild goes on, the log being only ever appended to: on the first record
// after the `counted` ones looked at before that the filter keeps (from the top for none), or
// at the end. A log holding fewer records than that is another log: it stands on its first
// record then, and false says that everything counted must be counted anew.
bool resume_count(dbf::Table& log, std::int64_t counted);

}
