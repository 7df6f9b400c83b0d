#pragma once

// The section steps of a lesson run: what happens to one drill, practice or evaluation section
// between its intro screen and the frame's restart test (the steps themselves are declared in
// lesson.h beside the frame that calls them). They run the section, apply the progress rules
// that end a run early, log the result and warn about a slow period.
//
// Runners reach the steps through `SectionRunners` (lesson.h); an empty slot leaves its section
// out. A runner joins with one line in section_runners() (engine/lesson/runners.cpp):
//     runners.EJERCICIO = [](LessonRun& run, bool show) { return EJERCICIO(run.engine, show); };
// What each runner must leave behind for the steps is listed at the top of lesson.h.
//
// Where these steps are stricter than the course's first engine, each for a fault it had:
//  - A practice or test whose text file is missing or holds no text is neither run, checked
//    nor logged: message 480 names the file and the run ends. (It logged the stale FIN_OK,
//    text and word count of the previous section.)
//  - So is a phrase-spotting drill whose drill text or phrase file is missing or holds no
//    text: message 560 names the file and the run ends.
//  - A course lesson's evaluation is timed, titled, counted, checked and logged on its
//    evaluation text W1_TEXTO_Y. (It timed that text and judged comprehension of another.)
//  - The slow-period warning judges the period of the section just run, TIEMPO x 10 as the log
//    stores it, also after a refused result. (It read LAPSO_FIN of an older log record.)

#include "engine/lesson/lesson.h"

#include <string>

namespace engine {

namespace step_texts {
inline constexpr int given_up = 263;       // unfinished drill or practice
inline constexpr int given_up_other = 269; // the same for "EJ5", "EJ8" and "PR1"
inline constexpr int slow_period = 264;    // 264 to 268: the three-line slow-period message
inline constexpr int missing_text = 480;   // followed by the file's path on a new line
inline constexpr int missing_drill_file = 560; // the same for a drill's text or phrase file
}

// The progress rule of a drill section: the lesson is one the section counts for and its part
// seconds for that lesson and slot are still below TIEMPO_EJ (as of the last rebuild).
bool drill_still_required(const EngineState&, const Section&);

// The skip rule of a practice section: the lesson is one the section counts for and its
// practice part counter is still 0.
bool practice_still_required(const EngineState&, const Section&);

// The score of a drill: MAX(0, nAciertos - nDesaciertos) / MAX(1, nCheca) x 100, not capped.
double drill_score(const EngineState&);

// The period a section ends with in tenths, as the log stores it (whole tenths).
double logged_period(const EngineState&);

// The text a practice or test reads: the chosen text in an own-text lesson; else the lesson's
// reading text for a practice and its evaluation text for a test; without trailing blanks.
std::string section_text(const EngineState&, const Section&);

}
