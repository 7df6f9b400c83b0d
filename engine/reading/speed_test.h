#pragma once

// The self-paced reading-speed tests: the text laid out in `TodoEsp` is shown page by page,
// each page ended by the student (Enter or the Time button) and timed in whole seconds, with
// the page's speed as advice after it and the speed over the whole text at the end. Nothing
// is paced and a test cannot be left before its last page.
//
// Section result: the words per minute returned; TOT_SEG, the seconds of all pages; TodoEsp,
// the file laid out again as single-block rows of the student's width for the comprehension
// check; UltTextoSel (the path) and UltPalabraSel (the file's word count) for the log;
// COLOR1 and COLOR2, the student's colours. TIEMPO and FIN_OK are not touched.

#include "engine/shell/engine_state.h"

#include <string_view>

namespace engine {

// EVALUACION(path): one text row a console row, from console row 1, column 1. `console_rows`
// is DEFI_ROWS (a page is DEFI_ROWS - 7 rows); `section` goes to the text loader. A path where
// no file exists gives 0 at once, showing nothing.
double EVALUACION(Engine&, std::string_view path, int console_rows, std::string_view section);

// EVAL2(path): two columns, from console columns 1 and 40, each row cut into pieces of the
// balanced width (static column layout at width 39), one console row a piece.
double EVAL2(Engine&, std::string_view path, int console_rows, std::string_view section);

// The words a test counts in a text row: for a row longer than 2 characters once trimmed, 1
// plus the places up to that trimmed length where a blank follows a non-blank; else 0.
int row_words(std::string_view row);

}
