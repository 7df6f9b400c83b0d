#pragma once

// The study log writer: plausibility checks against the student's preset, one BITACORA record
// and one line of the results file "resulta.tx" for every section result it accepts.

#include "engine/shell/engine_state.h"
#include "platform/base/text.h"

#include <string>
#include <string_view>

namespace engine {

// Texts of the log writer's own checks (the initial evaluation's check uses 148 to 150).
namespace log_texts {
inline constexpr int zero_score = 400;
inline constexpr int below_minimum = 401;
inline constexpr int speed_too_high = 402;
// One of these follows each check's text: the result is refused, or kept anyway.
inline constexpr int refused = 403;
inline constexpr int kept = 404;
}

// The part description of a section code for the results file: "EJ4" text 173 ... "EV1"
// text 183; " " for any other code (the initial evaluation's "EV0").
std::string DESCRIP(const EngineState&, std::string_view section_code);

// The pace a period and a block width stand for: (60 / seconds) x (width / 5) words per
// minute, 0 for a period of 0.
double block_speed(double period_tenths, double block_width);

// One line of the results file: nine fixed-width fields (a field of width w is its value
// without trailing blanks, cut to w, then blanks up to w + 1 columns), 91 columns and CR LF.
struct ResultsLine {
    std::string_view lesson;
    std::string_view part; // DESCRIP, or the practice text's file name
    double wpm { 0 };
    double score { 0 };
    vok::Date date;
    std::string_view start_time;
    int minutes { 0 };
    std::string_view student;

    std::string format() const;
};

// The file name of a path: what follows its last "\" (or "/", for native paths).
std::string_view file_name_of(std::string_view path);

// Logs one section result. Sets `ULT_LEC` and `ULT_EJ` first, selects the log and applies the
// checks of the section code; a failed check shows its message and refuses the result when its
// reject flag is set. A refused log lock (network mode) refuses too. Returns true when the
// result was stored; the log is then on the new record. After a refusal it stands on the
// student's last record, or at its end when the student has none.
bool BITACOR(Engine&, std::string_view start_time, double start_period, std::string_view student,
    std::string_view course, std::string_view lesson, std::string_view section, double wpm, double score);

}
