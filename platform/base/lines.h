#pragma once

// The one line-wrapping rule of the project.
//
// A text is cut into lines of `width` characters:
// - CR LF (or a lone LF) ends a line; an empty line stays an empty line;
// - words (runs of non-blanks) are kept whole: a line takes as many words as fit,
//   with the blanks between them; the blanks at a break are dropped;
// - a word longer than the width is cut at the width;
// - every line is padded with blanks to exactly `width` characters.
// Line numbers count from 1; a line beyond the last is all blanks.

#include <string>
#include <string_view>

namespace vok {

int wrapped_line_count(std::string_view text, int width);
std::string wrapped_line(std::string_view text, int width, int line_number);

// Every CR LF, CR or LF replaced by one blank.
std::string breaks_to_blanks(std::string_view text);

}
