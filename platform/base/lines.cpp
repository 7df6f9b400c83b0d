/*
 * Wraps text to a fixed width and normalises line breaks. Counting, fetching one line and listing
 * them all share a single walker, so they agree on where lines break; it hands out unpadded
 * pieces, and the callers that return text pad them. A width below 1 gives no lines.
 */
#include "platform/base/lines.h"

#include "platform/base/text.h"

namespace vok {

namespace {

// Walks the lines of a wrapped text, handing each (unpadded) to `visit`, which returns false
// to stop early.
template<typename Visit>
void for_each_line(std::string_view text, int width, Visit visit)
{
    if (width < 1)
        return;
    auto limit = static_cast<size_t>(width);

    size_t position = 0;
    while (position < text.size()) {
        size_t line_end = text.find('\n', position);
        // A final '\n' ends the last line without opening another: "a\n" is one line, "a\n\nb"
        // three.
        size_t next = line_end == std::string_view::npos ? text.size() : line_end + 1;
        if (line_end == std::string_view::npos)
            line_end = text.size();
        std::string_view line = text.substr(position, line_end - position);
        // Only a '\r' directly before a '\n' belongs to the break; one at the very end of the text
        // stays.
        if (line.ends_with('\r') && line_end < text.size())
            line.remove_suffix(1);
        position = next;

        if (line.empty()) {
            if (!visit(line))
                return;
            continue;
        }

        size_t start = 0;
        bool first_piece = true;
        while (start < line.size()) {
            // Continuation pieces lose their leading blanks, while the first keeps its
            // indentation.
            if (!first_piece) {
                start = line.find_first_not_of(' ', start);
                if (start == std::string_view::npos)
                    break;
            }
            first_piece = false;

            size_t rest = line.size() - start;
            // The default cut splits a word longer than the width: "abcdefg" at width 3 gives
            // "abc", "def", "g".
            size_t cut = start + limit;
            if (rest <= limit) {
                cut = line.size();
            } else {
                // The last blank within reach that follows a word ends this line.
                for (size_t candidate = start + limit; candidate > start; --candidate) {
                    // "ab cd ef" at width 5 finds the blank at index 5 and gives "ab cd", then
                    // "ef". The index stays in range because `rest` exceeds `limit`, and `cut`
                    // always lies past `start`, so the loop advances.
                    if (line[candidate] == ' ' && line[candidate - 1] != ' ') {
                        cut = candidate;
                        break;
                    }
                }
            }
            if (!visit(trim_right(line.substr(start, cut - start))))
                return;
            start = cut;
        }
    }
}

}

int wrapped_line_count(std::string_view text, int width)
{
    int count = 0;
    for_each_line(text, width, [&](std::string_view) {
        ++count;
        return true;
    });
    return count;
}

std::string wrapped_line(std::string_view text, int width, int line_number)
{
    std::string_view found;
    int number = 0;
    // Lines count from 1; a number outside the text leaves `found` empty and gives a blank line.
    if (line_number >= 1) {
        for_each_line(text, width, [&](std::string_view line) {
            if (++number < line_number)
                return true;
            found = line;
            return false;
        });
    }
    return pad_right(found, width);
}

std::vector<std::string> wrapped_lines(std::string_view text, int width)
{
    std::vector<std::string> lines;
    for_each_line(text, width, [&](std::string_view line) {
        lines.push_back(pad_right(line, width));
        return true;
    });
    return lines;
}

std::string breaks_to_blanks(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        // Skips to the '\n' of a pair, so "a\r\nb" becomes "a b" with one blank.
        if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
            ++i;
        out += (c == '\r' || c == '\n') ? ' ' : c;
    }
    return out;
}

std::string with_crlf(std::string_view text)
{
    std::string out;
    out.reserve(text.size() + text.size() / 32);
    for (size_t i = 0; i < text.size(); ++i) {
        char const c = text[i];
        if (c != '\r' && c != '\n') {
            out += c;
            continue;
        }
        out += "\r\n";
        // Consumes the '\n' of an existing pair, so text that already uses "\r\n" comes out
        // unchanged.
        if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
            ++i;
    }
    return out;
}

}
