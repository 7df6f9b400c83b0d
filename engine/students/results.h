#pragma once

// The results window of action 401: the current student's lines of the results file in four
// orders, with the printable report rewritten after every sort.

#include "engine/common/translations.h"
#include "platform/base/text.h"

#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct Engine;

// A results line as the window takes it: 91 columns, without its line end.
inline constexpr int results_line_width = 91;

// ORLEC: the lesson rank "01" to "08" of a lesson name (columns 1-15), by the first of texts
// 184, 185, 186, 116, 187, 115 and 161 that it holds; "07" for none. A name holding the
// initial evaluation's former name "Eval. inicial" ranks "01" as text 184 does.
std::string ORLEC(const vok::Translations&, std::string_view lesson_name);
// OREJ: the part rank "01" to "05" of a part field (columns 17-31), equal apart from trailing
// blanks to one of the part descriptions 173 to 183; "05" for anything else.
std::string OREJ(const vok::Translations&, std::string_view part);

// The lines of the results file whose student name (columns 71-90) equals `student` apart
// from trailing blanks, in file order, each cut or padded to 91 columns. A line end is CR LF
// or LF. An empty name selects nothing.
std::vector<std::string> student_results(std::string_view results_file, std::string_view student);

// The orders of the window, chosen by a radio caption: the first of texts 57, 170, 171 and
// 164 that the caption holds; a caption holding none keeps the lines' order.
enum class ResultsOrder { Lesson, Speed, Effective, Date, AsGiven };
ResultsOrder order_of(const vok::Translations&, std::string_view caption);

// The lines in that order (equal keys keep their order): by lesson rank, part rank, date and
// start time; fastest first; highest effective speed first; oldest first. A date that is not
// valid sorts first, a speed that is not a number as 0.
std::vector<std::string> sort_results(const vok::Translations&, std::vector<std::string> lines, ResultsOrder);

// RESULTADOS(first): runs the window until its Finish button, which ends the run.
[[noreturn]] void RESULTADOS(Engine&, bool first);

}
