/*
 * Pins down the helpers for comparing, trimming, padding and converting text, the formula
 * functions with capital names, and the reading and writing of dates. Most tests are tables of
 * input and expected result, with independent rows. The formula functions answer odd input with a
 * fixed value, such as zero, an empty text or a row of asterisks. Date parsing instead returns no
 * value when the text is not a real date.
 */
#include "platform/base/text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace vok {
namespace {

// The two sides are not interchangeable: the left text is cut to the length of the right one, so
// to speak, and then compared. That is why "EJ2 " matches "EJ2" but not the other way round.
TEST(TextComparison, PrefixRuleOfTheSystem)
{
    struct Case {
        std::string_view left, right;
        bool equal;
    };
    const Case cases[] = {
        { "GARCIA LUIS", "GARCIA", true },   // a look-up keeps every name that begins so
        { "GARCIA", "GARCIA LUIS", false },  // a longer right text never matches
        { "GARCIA", "", true },              // an empty search matches everything
        { "", "", true },
        { "", "A", false },
        { "EJ2", "EJ2", true },
        { "EJ2 ", "EJ2", true },
        { "EJ2", "EJ2 ", false },            // trailing blanks on the right count
        { "garcia", "GARCIA", false },       // case counts
        { "\xA5" "ANDU", "\xA5", true },     // OEM bytes compare as bytes
    };
    for (const auto& c : cases) {
        EXPECT_EQ(begins_with(c.left, c.right), c.equal) << '"' << c.left << "\" = \"" << c.right << '"';
    }
}

// Here the sides can be swapped, unlike in begins_with: blanks at the end of either are ignored. A
// leading blank or a final tab still makes the texts differ.
TEST(TextComparison, ExactIgnoresOnlyTrailingBlanks)
{
    struct Case {
        std::string_view left, right;
        bool equal;
    };
    const Case cases[] = {
        { "ANA", "ANA   ", true },
        { "ANA   ", "ANA", true },
        { "ANA", "ANA LUISA", false },
        { " ANA", "ANA", false },
        { "", "    ", true },
        { "ANA\t", "ANA", false },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(equals_exact(c.left, c.right), c.equal) << '"' << c.left << "\" == \"" << c.right << '"';
    }
}

TEST(TextComparison, Contains)
{
    EXPECT_TRUE(contains("LECCION 1", "CION"));
    EXPECT_TRUE(contains("abc", ""));
    EXPECT_FALSE(contains("abc", "abcd"));
    EXPECT_FALSE(contains("", "a"));
}

TEST(TextShape, TrimAndPad)
{
    EXPECT_EQ(trim("  a b  "), "a b");
    EXPECT_EQ(trim_left("  a "), "a ");
    EXPECT_EQ(trim_right("  a "), "  a");
    EXPECT_EQ(trim("    "), "");
    // Trimming removes blanks and leaves CR and LF, so a line end survives it.
    EXPECT_EQ(trim_right("a\r\n"), "a\r\n");

    EXPECT_EQ(pad_right("ab", 4), "ab  ");
    EXPECT_EQ(pad_right("abcdef", 4), "abcd");
    EXPECT_EQ(pad_left("ab", 4), "  ab");
    // Text that is too long loses its right end even when padding goes on the left: "abcdef" at 4
    // gives "abcd", not "cdef".
    EXPECT_EQ(pad_left("abcdef", 4), "abcd");
    EXPECT_EQ(pad_right("ab", 0), "");
    EXPECT_EQ(pad_left("ab", -3), "");
}

TEST(TextShape, CaseCoversSpanishLetters)
{
    // The literals are broken before "e" and "E" because a hex escape swallows every hex digit
    // that follows, so "\x81e" would be one escape.
    EXPECT_EQ(to_upper("mu\xA4oz \xA0ngel g\x81" "e\x82"), "MU\xA5OZ \xB5NGEL G\x9A" "E\x90");
    EXPECT_EQ(to_lower("MU\xA5OZ \xB5NGEL G\x9A" "E\x90"), "mu\xA4oz \xA0ngel g\x81" "e\x82");
    EXPECT_EQ(to_upper("\xA1\xA2\xA3"), "\xD6\xE0\xE9"); // í ó ú
    EXPECT_EQ(to_upper("\xA8\xAD" "123@"), "\xA8\xAD" "123@");   // ¿ ¡ and digits stay
    EXPECT_EQ(to_upper("\x98"), "\x98");                  // ÿ has no capital in CP850
}

// The result has exactly the asked width, right-aligned, or is filled with asterisks. The fit has
// to be judged after rounding: 99.5 at width 2 becomes 100, which needs three places, so it gives
// "**".
TEST(Formulas, STR)
{
    struct Case {
        double x;
        int width;
        std::string_view text;
    };
    const Case cases[] = {
        { 42, 5, "   42" },
        { 2.5, 3, "  3" },      // halves away from zero
        { 3.5, 3, "  4" },
        { -2.5, 3, " -3" },
        { 2.49, 3, "  2" },
        { -0.4, 3, "  0" },     // never "-0"
        { 0, 1, "0" },
        { 12345, 5, "12345" },
        { 123456, 5, "*****" }, // too wide: the column keeps its width
        { -1234, 4, "****" },   // the sign needs a place too
        { -123, 4, "-123" },
        { 99.5, 2, "**" },      // rounding makes it wide
        { 1e300, 10, "**********" },
        { std::numeric_limits<double>::infinity(), 3, "***" },
        { std::nan(""), 3, "***" },
        { 7, 0, "" },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(STR(c.x, c.width), c.text) << "STR(" << c.x << ", " << c.width << ")";
    }
    // Without a width the number is set in ten places.
    EXPECT_EQ(STR(7), "         7");
}

TEST(Formulas, INTIsTowardsZero)
{
    // Rounding down would agree here and differ on the next line, where -7.9 must give -7 and not
    // -8.
    EXPECT_EQ(INT(7.9), 7);
    EXPECT_EQ(INT(-7.9), -7);
    EXPECT_EQ(INT(0.5), 0);
    EXPECT_EQ(INT(12), 12);
}

// The result is a - b * floor(a / b). For -7 and 3 the floor is -3, so -7 + 9 = 2, where std::fmod
// would give -1.
TEST(Formulas, MODHasTheSignOfTheDivisor)
{
    struct Case {
        double a, b, result;
    };
    // In the last row the floor is -1, and -1e-20 + 1 rounds to exactly 1 in a double. That equals
    // the divisor, which lies outside the range of a remainder, so 0 is expected.
    const Case cases[] = {
        { 7, 3, 1 },
        { -7, 3, 2 },
        { 7, -3, -2 },
        { -7, -3, -1 },
        { 6, 3, 0 },
        { -6, 3, 0 },
        { 7, 0, 7 },   // a divisor of 0 gives a
        { -7, 0, -7 },
        { 0, 0, 0 },
        { 5.5, 2, 1.5 },
        { -0.5, 2, 1.5 },
        { -1e-20, 1, 0 }, // never b itself
    };
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(MOD(c.a, c.b), c.result) << "MOD(" << c.a << ", " << c.b << ")";
    }
}

