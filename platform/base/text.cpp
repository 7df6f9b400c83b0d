/*
 * Implements the text, number and date rules over plain byte strings. Case mapping goes through
 * two byte tables built once from the OEM code page, and everything else works on its arguments
 * alone. Trimming returns views into the caller's text, so the result lives no longer than that
 * text, while padding, case and STR return new strings. Numbers that cannot be shown become
 * asterisks and numbers that cannot be read become 0. Only parse_date reports a failure, as an
 * empty optional.
 */
#include "platform/base/text.h"

#include "platform/base/codepage.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>

namespace vok {

namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// Case tables over the OEM code page, derived from the Unicode forms of its letters
// (Latin-1 letters differ by 0x20 between cases), so "ñ" and "Ñ" pair up like "n" and "N".
struct CaseTables {
    // Both tables are indexed by the byte taken as unsigned, 0 to 255.
    std::array<char, 256> upper {};
    std::array<char, 256> lower {};

    CaseTables()
    {
        // Each byte starts as its own partner, so digits, signs and letters without a case pair
        // pass through unchanged.
        for (int byte = 0; byte < 256; ++byte) {
            upper[byte] = static_cast<char>(byte);
            lower[byte] = static_cast<char>(byte);
        }
        for (int byte = 0; byte < 256; ++byte) {
            char32_t code_point = oem_code_point(static_cast<unsigned char>(byte));
            bool ascii_lower = code_point >= U'a' && code_point <= U'z';
            // 0xF7 is the division sign, and 0x20 below it lies the multiplication sign, so the
            // pair would be folded as if they were letters. The range stops at 0xFE because the
            // capital of 0xFF is not 0x20 below it.
            bool latin_lower = code_point >= 0xE0 && code_point <= 0xFE && code_point != 0xF7;
            if (!ascii_lower && !latin_lower)
                continue;
            char partner = oem_from_code_point(code_point - 0x20);
            // A '?' means that the code page has no such capital, and the letter then keeps itself
            // in both tables. No real partner is '?', since that would need '_' to count as a
            // lower-case letter.
            if (partner == '?')
                continue;
            upper[byte] = partner;
            lower[static_cast<unsigned char>(partner)] = static_cast<char>(byte);
        }
    }
};

const CaseTables& case_tables()
{
    // Built on the first call and shared afterwards; the language makes this initialisation happen
    // once even with several threads.
    static const CaseTables tables;
    return tables;
}

std::string map_bytes(std::string_view text, const std::array<char, 256>& table)
{
    std::string out(text);
    // Without the cast, a byte above 0x7F would be a negative index where char is signed.
    for (char& c : out)
        c = table[static_cast<unsigned char>(c)];
    return out;
}

}

bool begins_with(std::string_view left, std::string_view right)
{
    return left.starts_with(right);
}

bool equals_exact(std::string_view left, std::string_view right)
{
    // Only trailing blanks are ignored: "AB  " equals "AB", but " AB" does not.
    return trim_right(left) == trim_right(right);
}

bool contains(std::string_view haystack, std::string_view needle)
{
    return haystack.find(needle) != std::string_view::npos;
}

std::string_view trim_left(std::string_view text)
{
    size_t first = text.find_first_not_of(' ');
    return first == std::string_view::npos ? std::string_view {} : text.substr(first);
}

std::string_view trim_right(std::string_view text)
{
    size_t last = text.find_last_not_of(' ');
    return last == std::string_view::npos ? std::string_view {} : text.substr(0, last + 1);
}

std::string_view trim(std::string_view text) { return trim_left(trim_right(text)); }

std::string pad_right(std::string_view text, int width)
{
    if (width <= 0)
        return {};
    // substr takes no more than the text has, so the resize below only ever adds blanks.
    std::string out(text.substr(0, static_cast<size_t>(width)));
    out.resize(static_cast<size_t>(width), ' ');
    return out;
}

std::string pad_left(std::string_view text, int width)
{
    if (width <= 0)
        return {};
    auto size = static_cast<size_t>(width);
    // A text that is too long loses its end, not its start, although a shorter one is aligned to
    // the right.
    if (text.size() >= size)
        return std::string(text.substr(0, size));
    return std::string(size - text.size(), ' ') + std::string(text);
}

std::string to_upper(std::string_view text) { return map_bytes(text, case_tables().upper); }
std::string to_lower(std::string_view text) { return map_bytes(text, case_tables().lower); }

std::string STR(double x, int width)
{
    if (width <= 0)
        return {};
    std::string stars(static_cast<size_t>(width), '*');
    if (!std::isfinite(x))
        return stars;
    // Rounding comes before the length check because it can add a digit: 99.5 in 2 characters
    // becomes "100" and so gives "**".
    double rounded = std::round(x);
    if (rounded == 0)
        rounded = 0; // no "-0"
    // Wider than any width a caller uses: 64 characters hold every double below 1e63.
    if (std::fabs(rounded) >= 1e63)
        return stars;
    char digits[80];
    int length = std::snprintf(digits, sizeof digits, "%.0f", rounded);
    if (length < 0 || length > width)
        return stars;
    return pad_left(std::string_view(digits, static_cast<size_t>(length)), width);
}

double INT(double x) { return std::trunc(x); }

