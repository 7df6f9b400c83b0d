#pragma once

// The system's own text and number rules. Texts are OEM byte strings, one byte a character.

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vok {

// The system's text equality: `left` begins with `right`; an empty `right` always matches.
// Inequality is its negation.
bool begins_with(std::string_view left, std::string_view right);

// Equal apart from trailing blanks.
bool equals_exact(std::string_view left, std::string_view right);

// `needle` occurs somewhere in `haystack` (an empty needle occurs everywhere).
bool contains(std::string_view haystack, std::string_view needle);

// Blanks are spaces; other bytes (tabs, line ends) are kept.
std::string_view trim_left(std::string_view);
std::string_view trim_right(std::string_view);
std::string_view trim(std::string_view);

// `text` cut or padded with blanks to exactly `width` characters (pad_left keeps the first
// `width` characters of a longer text too).
std::string pad_right(std::string_view text, int width);
std::string pad_left(std::string_view text, int width);

// Case over the OEM code page: accented letters too ("ñ" and "Ñ", "á" and "Á").
std::string to_upper(std::string_view);
std::string to_lower(std::string_view);

// STR(x, n): x rounded to a whole number (halves away from zero), right-aligned in n characters.
// A number that needs more than n characters (and an infinite or undefined one) gives n
// asterisks, so a column never widens. A width below 1 gives an empty text.
std::string STR(double x, int width = 10);

// INT(x): the whole part of x, towards zero.
double INT(double x);

// MOD(a, b): a for b = 0, otherwise a - b * floor(a / b), which has the sign of b.
double MOD(double a, double b);

// a / b, or 0 for a division by zero (also 0 / 0).
double divide(double a, double b);

// SUBSTR(t, p, n): n characters of t from position p, counted from 1; clipped to the text.
// A position before the first counts as 1; a negative count takes the rest of the text.
std::string SUBSTR(std::string_view text, int position, int count = -1);

// A number read from the start of a text after leading blanks, as the system's VAL does:
// an optional sign, digits, an optional fraction; 0 when there is none ("12abc" is 12).
double VAL(std::string_view text);
// The whole number the digits at the start of a text make, after leading blanks; 0 when it
// does not begin with a digit (fixed-column numbers: " 500" is 500, "  " and "-1" are 0).
int leading_number(std::string_view text);

struct Date {
    int day { 0 };
    int month { 0 };
    int year { 0 };

    bool is_blank() const { return year == 0; }
    friend bool operator==(const Date&, const Date&) = default;
    // In calendar order (the members are in writing order, day first).
    friend std::strong_ordering operator<=>(const Date& left, const Date& right)
    {
        if (auto order = left.year <=> right.year; order != 0)
            return order;
        if (auto order = left.month <=> right.month; order != 0)
            return order;
        return left.day <=> right.day;
    }
};

// A calendar date of the years 1 to 9999 (the blank date is not valid).
bool is_valid_date(const Date&);

// dd/mm/yyyy; a blank date gives "  /  /    ".
std::string format_date(const Date&);
// dd/mm/yyyy (one-digit day and month allowed, blanks around ignored), or nothing when the
// text is not a valid date; a blank text is not a date either.
std::optional<Date> parse_date(std::string_view);

}
