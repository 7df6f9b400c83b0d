#pragma once

// The one line-wrapping rule of the project.
//
// A text is cut into lines of `width` characters:
// - CR LF (or a lone LF) ends a line; an empty line stays an empty line; a break at the very
//   end of the text does not start one more line ("abc\r\n" is one line, "" none);
// - words (runs of non-blanks) are kept whole: a line takes as many words as fit,
//   with the blanks between them; the blanks at a break are dropped (blanks that open a
//   line of the text, an indent, are kept);
// - a word longer than the width is cut at the width;
// - every line is padded with blanks to exactly `width` characters.
// Line numbers count from 1; a line beyond the last is all blanks. A width below 1 gives no
// lines and empty texts.

#include <string>
#include <string_view>
#include <vector>

namespace vok {

int wrapped_line_count(std::string_view text, int width);
std::string wrapped_line(std::string_view text, int width, int line_number);

// All the lines at once, for callers that walk a long text (wrapped_line starts over each
// time).
std::vector<std::string> wrapped_lines(std::string_view text, int width);

// Every CR LF, CR or LF replaced by one blank.
std::string breaks_to_blanks(std::string_view text);

// Every CR LF, lone CR or lone LF written as CR LF, the line end of every file we write.
std::string with_crlf(std::string_view text);

}
