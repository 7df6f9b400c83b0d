/*
 * Checks the fixed 37-column text line that holds a preset. A line comes from factory_line, is
 * judged by line_problem, is split into Values by read_line and is joined again by write_line.
 * Reading goes by position and does not judge, so a damaged line still yields values and only
 * line_problem tells that it is unsound. Typed values are checked and padded one at a time by
 * column_text, and lesson names lead through a family to the width number that applies.
 */
#include "engine/common/preset_line.h"

#include <gtest/gtest.h>

#include <string>

namespace {

namespace preset = vok::preset;
using preset::Number;

// Columns count from 1, as in the messages of line_problem, hence the subtraction. The column must
// lie inside the line, since the index is not checked. The line is taken by value, so the caller's
// string stays as it was.
std::string with_column(std::string line, int column, char c)
{
    line[static_cast<std::size_t>(column - 1)] = c;
    return line;
}

TEST(PresetLine, FactoryLinesHoldTheFactoryDefaults)
{
    struct Case {
        double preset;
        std::array<const char*, preset::number_count> numbers;
        std::array<bool, preset::flag_count> flags;
    };
    const Case cases[] = {
        { 1, { "10", "3", "20", "25", "30", "1000", " 60", "30", "2" }, { true, true, false, true } },
        { 2, { "12", "4", "20", "24", "28", "1500", " 70", "40", "3" }, { true, true, false, false } },
        { 3, { "15", "5", "20", "22", "25", " 700", " 50", "20", "1" }, { false, true, false, false } },
        // Any other preset number is preset 2.
        { 0, { "12", "4", "20", "24", "28", "1500", " 70", "40", "3" }, { true, true, false, false } },
        { 4, { "12", "4", "20", "24", "28", "1500", " 70", "40", "3" }, { true, true, false, false } },
    };
    for (const auto& c : cases) {
        std::string_view const line = preset::factory_line(c.preset);
        SCOPED_TRACE(std::string(line));
        // The nine numbers are 2, 1, 2, 2, 2, 4, 3, 2 and 1 columns wide, each with a comma after
        // it, which fills columns 1 to 28. The flags stand at 29, 31, 33 and 35, and the level at
        // 37.
        EXPECT_EQ(line.size(), 37u);
        EXPECT_EQ(preset::line_problem(line), std::nullopt);
        preset::Values const values = preset::read_line(line);
        for (int i = 0; i < preset::number_count; ++i)
            EXPECT_EQ(values.numbers[i], c.numbers[i]) << "number " << i;
        EXPECT_EQ(values.flags, c.flags);
        EXPECT_TRUE(values.level_b);
        // Written back unchanged, each gives its own line again.
        EXPECT_EQ(preset::write_line(values), std::string(line));
    }
}

TEST(PresetLine, EveryColumnIsChecked)
{
    std::string const line(preset::factory_line(2));
    for (int column = 1; column <= preset::line_length; ++column) {
        auto const problem = preset::line_problem(with_column(line, column, 'x'));
        ASSERT_TRUE(problem) << "column " << column;
        // The blank after the number matters: without it "column 3" would also be found in a
        // message about column 30.
        EXPECT_NE(problem->find("column " + std::to_string(column) + " "), std::string::npos) << *problem;
    }
    // A blank is allowed only before the digits of a number, and nowhere else.
    EXPECT_EQ(preset::line_problem(with_column(line, 15, ' ')), std::nullopt); // " 500"
    EXPECT_EQ(preset::line_problem(with_column(line, 21, ' ')), std::nullopt); // "  0"
    // These are the last digit of the period, a comma, the one-digit exposure, the last digit of
    // the speed ceiling, the first flag and the level.
    for (int column : { 2, 3, 4, 18, 29, 37 })
        EXPECT_TRUE(preset::line_problem(with_column(line, column, ' '))) << "column " << column;
}

TEST(PresetLine, NumbersOutsideTheirRangeAndShortLinesAreUnsound)
{
    std::string const line(preset::factory_line(1));
    // Each row puts one or two fields of preset 1 at or past the end of a range. The minimum score
    // passes at 100 and fails at 101; it may be 0, and so may the margin, but a 0 for period,
    // exposure or repetitions is refused.
    const std::pair<std::string, bool> cases[] = {
        { "02,3,20,25,30,1000, 60,30,2,1,1,0,1,1", false }, // the page family would get period 0
        { "03,3,20,25,30,1000, 60,30,2,1,1,0,1,1", true },
        { "00,3,20,25,30,1000, 60,30,2,1,1,0,1,1", false },
        { "10,0,20,25,30,1000, 60,30,2,1,1,0,1,1", false },
        { "10,3,04,25,30,1000, 60,30,2,1,1,0,1,1", false },
        { "10,3,20,51,30,1000, 60,30,2,1,1,0,1,1", false },
        { "10,3,20,25,50,1000, 60,30,2,1,1,0,1,1", true },
        { "10,3,20,25,30,  99, 60,30,2,1,1,0,1,1", false },
        { "10,3,20,25,30,9999,100,30,2,1,1,0,1,1", true },
        { "10,3,20,25,30,1000,101,30,2,1,1,0,1,1", false },
        { "10,3,20,25,30,1000,  0, 0,2,1,1,0,1,1", true },
        { "10,3,20,25,30,1000, 60,30,0,1,1,0,1,1", false },
        // Only the first 37 columns are read: a line end after them does no harm.
        { line + "\r\n", true },
        { line.substr(0, 36), false },
        { "", false },
    };
    for (const auto& [text, sound] : cases)
        EXPECT_EQ(!preset::line_problem(text), sound)
            << '"' << text << "\" " << preset::line_problem(text).value_or("");
}

TEST(PresetLine, ColumnsAreReadByPosition)
{
    // Columns beyond the end read empty, flags clear, the level not B.
    preset::Values const short_line = preset::read_line("12,4,20");
    EXPECT_EQ(short_line[Number::period], "12");
    EXPECT_EQ(short_line[Number::centre_width], "20");
    EXPECT_EQ(short_line[Number::column_width], "");
    EXPECT_EQ(short_line.flags, (std::array<bool, 4> {}));
    EXPECT_FALSE(short_line.level_b);
    // Column 37 "0" is the other level; the margin-row flag is column 35.
    preset::Values const level_a = preset::read_line("12,4,20,24,28,1500, 70,40,3,1,1,0,0,0");
    EXPECT_FALSE(level_a.level_b);
    EXPECT_FALSE(level_a.flags[3]);

    const std::pair<const char*, int> numbers[]
        = { { " 500", 500 }, { "  ", 0 }, { "", 0 }, { "12", 12 }, { "1a", 1 }, { "a1", 0 } };
    for (const auto& [text, value] : numbers)
        EXPECT_EQ(preset::number_in(text), value) << '"' << text << '"';
}

TEST(PresetLine, TypedValuesAreRightAlignedOrRefused)
{
    struct Case {
        Number number;
        const char* typed;
        std::optional<std::string> stored;
    };
    // Blanks around the typed digits are dropped and the number is padded on the left to its
    // column width, so " 8 " becomes " 8". A blank between digits, a sign, a point or a number out
    // of range gives nullopt.
    const Case cases[] = {
        { Number::period, "13", "13" },
        { Number::period, " 8 ", " 8" },
        { Number::period, "2", std::nullopt },
        { Number::period, "100", std::nullopt },
        { Number::period, "1.5", std::nullopt },
        { Number::period, "-5", std::nullopt },
        { Number::period, "", std::nullopt },
        { Number::period, "1 2", std::nullopt },
        { Number::exposure, "9", "9" },
        { Number::speed_ceiling, "700", " 700" },
        { Number::speed_ceiling, " 500", " 500" },
        { Number::speed_ceiling, "10000", std::nullopt },
        { Number::minimum_score, "100", "100" },
        { Number::minimum_score, "5", "  5" },
        { Number::margin, "0", " 0" },
        { Number::repetitions, "0", std::nullopt },
        { Number::centre_width, "Level B", std::nullopt },
    };
    for (const auto& c : cases)
        EXPECT_EQ(preset::column_text(c.number, c.typed), c.stored) << '"' << c.typed << '"';

    // Every line written keeps its 37 columns; a refused value writes no line and is named.
    preset::Values values = preset::read_line(preset::factory_line(3));
    values[Number::period] = "8";
    values[Number::minimum_score] = "5";
    // The short "8" and "5" are padded by write_line itself, so the later columns do not shift.
    EXPECT_EQ(preset::write_line(values), " 8,5,20,22,25, 700,  5,20,1,0,1,0,0,1");
    values[Number::margin] = "x";
    values[Number::repetitions] = "0";
    // Starts as a number that is not the expected one, so the last check fails if write_line
    // leaves it alone.
    Number refused = Number::period;
    EXPECT_EQ(preset::write_line(values, &refused), std::nullopt);
    // Margin and repetitions are both bad here; the one that comes first in the line is named.
    EXPECT_EQ(refused, Number::margin);
}

TEST(PresetLine, LessonFamiliesInTheirOrder)
{
    using preset::Family;
    // A hex escape in a C++ string takes in every hex digit that follows. These end in time
    // because "n" and "g" are none; a name with a letter from a to f there would need its string
    // split.
    const std::pair<const char*, Family> cases[] = {
        { "Lecci\xa2n 1", Family::centre },
        { "Lesson 1 Col", Family::centre }, // "1" is tested first
        { "Centro", Family::centre },
        { "Lesson 2", Family::column },
        { "Lecci\xa2n 3", Family::column },
        { "Columnas", Family::column },
        { "Lesson 4", Family::page },
        { "Lesson 5", Family::page },
        { "P\xa0gina", Family::page },
        { "Page", Family::page },
        { "Texto propio", Family::none },
        { "", Family::none },
    };
    for (const auto& [name, family] : cases)
        EXPECT_EQ(preset::family_of(name), family) << name;
    EXPECT_EQ(preset::width_of(Family::centre), Number::centre_width);
    EXPECT_EQ(preset::width_of(Family::page), Number::page_width);
    EXPECT_EQ(preset::width_of(Family::none), std::nullopt);
}

}
