#pragma once

// The feedback message after a drill or a comprehension check, and the lesson progress note
// appended to it.

#include "engine/shell/engine_state.h"

#include <string>
#include <string_view>

namespace engine {

// The reading level of a speed, 1 to 6: up to 250, 251-350, 351-450, 451-550, 551-650 and
// more than 650 words per minute.
int reading_level(double wpm);

// The preset period (tenths) of a lesson's family (lesson_family): centre `nPar5b`, column
// `nPar6b`, page `nPar7b`; 0 for a name of no family.
double family_period(const EngineState&, std::string_view lesson_name);

// The feedback message: sentences of the translation table with the figures put in.
// `rate` is the drill's hit percentage or the check's grade; `grade_flag` is always true and
// changes nothing. May set `lRepite`, never clears it. Never fails.
std::string MENSAJ(Engine&, std::string_view section_code, std::string_view lesson_name, double wpm, double rate, bool grade_flag);

// The lesson progress note: CR LF CR LF and one text. After an advised repetition in a course
// lesson (its name holds text 57) it clears `lRepite` and judges the current sections row's
// part counter against `nPar9`: 336 done, else 337 (338 for an evaluation). Otherwise 325.
std::string CORE(Engine&);

}
