#pragma once

// The preset line: one reading preset as its preset file ("len\para1.tx" to "len\para3.tx")
// stores it, 37 fixed columns without a line end. Readers take the columns by position; the
// commas between them are written but never read. One place for the layout, the factory
// lines and what a sound line holds, for the engine and the data builder alike.

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace vok::preset {

inline constexpr int line_length = 37;

// The number columns, in the order of the line.
enum class Number {
    period, // presentation period of the lessons, tenths of a second
    exposure, // exposure time, tenths of a second
    centre_width, // block width of lesson 1 and the centre course, characters
    column_width, // ... lessons 2 and 3 and the column course
    page_width, // ... lessons 4 and 5 and the page course
    speed_ceiling, // highest believable initial-evaluation speed, words per minute
    minimum_score, // minimum comprehension score, percent
    margin, // improvement margin, percent
    repetitions, // repetitions after which a part counts as done
};
inline constexpr int number_count = 9;
inline constexpr std::array<Number, number_count> numbers
    = { Number::period, Number::exposure, Number::centre_width, Number::column_width, Number::page_width,
          Number::speed_ceiling, Number::minimum_score, Number::margin, Number::repetitions };

struct NumberColumn {
    int first; // column, counted from 1
    int width;
    int minimum; // the values a sound preset holds
    int maximum;
};
const NumberColumn& column_of(Number);

// The flag columns: refuse a fast initial evaluation, refuse a zero score, refuse a score
// below the minimum, and the improvement-margin row (kept, never applied).
inline constexpr int flag_count = 4;
inline constexpr std::array<int, flag_count> flag_columns = { 29, 31, 33, 35 };
// "1" level B, "0" the other level.
inline constexpr int level_column = 37;

// One preset as the presets dialog holds it.
struct Values {
    std::array<std::string, number_count> numbers; // column texts, leading blanks kept
    std::array<bool, flag_count> flags {};
    bool level_b { false };
    std::string& operator[](Number number) { return numbers[static_cast<int>(number)]; }
    const std::string& operator[](Number number) const { return numbers[static_cast<int>(number)]; }
};

// The lesson family of a lessons-table record by its LECCION, which decides the block width a
// preset gives it; tested in this order on the name as written: "1" or "Cen", then "2", "3" or
// "Col", then "4", "5" or "g".
enum class Family { centre, column, page, none };
Family family_of(std::string_view LECCION);
// The width column of a family (none has none: its records keep their width).
std::optional<Number> width_of(Family);

// The preset a number stands for: 1 and 3 as they are, anything else 2.
int preset_number(double number);
// The factory line of a preset (any number other than 1 and 3: preset 2).
std::string_view factory_line(double preset);

// What makes a line unsound, for the one who fixes the file ("column 18 holds ..."); nothing
// for a sound line. Only the first 37 columns are read: what follows them is never looked at.
std::optional<std::string> line_problem(std::string_view line);

// The columns of a line, by position; a column beyond the end reads empty, a flag clear.
Values read_line(std::string_view line);

// The number a column text stands for: its digits after leading blanks, 0 when there are none.
int number_in(std::string_view column_text);

// A value as its column stores it: digits, blanks around them allowed, within the column's
// range, right-aligned to the column's width; nothing when it is anything else.
std::optional<std::string> column_text(Number, std::string_view value);

// The line of these values; nothing when a number is refused by column_text, with `refused`
// naming the first such one.
std::optional<std::string> write_line(const Values&, Number* refused = nullptr);

}