TEST(Formulas, DivisionByZeroGivesZero)
{
    EXPECT_EQ(divide(10, 4), 2.5);
    EXPECT_EQ(divide(-10, 4), -2.5);
    EXPECT_EQ(divide(10, 0), 0);
    EXPECT_EQ(divide(0, 0), 0);
    EXPECT_EQ(divide(-3, -0.0), 0);
    // Zero and negative zero compare equal, so the checks above would accept either. The sign bit
    // shows that the result is a plain 0.
    EXPECT_FALSE(std::signbit(divide(-3, 0)));
}

// Positions count from 1, so "00000201" from 6 for 3 gives "201". A position below 1 acts as 1
// without using up the count: -4 with 2 still gives "ab". A negative count takes the rest of the
// text.
TEST(Formulas, SUBSTR)
{
    struct Case {
        std::string_view text;
        int position, count;
        std::string_view result;
    };
    const Case cases[] = {
        { "00000201", 6, 3, "201" },
        { "abcdef", 1, 2, "ab" },
        { "abcdef", 5, 10, "ef" },  // clipped at the end
        { "abcdef", 7, 1, "" },
        { "abcdef", 3, -1, "cdef" },
        { "abcdef", 0, 2, "ab" },
        { "abcdef", -4, 2, "ab" },
        { "abcdef", 2, 0, "" },
        { "", 1, 3, "" },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SUBSTR(c.text, c.position, c.count), c.result)
            << "SUBSTR(\"" << c.text << "\", " << c.position << ", " << c.count << ")";
    }
}

