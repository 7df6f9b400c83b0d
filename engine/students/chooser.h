#pragma once

// The student chooser list and the removal of a student: operations of the student module
// that no screen offers.

namespace engine {

struct Engine;

// MULTIPLE: a drop-down list of the new-student entry (text 117) and the active students from
// the current record of the selected students table on. A listed name chosen positions the
// table on that student (names matched whole; at the end when the typed text names nobody).
// The new-student entry asks for a name (at most 15 characters, upper-cased): a name the
// registration would refuse shows message 135, a registered one positions the table on it,
// and a new one is appended under the append lock. Closing the list without a choice changes
// nothing. Sets the layout offset to (0, 0).
void MULTIPLE(Engine&);

// BORRA: asks whether to remove the current student of the students table; on a yes marks it
// removed (STATUS "*") under its record lock and deletes the current-student file. A student
// without an initial evaluation is not removed (message 138). True when the student was
// removed.
bool BORRA(Engine&);

}
