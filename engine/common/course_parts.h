#pragma once

// The five lessons of the course and the part slots of each, as the study log names them: both
// programs count a student's progress by these.

#include "platform/dbf/table.h"

#include <cstdint>
#include <string>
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

// What a progress rebuild counted: the log records it looked at and the last of them as
// stored, so that a later rebuild can tell the same log grown from a log changed under it (a
// supervisor's pack, an older copy put back, a cut while other machines append).
struct CountedLog {
    std::int64_t records { 0 };
    std::string last_record {}; // its deletion mark and fields
};

// Where a progress rebuild goes on: on the first record after the counted ones that the
// filter keeps, or at the end, when the log still holds what was counted (at least as many
// records, the last counted one byte for byte as it was read). Otherwise it stands on the
// first record, and false says that everything counted must be counted anew.
bool resume_count(dbf::Table& log, const CountedLog& counted);

// Notes what a rebuild counted, the log at its end after the records it read. Leaves the log
// at its end.
void note_counted(dbf::Table& log, CountedLog* counted);

}