double MOD(double a, double b)
{
    if (b == 0)
        return a;
    // fmod takes the sign of a, so a remainder whose sign differs from b is moved by one b:
    // MOD(-7, 3) goes from -1 to 2, and MOD(7, -3) from 1 to -2.
    double remainder = std::fmod(a, b);
    if (remainder != 0 && (remainder < 0) != (b < 0))
        remainder += b;
    // A tiny remainder of the other sign rounds up to b itself; it is 0 by the rule.
    if (remainder == b)
        return 0;
    return remainder;
}

double divide(double a, double b)
{
    if (b == 0)
        return 0;
    return a / b;
}

std::string SUBSTR(std::string_view text, int position, int count)
{
    // Moving the position up does not shorten the count: position -1 with count 3 still gives the
    // first three characters.
    if (position < 1)
        position = 1;
    auto start = static_cast<size_t>(position - 1);
    if (start >= text.size())
        return {};
    if (count < 0)
        return std::string(text.substr(start));
    return std::string(text.substr(start, static_cast<size_t>(count)));
}

int leading_number(std::string_view text)
{
    int value = 0;
    for (char c : trim_left(text)) {
        // The limit is tested before the multiplication, so the largest result is 100000000 * 10 +
        // 9, which fits an int. Longer numbers are cut: "1234567890" gives 123456789.
        if (!is_digit(c) || value > 100000000)
            break;
        value = value * 10 + (c - '0');
    }
    return value;
}

// First finds how far the number reaches, then converts just that part. An exponent is not part of
// it, so "1E5" is 1.
double VAL(std::string_view text)
{
    text = trim_left(text);
    size_t end = 0;
    if (end < text.size() && (text[end] == '-' || text[end] == '+'))
        ++end;
    size_t digits_start = end;
    while (end < text.size() && is_digit(text[end]))
        ++end;
    size_t whole_digits = end - digits_start;
    size_t fraction_digits = 0;
    if (end < text.size() && text[end] == '.') {
        size_t fraction_start = end + 1;
        size_t scan = fraction_start;
        while (scan < text.size() && is_digit(text[scan]))
            ++scan;
        fraction_digits = scan - fraction_start;
        // A point counts only with a digit on one side of it: "12." and ".5" are numbers, a lone
        // "." is not.
        if (whole_digits > 0 || fraction_digits > 0)
            end = scan;
    }
    if (whole_digits == 0 && fraction_digits == 0)
        return 0;

    // from_chars refuses a leading plus, so it is dropped. At least one digit is known to be
    // there, so front and back are valid on this string.
    std::string number(text.substr(0, end));
    if (number.front() == '+')
        number.erase(0, 1);
    if (number.back() == '.')
        number.pop_back();
    double value = 0;
    auto result = std::from_chars(number.data(), number.data() + number.size(), value);
    // A number beyond the range of a double also ends here and gives 0.
    if (result.ec != std::errc {})
        return 0;
    return value;
}

namespace {

// Century years need division by 400: 2000 is a leap year, 1900 is not.
bool is_leap_year(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int days_in_month(int month, int year)
{
    constexpr std::array<int, 12> days = { 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31 };
    if (month == 2 && is_leap_year(year))
        return 29;
    // The month must already be 1 to 12, since it is used as an index without a check.
    return days[static_cast<size_t>(month - 1)];
}

std::optional<int> parse_number(std::string_view text)
{
    if (text.empty())
        return std::nullopt;
    int value = 0;
    for (char c : text) {
        if (!is_digit(c))
            return std::nullopt;
        // There is no overflow check here; parse_date limits the length to four digits before it
        // calls.
        value = value * 10 + (c - '0');
    }
    return value;
}

}

bool is_valid_date(const Date& date)
{
    // The month is checked before days_in_month uses it as an index.
    if (date.year < 1 || date.year > 9999 || date.month < 1 || date.month > 12)
        return false;
    return date.day >= 1 && date.day <= days_in_month(date.month, date.year);
}

std::string format_date(const Date& date)
{
    if (date.is_blank())
        return "  /  /    ";
    char text[32];
    // The remainders keep the numbers short, so even an invalid date fits the buffer.
    std::snprintf(text, sizeof text, "%02d/%02d/%04d", date.day % 100, date.month % 100,
        date.year % 10000);
    return text;
}

std::optional<Date> parse_date(std::string_view text)
{
    text = trim(text);
    size_t first_slash = text.find('/');
    if (first_slash == std::string_view::npos)
        return std::nullopt;
    size_t second_slash = text.find('/', first_slash + 1);
    if (second_slash == std::string_view::npos)
        return std::nullopt;
    auto day_text = text.substr(0, first_slash);
    auto month_text = text.substr(first_slash + 1, second_slash - first_slash - 1);
    // A third slash stays in the year and fails there as a non-digit: "1/2/3/45" leaves "3/45".
    auto year_text = text.substr(second_slash + 1);
    // The year needs all four digits, so "1/2/24" is refused rather than given a century. Empty
    // parts pass this test and fail in parse_number.
    if (day_text.size() > 2 || month_text.size() > 2 || year_text.size() != 4)
        return std::nullopt;
    auto day = parse_number(day_text);
    auto month = parse_number(month_text);
    auto year = parse_number(year_text);
    if (!day || !month || !year)
        return std::nullopt;
    Date date { *day, *month, *year };
    if (!is_valid_date(date))
        return std::nullopt;
    return date;
}

}
