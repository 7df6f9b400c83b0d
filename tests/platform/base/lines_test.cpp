/*
 * Wraps text to a fixed width and checks that the lines come out padded with blanks to that width.
 * One table of cases goes through three routes that must agree: the count, the lines fetched one
 * by one by number, and the list made in one call. The other tests cover line numbers outside the
 * text, bytes above 127, and the turning of line breaks into blanks or CR LF.
 */
#include "platform/base/lines.h"

#include <gtest/gtest.h>

#include <vector>

namespace vok {
namespace {

// Rebuilds the list from the single-line call so that it can be compared with wrapped_lines. Line
// numbers start at 1, and a count of 0 gives an empty list.
std::vector<std::string> all_lines(std::string_view text, int width)
{
    std::vector<std::string> lines;
    int count = wrapped_line_count(text, width);
    for (int n = 1; n <= count; ++n)
        lines.push_back(wrapped_line(text, width, n));
    return lines;
}

TEST(Wrapping, Rule)
{
    using Lines = std::vector<std::string>;
    struct Case {
        std::string_view name, text;
        int width;
        Lines lines;
    };
    // In "uno    dos" at width 5 the line breaks inside the four blanks, so they vanish and "uno"
    // is padded again to 5. In "a  b c" at width 6 the double blank lies inside a line and stays.
    const Case cases[] = {
        { "empty text", "", 5, {} },
        { "fits", "ab cd", 5, { "ab cd" } },
        { "padded", "ab", 5, { "ab   " } },
        { "words kept whole", "uno dos tres", 7, { "uno dos", "tres   " } },
        { "blanks at a break dropped", "uno    dos", 5, { "uno  ", "dos  " } },
        { "blanks between words kept", "a  b c", 6, { "a  b c" } },
        { "indent kept", "  uno dos", 6, { "  uno ", "dos   " } },
        { "long word cut", "abcdefghij", 4, { "abcd", "efgh", "ij  " } },
        { "long word starts a line", "ab cdefghij", 5, { "ab   ", "cdefg", "hij  " } },
        { "CR LF ends a line", "uno\r\ndos", 5, { "uno  ", "dos  " } },
        { "lone LF ends a line", "uno\ndos", 5, { "uno  ", "dos  " } },
        { "empty lines stay", "uno\r\n\r\ndos", 3, { "uno", "   ", "dos" } },
        { "final break adds nothing", "uno\r\n", 3, { "uno" } },
        { "two final breaks", "uno\r\n\r\n", 3, { "uno", "   " } },
        { "only a break", "\r\n", 2, { "  " } },
        { "trailing blanks dropped", "uno   ", 3, { "uno" } },
        { "exactly the width, then blank", "abc def", 3, { "abc", "def" } },
        { "zero width", "abc", 0, {} },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name));
        EXPECT_EQ(wrapped_line_count(c.text, c.width), static_cast<int>(c.lines.size()));
        EXPECT_EQ(all_lines(c.text, c.width), c.lines);
        EXPECT_EQ(wrapped_lines(c.text, c.width), c.lines);
    }
}

TEST(Wrapping, LinesOutsideTheTextAreBlank)
{
    // At width 4 the text fills two lines, so 3 is the first number past the end. The answer still
    // has the full width.
    EXPECT_EQ(wrapped_line("uno dos", 4, 3), "    ");
    EXPECT_EQ(wrapped_line("uno dos", 4, 0), "    ");
    EXPECT_EQ(wrapped_line("uno dos", 4, -1), "    ");
    EXPECT_EQ(wrapped_line("", 4, 1), "    ");
}

TEST(Wrapping, OemBytesAreOneCharacterEach)
{
    // "año más" in CP850.
    EXPECT_EQ(wrapped_lines("a\xA4o m\xA0s", 3), (std::vector<std::string> { "a\xA4o", "m\xA0s" }));
}

TEST(Breaks, BecomeOneBlankEach)
{
    EXPECT_EQ(breaks_to_blanks("uno\r\ndos\ntres\rcuatro"), "uno dos tres cuatro");
    EXPECT_EQ(breaks_to_blanks("\r\n\r\n"), "  ");
    // LF before CR is not a pair, so each of the two gives its own blank, while CR LF together
    // gives one.
    EXPECT_EQ(breaks_to_blanks("\n\r"), "  ");
    EXPECT_EQ(breaks_to_blanks("sin saltos"), "sin saltos");
}

TEST(Breaks, AreWrittenAsCrLf)
{
    EXPECT_EQ(with_crlf("uno\r\ndos\ntres\rcuatro\n"), "uno\r\ndos\r\ntres\r\ncuatro\r\n");
    EXPECT_EQ(with_crlf("\n\r"), "\r\n\r\n"); // LF then a lone CR: two line ends
    EXPECT_EQ(with_crlf("sin saltos"), "sin saltos");
}

}
}
