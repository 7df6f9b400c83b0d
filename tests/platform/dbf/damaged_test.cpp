/*
 * Damages the bytes of a sound table in one way at a time and checks what opening, reading and
 * appending make of them. A broken header must give a corrupt status and leave the file as it was.
 * A wrong record count or a cut tail still opens with the whole records present, and the next
 * append puts the file right. Garbled field values do not stop the opening and read as blanks,
 * zero or false, or as the part that can be read. The tests start from the same healthy bytes, so
 * the fixed offsets they poke depend on the sample layout.
 */
#include "support.h"

#include <gtest/gtest.h>

namespace vok::dbf {
namespace {

using test_support::TemporaryFolder;

// The sample layout: a 193-byte header (5 fields) and 36-byte records.
constexpr size_t header_length = 193;
// A record is one deletion mark plus the field widths 20, 1, 5, 8 and 1, which makes 36. The
// header is 32 bytes, five field entries of 32 and one end mark, which makes 193.
constexpr size_t record_length = 36;

// Makes a table with three records through the normal calls and returns the bytes of the closed
// file. The initials A, B and C let a later test tell which records were read.
std::string healthy_table(const TemporaryFolder& folder)
{
    auto const path = folder / "healthy.dbf";
    // EXPECT is used here because the ASSERT macros leave with a plain return, which does not
    // compile in a function that returns a string.
    EXPECT_TRUE(create_table(path, testing::sample_schema()).is_ok());
    std::unique_ptr<Table> table;
    EXPECT_TRUE(Table::open(path, OpenMode::Exclusive, &table).is_ok());
    for (std::string_view name : { "ANA", "BETO", "CARLA" }) {
        EXPECT_TRUE(table->append_blank().is_ok());
        EXPECT_TRUE(table->set_text("NOM", name).is_ok());
        EXPECT_TRUE(table->set_number("EDAD", 2).is_ok());
    }
    table.reset();
    return testing::read_bytes(path);
}

// Stores the value low byte first, as DBF headers do: 1000 is 0x3E8 and becomes E8 03 00 00. The
// string must already reach offset + 4, since nothing here makes it longer.
void put_u32(std::string& bytes, size_t offset, uint32_t value)
{
    for (size_t index = 0; index < 4; ++index)
        bytes[offset + index] = static_cast<char>((value >> (8 * index)) & 0xFF);
}

TEST(DbfDamaged, BrokenHeadersGiveAnErrorNamingTheFile)
{
    TemporaryFolder folder { "vok-dbf" };
    std::string const good = healthy_table(folder);
    // 193 + 3 * 36 + 1 = 302, the last byte being the end marker. If the sample schema changes,
    // this stops the test before the offsets below hit the wrong bytes.
    ASSERT_EQ(good.size(), header_length + 3 * record_length + 1);

    // The header length sits in bytes 8 and 9 and the record length in 10 and 11, low byte first.
    // The first field entry starts at 32, with its type at +11 and its width at +16. A record
    // length of 40 is refused because the fields add up to 36.
    struct Case {
        std::string_view name;
        std::function<void(std::string&)> damage;
    } const cases[] = {
        { "empty file", [](std::string& bytes) { bytes.clear(); } },
        { "truncated header", [](std::string& bytes) { bytes.resize(20); } },
        { "truncated field list", [](std::string& bytes) { bytes.resize(100); } },
        { "not a table", [](std::string& bytes) { bytes[0] = 'x'; } },
        { "record length too long", [](std::string& bytes) { bytes[10] = static_cast<char>(record_length + 4); } },
        { "record length too short", [](std::string& bytes) { bytes[10] = 1; bytes[11] = 0; } },
        { "header length beyond the file", [](std::string& bytes) { bytes[8] = '\xFF'; bytes[9] = '\xFF'; } },
        { "header length too small", [](std::string& bytes) { bytes[8] = 33; bytes[9] = 0; } },
        { "no field list end mark", [](std::string& bytes) { bytes[header_length - 1] = 'X'; } },
        { "unknown field type", [](std::string& bytes) { bytes[32 + 11] = 'M'; } },
        { "field without width", [](std::string& bytes) { bytes[32 + 16] = 0; } },
        { "field without name", [](std::string& bytes) { bytes[32] = '\0'; } },
        { "garbled field name", [](std::string& bytes) { bytes[32] = '\x01'; } },
    };
    for (auto const& item : cases) {
        std::string bytes = good;
        item.damage(bytes);
        auto const path = folder / "damaged.dbf";
        testing::write_bytes(path, bytes);
        // The file is written once for both modes, because a failed open must not change it. The
        // comparison at the end of the loop covers both attempts.
        for (auto const mode : { OpenMode::Shared, OpenMode::Exclusive }) {
            std::unique_ptr<Table> table;
            Status const status = Table::open(path, mode, &table);
            EXPECT_TRUE(status.is_corrupt()) << item.name << ": " << status.message();
            EXPECT_NE(status.message().find("damaged.dbf"), std::string::npos) << item.name;
            EXPECT_FALSE(table) << item.name;
        }
        // Through a TableSet the same failure is returned by use and can also be asked for
        // afterwards with failed().
        TableSet tables;
        EXPECT_FALSE(tables.use(3, path, "", OpenMode::Shared).is_ok());
        EXPECT_TRUE(tables.failed()) << item.name;
        // Nothing was written to the damaged file.
        EXPECT_EQ(testing::read_bytes(path), bytes) << item.name;
    }
}

TEST(DbfDamaged, CountsBeyondTheRecordsPresentAreClampedAndAppendsRepairThem)
{
    TemporaryFolder folder { "vok-dbf" };
    std::string const good = healthy_table(folder);

    // The expected number is how many whole records the file holds, whatever the header says. Cut
    // to 193 + 72 + 10 bytes, it holds two records and a piece of a third, so 2. The count
    // 0xFFFFFFFF would be -1 if it were read as a signed 32-bit number.
    struct Case {
        std::string_view name;
        std::function<void(std::string&)> damage;
        int64_t readable;
    } const cases[] = {
        { "count larger than the file", [](std::string& bytes) { put_u32(bytes, 4, 1000); }, 3 },
        { "largest count", [](std::string& bytes) { put_u32(bytes, 4, 0xFFFFFFFFu); }, 3 },
        { "half-written last record", [](std::string& bytes) { bytes.resize(header_length + 2 * record_length + 10); }, 2 },
        { "no end marker", [](std::string& bytes) { bytes.pop_back(); }, 3 },
        { "records cut off entirely", [](std::string& bytes) { bytes.resize(header_length); }, 0 },
    };
    for (auto const& item : cases) {
        for (auto const mode : { OpenMode::Shared, OpenMode::Exclusive }) {
            // Each mode needs a fresh damaged copy, since the append below repairs the file.
            std::string bytes = good;
            item.damage(bytes);
            auto const path = folder / "clamped.dbf";
            testing::write_bytes(path, bytes);

            std::unique_ptr<Table> table;
            Status const status = Table::open(path, mode, &table);
            ASSERT_TRUE(status.is_ok()) << item.name << ": " << status.message();
            EXPECT_EQ(table->record_count(), item.readable) << item.name;
            std::string names;
            for (table->go_top(); !table->at_end(); table->skip())
                names += table->text("NOM")[0];
            EXPECT_EQ(names, std::string("ABC").substr(0, static_cast<size_t>(item.readable))) << item.name;
            // One past the last whole record must be the end of the table, even where the header
            // claims more or part of a record is left.
            table->go_to(item.readable + 1);
            EXPECT_TRUE(table->at_end()) << item.name;

            // The next append takes the place of the missing record and fixes the count.
            ASSERT_TRUE(table->append_blank().is_ok()) << item.name;
            EXPECT_EQ(table->record_number(), item.readable + 1);
            ASSERT_TRUE(table->set_text("NOM", "ZOE").is_ok());
            table.reset();

            std::string const repaired = testing::read_bytes(path);
            auto const records = static_cast<size_t>(item.readable + 1);
            // The file may be longer than needed, but the end marker must come directly after the
            // new last record.
            ASSERT_GE(repaired.size(), header_length + records * record_length + 1) << item.name;
            EXPECT_EQ(repaired[header_length + records * record_length], '\x1A') << item.name;
            // Opening again shows that the count was corrected in the file and not just in the
            // object that did the append.
            ASSERT_TRUE(Table::open(path, mode, &table).is_ok());
            EXPECT_EQ(table->record_count(), item.readable + 1) << item.name;
            table->go_bottom();
            EXPECT_EQ(table->text("NOM").substr(0, 3), "ZOE") << item.name;
            // EDAD was not set after the append, so 0 shows that the new record began blank there.
            EXPECT_EQ(table->number("EDAD"), 0) << item.name;
        }
    }
}

TEST(DbfDamaged, GarbledValuesReadAsBlanks)
{
    TemporaryFolder folder { "vok-dbf" };
    std::string bytes = healthy_table(folder);
    // Record 1: EDAD "x", ULT_TIEMPO "1.2.3", FEC_INICIO "2024ABCD", ACTIVO NUL.
    size_t const record = header_length;
    // Byte 0 of the record is the deletion mark, so NOM takes 1 to 20, EDAD 21, ULT_TIEMPO 22 to
    // 26, FEC_INICIO 27 to 34 and ACTIVO 35. Each replacement is as long as what it replaces,
    // which keeps the later offsets valid.
    bytes[record + 21] = 'x';
    bytes.replace(record + 22, 5, "1.2.3");
    bytes.replace(record + 27, 8, "2024ABCD");
    bytes[record + 35] = '\0';
    bytes.replace(record + 1, 3, std::string(3, '\0'));
    auto const path = folder / "garbled.dbf";
    testing::write_bytes(path, bytes);

    std::unique_ptr<Table> table;
    ASSERT_TRUE(Table::open(path, OpenMode::Shared, &table).is_ok());
    // The three NULs over "ANA" count as blanks and the text keeps its full width of 20.
    EXPECT_EQ(table->text("NOM"), std::string(20, ' '));
    EXPECT_EQ(table->number("EDAD"), 0);
    // The number is read up to the second point, so the readable part is kept and not turned into
    // 0.
    EXPECT_DOUBLE_EQ(table->number("ULT_TIEMPO"), 1.2);
    EXPECT_TRUE(table->date("FEC_INICIO").is_blank());
    EXPECT_FALSE(table->logical("ACTIVO"));
}

}
}