// Reads the number at the start, after any blanks, and stops at the first character that cannot
// continue it. "1e5" gives 1 because exponents are not read, and text without a digit gives 0.
TEST(Formulas, VAL)
{
    struct Case {
        std::string_view text;
        double value;
    };
    const Case cases[] = {
        { "12", 12 }, { "  12  ", 12 }, { "-3.5", -3.5 }, { "+4", 4 }, { "12abc", 12 },
        { ".5", 0.5 }, { "7.", 7 }, { "", 0 }, { "abc", 0 }, { "-", 0 }, { ".", 0 },
        { "1 2", 1 }, { "003", 3 }, { "1e5", 1 },
    };
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(VAL(c.text), c.value) << "VAL(\"" << c.text << "\")";
    }
}

// Stricter than VAL: after the blanks only digits count, so a sign or a letter in front gives 0
// and "1.5" stops at the point with 1.
TEST(Formulas, LeadingNumber)
{
    const std::pair<std::string_view, int> cases[] = {
        { " 500", 500 }, { "07", 7 }, { " 7", 7 }, { "1a", 1 }, { "12 3", 12 }, { "  ", 0 }, { "", 0 },
        { "a1", 0 }, { "-1", 0 }, { "+4", 0 }, { "1.5", 1 },
    };
    for (const auto& [text, value] : cases)
        EXPECT_EQ(leading_number(text), value) << '"' << text << '"';
}

TEST(Dates, FormatAndParse)
{
    EXPECT_EQ(format_date({ 5, 3, 2024 }), "05/03/2024");
    EXPECT_EQ(format_date({ 31, 12, 1999 }), "31/12/1999");
    // A blank date keeps the ten columns and the slashes. parse_date gives no value for that form,
    // as the list of bad texts shows.
    EXPECT_EQ(format_date({}), "  /  /    ");

    // The parentheses around the Date keep the macro from taking the commas inside the braces as
    // argument separators.
    EXPECT_EQ(parse_date("05/03/2024"), (Date { 5, 3, 2024 }));
    EXPECT_EQ(parse_date(" 5/3/2024 "), (Date { 5, 3, 2024 }));
    EXPECT_EQ(parse_date("29/02/2024"), (Date { 29, 2, 2024 }));
    // The year needs four digits, and the length alone proves nothing: "011/1/2024" has the ten
    // characters of a good date but a three-digit day.
    for (std::string_view bad : { "29/02/2023", "31/04/2024", "00/01/2024", "01/13/2024",
             "01/01/24", "1-1-2024", "  /  /    ", "", "aa/bb/cccc", "01/01/20245", "011/1/2024" }) {
        EXPECT_FALSE(parse_date(bad).has_value()) << bad;
    }
    EXPECT_TRUE(Date {}.is_blank());
    // The later year wins although its day and month are smaller, so the order cannot follow the
    // day-first order of the initializer.
    EXPECT_LT((Date { 31, 12, 2023 }), (Date { 1, 1, 2024 }));
}

}
}
