/*
 * Converts values to the fixed-width bytes of a DBF field and back, and checks schemas before a
 * table is made from them. Stored bytes are read leniently, so garbage turns into 0, false or a
 * blank date. Values handed over as text are read strictly and give no value unless the whole text
 * makes sense. Encoders keep to the field width and report a number or date that cannot be stored.
 */
#include "platform/dbf/format.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace vok::dbf {
namespace {

// A number that does not fit fills the field with asterisks and clears fits, so the record keeps
// its length. The nearest double to 12.35 lies slightly below it, and rounding that binary value
// directly would give 12.3. The expected 12.4 follows the decimal number as written.
TEST(DbfFormat, NumbersAreRoundedRightAlignedAndNeverWiderThanTheField)
{
    struct Case {
        double value;
        int width;
        int decimals;
        std::string_view stored;
        bool fits;
    } const cases[] = {
        { 0, 5, 0, "    0", true },
        { 42, 5, 0, "   42", true },
        { 2.5, 3, 0, "  3", true }, // halves away from zero
        { -2.5, 3, 0, " -3", true },
        { 12.34, 5, 1, " 12.3", true },
        { 12.35, 6, 1, "  12.4", true },
        { -0.04, 5, 1, "  0.0", true }, // no "-0.0"
        { 0.5, 5, 2, " 0.50", true },
        { 999, 3, 0, "999", true },
        { 1000, 3, 0, "***", false },
        { -10, 2, 0, "**", false },
        { 99.96, 4, 1, "****", false }, // rounds up past the width
        { 1e30, 10, 0, "**********", false },
        { std::numeric_limits<double>::quiet_NaN(), 4, 0, "****", false },
        { std::numeric_limits<double>::infinity(), 4, 0, "****", false },
    };
    for (auto const& item : cases) {
        auto const encoded = encode_number(item.value, item.width, item.decimals);
        EXPECT_EQ(encoded.bytes, item.stored) << item.value;
        EXPECT_EQ(encoded.fits, item.fits) << item.value;
    }
}

// The asterisks left by encode_number read back as 0, so a number that did not fit cannot be
// recovered from the file.
TEST(DbfFormat, StoredNumbersReadAsTheSystemExpects)
{
    // The row of NULs states its length because a string_view made from the bare literal would end
    // at the first NUL and be empty.
    struct Case {
        std::string_view stored;
        double value;
    } const cases[] = {
        { "   42", 42 }, { " -3.5", -3.5 }, { "     ", 0 }, { "*****", 0 }, { "  +7", 7 }, { " .25", 0.25 },
        { "12abc", 12 }, { "abc", 0 }, { std::string_view("\0\0\0", 3), 0 }, { "-", 0 },
    };
    for (auto const& item : cases)
        EXPECT_DOUBLE_EQ(decode_number(item.stored), item.value) << item.stored;
}

TEST(DbfFormat, DatesAreStoredAsYearMonthDay)
{
    EXPECT_EQ(encode_date({ 5, 3, 2024 }, 8), "20240305");
    EXPECT_EQ(encode_date({}, 8), "        ");
    // A date that is not in the calendar gives no value, while a blank one is valid and is stored
    // as eight blanks.
    EXPECT_FALSE(encode_date({ 30, 2, 2024 }, 8));
    EXPECT_FALSE(encode_date({ 1, 13, 2024 }, 8));

    EXPECT_EQ(decode_date("20240305"), (Date { 5, 3, 2024 }));
    EXPECT_EQ(decode_date("20240229"), (Date { 29, 2, 2024 }));
    // "20230229" has the right shape but names a day that does not exist, so a check for digits
    // alone would not do.
    for (std::string_view garbled : { "        ", "20230229", "2024-3-5", "ABCDEFGH", "00000000" })
        EXPECT_TRUE(decode_date(garbled).is_blank()) << garbled;
}

TEST(DbfFormat, TextAndLogicals)
{
    EXPECT_EQ(encode_text("ANA", 5), "ANA  ");
    EXPECT_EQ(encode_text("JOSEFINA", 4), "JOSE");
    EXPECT_EQ(encode_logical(true, 1), "T");
    EXPECT_EQ(encode_logical(false, 1), "F");
    for (std::string_view yes : { "T", "t", "Y", "y" })
        EXPECT_TRUE(decode_logical(yes)) << yes;
    // The empty text is included because the decoder must not look at a first character that is
    // not there.
    for (std::string_view no : { "F", "N", " ", "?", "" })
        EXPECT_FALSE(decode_logical(no)) << no;
}

TEST(DbfFormat, ValuesGivenAsTextMustBeReadableWhole)
{
    // Empty text counts as 0 here, but "12a" is refused, although decode_number takes 12 from
    // "12abc".
    EXPECT_EQ(parse_number_text(" 12.5 "), 12.5);
    EXPECT_EQ(parse_number_text("-3"), -3);
    EXPECT_EQ(parse_number_text(""), 0);
    for (std::string_view bad : { "12a", "1.2.3", "--1", ".", "1e5", "x" })
        EXPECT_FALSE(parse_number_text(bad)) << bad;

    // Both the form with slashes and the stored form are accepted, and blanks alone give a blank
    // date, not a failure.
    EXPECT_EQ(parse_date_text("05/03/2024"), (Date { 5, 3, 2024 }));
    EXPECT_EQ(parse_date_text("20240305"), (Date { 5, 3, 2024 }));
    EXPECT_EQ(parse_date_text("  "), Date {});
    for (std::string_view bad : { "31/02/2024", "2024-03-05", "20241305", "hoy" })
        EXPECT_FALSE(parse_date_text(bad)) << bad;

    EXPECT_EQ(parse_logical_text(".T."), true);
    EXPECT_EQ(parse_logical_text("n"), false);
    EXPECT_EQ(parse_logical_text(""), false);
    EXPECT_FALSE(parse_logical_text("yes"));
}

TEST(DbfFormat, SchemasThatDbaseCannotStoreAreRefused)
{
    // Puts the field under test behind a good one named OK. A refusal can then only come from the
    // second field or from its clash with the first name.
    auto const with_field = [](FieldSpec field) { return Schema { "T", { { "OK", FieldType::Character, 5, 0 }, field } }; };
    // The control case: without it, a validator that refused everything would pass the loop below.
    EXPECT_TRUE(validate_schema(with_field({ "NUM", FieldType::Numeric, 5, 2 })).is_ok());
    // Names may have ten characters, and "ELEVENCHARS" has eleven. A numeric field of width 3 with
    // 2 decimals has no room for a digit, the point and both decimals, which takes 4.
    FieldSpec const bad[] = {
        { "", FieldType::Character, 5, 0 },
        { "ELEVENCHARS", FieldType::Character, 5, 0 },
        { "BAD NAME", FieldType::Character, 5, 0 },
        { "ok", FieldType::Character, 5, 0 }, // same name as OK without regard to case
        { "WIDE", FieldType::Character, 255, 0 },
        { "ZERO", FieldType::Character, 0, 0 },
        { "NUM", FieldType::Numeric, 21, 0 },
        { "NUM", FieldType::Numeric, 3, 2 },
        { "FECHA", FieldType::Date, 6, 0 },
        { "FLAG", FieldType::Logical, 2, 0 },
        { "ODD", static_cast<FieldType>('M'), 10, 0 },
    };
    for (auto const& field : bad) {
        Status const status = validate_schema(with_field(field));
        EXPECT_EQ(status.code(), Status::Code::Invalid) << field.name;
        EXPECT_NE(status.message().find("T"), std::string::npos);
    }
    // A schema needs at least one field.
    EXPECT_FALSE(validate_schema(Schema { "EMPTY", {} }).is_ok());
}

}
}
