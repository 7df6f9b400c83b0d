/*
 * Checks, reads and writes preset lines, in which every number, flag and the level has fixed
 * columns. The table number_columns drives the work on the numbers: line_problem tests a line
 * against its columns and ranges, read_line cuts out the same columns without testing them, and
 * write_line rebuilds a line through column_text, which applies the ranges again. Its rows must
 * stay in the order of Number, whose values index it in column_of. Columns count from 1, so each
 * access to the string subtracts 1.
 */
#include "engine/common/preset_line.h"

#include "platform/base/text.h"

#include <algorithm>

namespace vok::preset {

namespace {

// Ranges: a period of 3 tenths keeps the page family's period (two tenths less) above 0; two
// blocks of the widest width fill a 100-character row; a preset must count a part as done.
constexpr std::array<NumberColumn, number_count> number_columns = { {
    { 1, 2, 3, 99 },
    { 4, 1, 1, 9 },
    { 6, 2, 5, 50 },
    { 9, 2, 5, 50 },
    { 12, 2, 5, 50 },
    { 15, 4, 100, 9999 },
    { 20, 3, 0, 100 },
    { 24, 2, 0, 99 },
    { 27, 1, 1, 9 },
} };

// The blank before 60, 70 and 50 is padding: that number fills columns 20 to 22. Dropping it would
// shift everything after it by one column.
constexpr std::array<std::string_view, 3> factory_lines = {
    "10,3,20,25,30,1000, 60,30,2,1,1,0,1,1",
    "12,4,20,24,28,1500, 70,40,3,1,1,0,0,1",
    "15,5,20,22,25, 700, 50,20,1,0,1,0,0,1",
};

bool is_digit(char c)
{
    // A plain comparison works for accented characters too, whose char value may be negative and
    // so not allowed in std::isdigit.
    return c >= '0' && c <= '9';
}

std::string_view column(std::string_view line, int first, int width)
{
    // A column past the end of the line gives an empty text, and one cut by the end gives what is
    // there, so a short line never makes substr throw.
    auto const start = static_cast<std::size_t>(first - 1);
    if (start >= line.size())
        return {};
    return line.substr(start, static_cast<std::size_t>(width));
}

// Digits, right-aligned: blanks, then at least one digit up to the column's end.
bool right_aligned_digits(std::string_view text)
{
    // " 60" passes, while "60 " fails because its last blank is not a digit.
    std::string_view const digits = trim_left(text);
    return !digits.empty() && std::all_of(digits.begin(), digits.end(), is_digit);
}

std::string columns_named(const NumberColumn& column)
{
    if (column.width == 1)
        return "column " + std::to_string(column.first);
    return "columns " + std::to_string(column.first) + "-" + std::to_string(column.first + column.width - 1);
}

bool is_separator_column(int column)
{
    // Separators are found by exclusion: column 3 lies after the number in 1 to 2 and before the
    // one in 4, so it must hold a comma. A changed number column moves the expected commas with
    // it.
    if (column == level_column)
        return false;
    if (std::find(flag_columns.begin(), flag_columns.end(), column) != flag_columns.end())
        return false;
    return std::none_of(number_columns.begin(), number_columns.end(), [column](const NumberColumn& number) {
        return column >= number.first && column < number.first + number.width;
    });
}

}

const NumberColumn& column_of(Number number)
{
    return number_columns[static_cast<int>(number)];
}

Family family_of(std::string_view LECCION)
{
    // The first match wins, so a name holding both "1" and "4" belongs to the centre family.
    if (contains(LECCION, "1") || contains(LECCION, "Cen"))
        return Family::centre;
    if (contains(LECCION, "2") || contains(LECCION, "3") || contains(LECCION, "Col"))
        return Family::column;
    if (contains(LECCION, "4") || contains(LECCION, "5") || contains(LECCION, "g"))
        return Family::page;
    return Family::none;
}

std::optional<Number> width_of(Family family)
{
    switch (family) {
    case Family::centre:
        return Number::centre_width;
    case Family::column:
        return Number::column_width;
    case Family::page:
        return Number::page_width;
    case Family::none:
        break;
    }
    return std::nullopt;
}

int preset_number(double number)
{
    // Everything but exactly 1 or 3 becomes 2, including 0, 2.5 and NaN. The cast is reached only
    // for 1 and 3, and the result is always a valid index for factory_line.
    return number == 1 || number == 3 ? static_cast<int>(number) : 2;
}

std::string_view factory_line(double preset)
{
    return factory_lines[preset_number(preset) - 1];
}

std::optional<std::string> line_problem(std::string_view line)
{
    // The length comes first because the checks below index the line up to line_length. Characters
    // beyond that length are not looked at. Only the first problem found is reported.
    if (static_cast<int>(line.size()) < line_length)
        return "the line has " + std::to_string(line.size()) + " characters; a preset line has "
            + std::to_string(line_length) + ".";
    for (int at = 1; at <= line_length; ++at) {
        if (is_separator_column(at) && line[static_cast<std::size_t>(at - 1)] != ',')
            return "column " + std::to_string(at) + " holds \""
                + std::string(1, line[static_cast<std::size_t>(at - 1)]) + "\"; expected \",\".";
    }
    for (const NumberColumn& number : number_columns) {
        std::string_view const text = column(line, number.first, number.width);
        if (!right_aligned_digits(text)) {
            // Name the first character out of place: a blank after a digit, or no digit.
            int offset = 0;
            // Both loops stop at the column's last character, so the position named stays inside
            // it. In columns 20 to 22, "6 0" names column 21, the blank after the digit, and three
            // blanks name column 22.
            while (offset < number.width - 1 && text[static_cast<std::size_t>(offset)] == ' ')
                ++offset;
            while (offset < number.width - 1 && is_digit(text[static_cast<std::size_t>(offset)]))
                ++offset;
            int const at = number.first + offset;
            return "column " + std::to_string(at) + " holds \""
                + std::string(1, line[static_cast<std::size_t>(at - 1)])
                + "\"; expected a digit (a number is right-aligned in " + columns_named(number) + ").";
        }
        // The text is known to be digits here, at most four of them, so the value fits an int.
        int const value = number_in(text);
        if (value < number.minimum || value > number.maximum)
            return columns_named(number) + " hold " + std::string(trim_left(text))
                + "; expected a number from " + std::to_string(number.minimum) + " to "
                + std::to_string(number.maximum) + ".";
    }
    for (int at : flag_columns) {
        char const c = line[static_cast<std::size_t>(at - 1)];
        if (c != '0' && c != '1')
            return "column " + std::to_string(at) + " holds \"" + std::string(1, c)
                + "\"; expected \"0\" or \"1\".";
    }
    if (char const c = line[level_column - 1]; c != '0' && c != '1')
        return "column " + std::to_string(level_column) + " holds \"" + std::string(1, c)
            + "\"; expected \"1\" (level B) or \"0\".";
    return std::nullopt;
}

Values read_line(std::string_view line)
{
    // Nothing is checked here: a line that may be bad has to pass line_problem first. Numbers keep
    // their padding, and a flag with anything but "1" reads as false.
    Values values;
    for (Number number : numbers) {
        const NumberColumn& at = column_of(number);
        values[number] = std::string(column(line, at.first, at.width));
    }
    for (int flag = 0; flag < flag_count; ++flag)
        values.flags[flag] = column(line, flag_columns[flag], 1) == "1";
    values.level_b = column(line, level_column, 1) == "1";
    return values;
}

int number_in(std::string_view column_text)
{
    return leading_number(column_text);
}

std::optional<std::string> column_text(Number number, std::string_view value)
{
    const NumberColumn& at = column_of(number);
    // Trimming lets the padded text from read_line go straight back in: " 60" is tested as "60"
    // and padded to three characters again at the end.
    std::string_view const digits = trim(value);
    if (digits.empty() || static_cast<int>(digits.size()) > at.width
        || !std::all_of(digits.begin(), digits.end(), is_digit))
        return std::nullopt;
    int const parsed = number_in(digits);
    if (parsed < at.minimum || parsed > at.maximum)
        return std::nullopt;
    return pad_left(digits, at.width);
}

std::optional<std::string> write_line(const Values& values, Number* refused)
{
    std::string line;
    for (Number number : numbers) {
        std::optional<std::string> const text = column_text(number, values[number]);
        // Stops at the first number that does not fit; refused may be null and is left untouched
        // on success.
        if (!text) {
            if (refused)
                *refused = number;
            return std::nullopt;
        }
        // Each text has its full column width, so with its comma the next one starts in place: two
        // digits and a comma put the second number in column 4. This needs numbers to run in
        // column order.
        line += *text + ",";
    }
    for (bool flag : values.flags)
        line += flag ? "1," : "0,";
    // The level closes the line without a comma after it.
    line += values.level_b ? "1" : "0";
    return line;
}

}
