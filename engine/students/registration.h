#pragma once

// The registration screen of action 101: a stored student chosen from the list, or a new one
// registered by name (a removed one typed again is reactivated), with the three screen colours.

namespace engine {

struct Engine;

// ALTA_ALUX: runs the screen. For the accepted student: the students table on its record, the
// record buffer loaded from it and its preset applied, `UltAlumno` and the current-student file
// naming it, the log selected on the student's last record; true. Nobody accepted (a refused
// name, a refused lock): false, with nothing written and the screen's controls removed.
bool ALTA_ALUX(Engine&);

}
