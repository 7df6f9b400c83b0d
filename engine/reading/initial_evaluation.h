#pragma once

// A new student's initial reading evaluation: the intro and text information screens, the
// one-column reading-speed test on "EINICIAL.TXT" of the language, the comprehension check,
// the "EV0" log record and the student record (speed, date, start width and period).
//
// A student who declines, whose result the log writer refuses, or whose record cannot be
// stored gets the exit request mark in the current-student file ("@" and the stored name), so
// the launcher ends and the next start asks again. Where this is stricter than the course's
// first engine, each for a fault it had:
//  - A missing or empty evaluation text is found before anything is shown: a message names
//    it, and the exit request mark is written (the test ran on nothing, and the check then
//    ended the program, or a skipped check logged and stored a speed of 0).
//  - A student record that cannot be stored after a logged result (its lock refused) is not
//    reported as success: the exit request mark is written and false returned.

#include "engine/shell/engine_state.h"

namespace engine {

namespace evaluation_texts {
inline constexpr int missing_text = 590; // followed by the file's path on a new line
}

// EV_INICIAL(): true when the evaluation was logged and stored, or when the sections table
// offers none ("EVI") or the student declined; false otherwise.
bool EV_INICIAL(Engine&);

}
