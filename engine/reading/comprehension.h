#pragma once

// The comprehension check that follows every practice and reading-speed test: an intro screen
// with Skip, then questions of five candidate lines, one from the text just read (`TodoEsp`)
// and four from the distractor text, against a countdown, and a result screen with the grade
// and the feedback message. Random choices come from the clock, as the course always had them.
//
// Where the check is stricter than the course's first engine, each for a fault it had:
//  - The grade divides by the questions the check can ask. A last candidate set with fewer
//    than five lines is never asked, so it is not counted (23 candidate lines capped the grade
//    at 80 %); when the text has no line left for a next question, the questions asked so far
//    are the divisor. Questions left unanswered by Finish, a close or the time-out count.
//  - Every question shown holds a line of the text read, also a first question of fewer than
//    five candidates.
//  - A distractor text that is missing or yields no line, and a candidates table that cannot
//    be opened, emptied or filled, give a message and the grade 0, as a skipped check does.
//    A missing per-machine candidates table is made afresh (it is scratch space).
//  - The countdown runs on the GUI thread, and the tick that reaches 0 ends the questions:
//    no answer is counted after it, and nothing writes `CRT` once the questions are over.

#include "engine/shell/engine_state.h"

#include <string>
#include <string_view>
#include <vector>

namespace engine {

namespace comprehension_texts {
inline constexpr int no_distractor = 570;  // followed by the distractor's path on a new line
inline constexpr int no_candidates = 571;  // followed by the table's own error on a new line
}

// RDATA(section, distractor, width, paired, seconds, wpm): runs the whole check and returns
// its grade, 0 to 100 unrounded (0 when skipped or when it cannot take place). `section`
// chooses the Repeat of the result screen: greyed for "EVI", "H" for codes holding "EV",
// else "X"; Continue leaves "T" (CRT). `width` wraps the distractor text; `paired` is not
// used (every distractor line is a row of its own). `seconds` (reading time) gives the time
// allowed; `wpm` is shown and judged on the result screen. The student box and block-width
// line it puts up stay on the window: their ids are added to `left_up` for the caller to
// remove. A text read without any line to ask about ends the program (text 196).
double RDATA(Engine&, std::string_view section, std::string_view distractor, double width, bool paired, double seconds,
    double wpm, std::vector<vok::ControlId>& left_up);

// ---- The check's rules, one place each

// FORMA(seconds): minutes and seconds in 6 characters: "  1:15", " 10:00", "- 0:01".
std::string FORMA(double seconds);

// CUENTABLOQUES: the rows of a laid-out text that hold more than blanks.
int CUENTABLOQUES(std::string_view rows);

// The questions a check can ask with this many candidate lines and non-empty text rows: one
// for every five text rows begun, but only as many as there are full sets of five candidates
// (one question when there are fewer than five candidates, none without any).
int question_count(int candidates, int text_rows);

// The seconds allowed: ten times the reading time of one text row for each question, whole.
int time_allowed(double reading_seconds, int all_rows, int questions);

// The candidate lines a check draws from the distractor text, in the order they go into the
// candidates table: up to 100 consecutive lines of the text laid out at `width` (one row a
// line), starting at a line chosen by `seconds` (whole seconds since midnight), ordered by
// their character at `key_column` (6 to 20) from greatest to least; blank lines dropped.
// Each is a 102-character row.
std::vector<std::string> candidate_lines(std::string_view distractor, int width, long long seconds, int key_column);

// The key column of a check, from the whole seconds since midnight: 6 to 20.
int key_column(long long seconds);

}
