// Cross-checks with an independent reader and writer: shapelib's dbfdump, dbfcreate, dbfadd.

#include "support.h"
#include "support/dbfdump.h"

#include <gtest/gtest.h>

namespace vok::dbf {
namespace {

using test_support::TemporaryFolder;

using test_support::DumpedRecord;
using test_support::tool_exists;

bool run(const std::vector<std::string>& arguments) { return test_support::run_tool(arguments); }

// A failed run is noted without ending the test, because this function returns a value. The
// callers check the number of records before they index the result.
std::vector<DumpedRecord> dump(const std::filesystem::path& path)
{
    bool ok = false;
    auto records = test_support::dbfdump(path, &ok);
    EXPECT_TRUE(ok);
    return records;
}

// Reads one file in two ways, with dbfdump and through the table that is still open, and compares
// them field by field. A few values are then checked against literals, since both readers could
// agree on a value that was written wrongly.
TEST(DbfShapelib, DbfdumpReadsOurTablesFieldForField)
{
    // Without the tool the test is reported as skipped, not as failed.
    if (!tool_exists("dbfdump"))
        GTEST_SKIP() << "dbfdump (Debian package shapelib) is not installed";
    TemporaryFolder folder { "vok-dbf" };
    auto const path = folder / "ALUMNOS.dbf";
    ASSERT_TRUE(create_table(path, testing::sample_schema()).is_ok());
    std::unique_ptr<Table> table;
    ASSERT_TRUE(Table::open(path, OpenMode::Exclusive, &table).is_ok());
    // The rows cover bytes above 127, a negative number with a decimal, a blank date, a deleted
    // record, an empty name and a name longer than its field. The second name is broken after \xA0
    // because the E that follows is a hex digit and would join the escape.
    struct Row {
        std::string_view name;
        double age;
        double period;
        Date start;
        bool active;
        bool deleted;
    } const rows[] = {
        { "ANA", 1, 10, { 5, 3, 2024 }, true, false },
        { "JOSE \xA5" "U\xA0" "EZ", 3, -2.5, { 31, 12, 1999 }, false, false },
        { "BORRADO", 2, 0.4, {}, true, true },
        { "", 0, 0, {}, false, false },
        { "MAXIMILIANO ALBERTO FERNANDEZ", 9, 999.9, { 1, 1, 2000 }, true, false },
    };
    for (auto const& row : rows) {
        ASSERT_TRUE(table->append_blank().is_ok());
        ASSERT_TRUE(table->set_text("NOM", row.name).is_ok());
        ASSERT_TRUE(table->set_number("EDAD", row.age).is_ok());
        ASSERT_TRUE(table->set_number("ULT_TIEMPO", row.period).is_ok());
        ASSERT_TRUE(table->set_date("FEC_INICIO", row.start).is_ok());
        ASSERT_TRUE(table->set_logical("ACTIVO", row.active).is_ok());
        ASSERT_TRUE(table->set_deleted(row.deleted).is_ok());
    }
    // The table stays open for the comparison, so its changes must be in the file before another
    // program reads it.
    ASSERT_TRUE(table->flush().is_ok());

    auto const records = dump(path);
    ASSERT_EQ(records.size(), std::size(rows));
    table->go_to(1);
    // Dumped records are indexed from 0 and table records numbered from 1, so index 0 goes with
    // record 1. Moving by number also visits the deleted record, which the dump contains too.
    for (size_t index = 0; index < records.size(); ++index, table->go_to(table->record_number() + 1)) {
        auto const& dumped = records[index];
        EXPECT_EQ(dumped.deleted, table->is_deleted()) << index;
        // Checked first so that a missing field shows up as a wrong count, before at() is asked
        // for a name that is not there.
        ASSERT_EQ(dumped.values.size(), table->fields().size());
        for (auto const& field : table->fields()) {
            // The raw value is padded to the field width, and the dumped one has no blanks around
            // it.
            std::string const ours(trim(table->raw(field.name)));
            EXPECT_EQ(dumped.values.at(field.name), ours) << "record " << index << " field " << field.name;
        }
    }
    // And the values are what was written.
    EXPECT_EQ(records[1].values.at("NOM"), "JOSE \xA5" "U\xA0" "EZ");
    EXPECT_EQ(records[1].values.at("ULT_TIEMPO"), "-2.5");
    EXPECT_EQ(records[0].values.at("FEC_INICIO"), "20240305");
    EXPECT_EQ(records[0].values.at("ACTIVO"), "T");
    // The field holds 20 characters, which end with the blank after "ALBERTO". Trimming takes that
    // blank away, so 19 remain.
    EXPECT_EQ(records[4].values.at("NOM"), "MAXIMILIANO ALBERTO");
}

TEST(DbfShapelib, WeReadTablesMadeByDbfcreateAndDbfadd)
{
    if (!tool_exists("dbfcreate") || !tool_exists("dbfadd"))
        GTEST_SKIP() << "dbfcreate and dbfadd (Debian package shapelib) are not installed";
    TemporaryFolder folder { "vok-dbf" };
    auto const path = (folder / "ajeno.dbf").string();
    // Each -s takes a name and a width, each -n a name, a width and the decimals. That gives the
    // three fields checked below.
    ASSERT_TRUE(run({ "dbfcreate", path, "-s", "ALUMNO", "20", "-n", "PPM", "5", "0", "-n", "LAPSO_FIN", "6", "2" }));
    ASSERT_TRUE(run({ "dbfadd", path, "MAR\xA5" "A", "350", "1.25" }));
    ASSERT_TRUE(run({ "dbfadd", path, "PEDRO", "-12", "0" }));
    ASSERT_TRUE(run({ "dbfadd", path, "", "", "" }));

    // The loop only reads, so both modes can use the same file and see the same three records.
    for (auto const mode : { OpenMode::Shared, OpenMode::Exclusive }) {
        TableSet tables;
        ASSERT_TRUE(tables.use(8, path, "bitacora", mode).is_ok());
        // The reference belongs to the set declared in this round of the loop and must not be used
        // after it.
        Table& table = *tables.current();
        ASSERT_EQ(table.record_count(), 3);
        ASSERT_EQ(table.fields().size(), 3u);
        EXPECT_EQ(table.fields()[2].type, FieldType::Numeric);
        EXPECT_EQ(table.fields()[2].decimals, 2);
        EXPECT_EQ(table.text("ALUMNO"), testing::pad("MAR\xA5" "A", 20));
        EXPECT_EQ(table.number("PPM"), 350);
        EXPECT_DOUBLE_EQ(table.number("LAPSO_FIN"), 1.25);
        table.skip();
        EXPECT_EQ(table.text("ALUMNO"), testing::pad("PEDRO", 20));
        EXPECT_EQ(table.number("PPM"), -12);
        table.skip();
        // dbfadd stores empty values as blanks and asterisks.
        EXPECT_EQ(table.text("ALUMNO"), std::string(20, ' '));
        // The asterisks that dbfadd left in the empty number read as 0, the same as a blank field.
        EXPECT_EQ(table.number("PPM"), 0);
        // Only PEDRO begins with "PE", so go_top has to pass over record 1 and stop at record 2.
        table.set_filter([](const Table& row) { return begins_with(row.text("ALUMNO"), "PE"); });
        table.go_top();
        EXPECT_EQ(table.record_number(), 2);
    }

    // What we append to their table they read back.
    std::unique_ptr<Table> table;
    ASSERT_TRUE(Table::open(path, OpenMode::Shared, &table).is_ok());
    ASSERT_TRUE(table->append_blank().is_ok());
    ASSERT_TRUE(table->set_text("ALUMNO", "ZOE").is_ok());
    // The field has two decimals and 7.125 is exact in binary, so this is a true half. It must go
    // away from zero to 7.13, where rounding to even would give 7.12.
    ASSERT_TRUE(table->set_number("LAPSO_FIN", 7.125).is_ok());
    // The table is closed before the dump, so that the other program finds the finished file.
    table.reset();
    auto const records = dump(path);
    ASSERT_EQ(records.size(), 4u);
    EXPECT_EQ(records[3].values.at("ALUMNO"), "ZOE");
    EXPECT_EQ(records[3].values.at("LAPSO_FIN"), "7.13");
    // The append must leave the records written by the other tool as they were.
    EXPECT_EQ(records[0].values.at("PPM"), "350");
}

}
}
