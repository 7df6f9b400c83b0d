/*
 * Checks Table and TableSet within one process: field values, moves, deleted records, filters,
 * emptying, refused opens and work areas. Each test gets a new, empty table in its own temporary
 * folder, which fill loads with one-letter names. The checks read through the table and in places
 * compare the size of the file as well. Opens are exclusive unless a test asks otherwise, so a
 * table has to be closed before the same file is opened again.
 */
#include "support.h"

#include <gtest/gtest.h>

namespace vok::dbf {
namespace {

using test_support::TemporaryFolder;

class DbfTable : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(folder.path().empty());
        path = folder / "ALUMNOS.dbf";
        ASSERT_TRUE(create_table(path, testing::sample_schema()).is_ok());
    }

    std::unique_ptr<Table> open(OpenMode mode = OpenMode::Exclusive)
    {
        std::unique_ptr<Table> table;
        Status const status = Table::open(path, mode, &table);
        EXPECT_TRUE(status.is_ok()) << status.message();
        return table;
    }

    // Records named A, B, C, ... with EDAD 1, 2, 3, ...; the listed ones deleted.
    void fill(std::string_view names, std::string_view deleted = "")
    {
        // Closed when fill returns, so the caller can open the table exclusively. Tests must
        // therefore call fill before they open their own.
        auto table = open();
        for (size_t index = 0; index < names.size(); ++index) {
            ASSERT_TRUE(table->append_blank().is_ok());
            ASSERT_TRUE(table->set_text("NOM", std::string(1, names[index])).is_ok());
            // EDAD is one digit wide, so at most nine names can be filled in. Its value equals the
            // record number, which the filters below use.
            ASSERT_TRUE(table->set_number("EDAD", static_cast<double>(index + 1)).is_ok());
            if (deleted.find(names[index]) != std::string_view::npos) {
                ASSERT_TRUE(table->set_deleted(true).is_ok());
            }
        }
    }

    // Also works at the end position, where the text is still 20 blanks and so has a first
    // character.
    static char name_of(const Table& table) { return table.text("NOM")[0]; }

    // The names met going forward from the top, as the moves see them.
    static std::string walk(Table& table)
    {
        std::string seen;
        // Deleted and filtered records do not appear, because go_top and skip pass over them.
        for (table.go_top(); !table.at_end(); table.skip())
            seen += name_of(table);
        return seen;
    }

    TemporaryFolder folder { "vok-dbf" };
    std::filesystem::path path;
};

TEST_F(DbfTable, EveryFieldTypeRoundTripsInBothModes)
{
    {
        auto table = open();
        ASSERT_TRUE(table->append_blank().is_ok());
        EXPECT_EQ(table->record_number(), 1);
        // The literal is in two pieces because a hex escape takes in every hex digit that follows,
        // and the A of ANDU is one.
        EXPECT_TRUE(table->set_text("nom", "MARIA \xA5" "ANDU").is_ok()); // OEM bytes, name without regard to case
        EXPECT_TRUE(table->set_number("EDAD", 3).is_ok());
        EXPECT_TRUE(table->set_number("ULT_TIEMPO", 9.25).is_ok());
        EXPECT_TRUE(table->set_date("FEC_INICIO", { 29, 2, 2024 }).is_ok());
        EXPECT_TRUE(table->set_logical("ACTIVO", true).is_ok());
        ASSERT_TRUE(table->append_blank().is_ok());
        EXPECT_EQ(table->record_number(), 2);
    }
    // The table of one round closes at the end of the loop body, so the shared open does not meet
    // the exclusive one.
    for (auto const mode : { OpenMode::Exclusive, OpenMode::Shared }) {
        auto table = open(mode);
        ASSERT_EQ(table->record_count(), 2);
        // A table that has records opens on the first one, with no go_top needed.
        EXPECT_EQ(table->record_number(), 1);
        EXPECT_EQ(table->text("NOM"), "MARIA \xA5" "ANDU         "); // padded to 20
        EXPECT_EQ(table->number("EDAD"), 3);
        // 9.25 has one decimal too many and is exactly halfway. It is rounded up to 9.3, where a
        // plain printf to one decimal commonly gives 9.2.
        EXPECT_DOUBLE_EQ(table->number("ULT_TIEMPO"), 9.3);
        EXPECT_EQ(table->raw("ULT_TIEMPO"), "  9.3");
        EXPECT_EQ(table->date("FEC_INICIO"), (Date { 29, 2, 2024 }));
        EXPECT_TRUE(table->logical("ACTIVO"));
        // The blank record reads blank, 0, an empty date and false.
        table->skip();
        EXPECT_EQ(table->text("NOM"), std::string(20, ' '));
        EXPECT_EQ(table->number("EDAD"), 0);
        EXPECT_TRUE(table->date("FEC_INICIO").is_blank());
        EXPECT_FALSE(table->logical("ACTIVO"));
    }
    std::string const bytes = testing::read_bytes(path);
    EXPECT_EQ(bytes.back(), '\x1A');
    // 32 bytes of header, 32 for each of five fields, one closing byte, two records of 36 and the
    // end mark: 266.
    EXPECT_EQ(bytes.size(), 32 + 5 * 32 + 1 + 2 * 36 + 1u);
}

TEST_F(DbfTable, WritesStayInsideTheirFieldAndRecord)
{
    fill("AB");
    auto table = open();
    table->go_top();
    // Text that is too long is cut to the 20 bytes of the field and still counts as a success,
    // unlike a number that is too wide.
    EXPECT_TRUE(table->set_text("NOM", std::string(50, 'X')).is_ok());
    Status const wide = table->set_number("EDAD", 12);
    EXPECT_EQ(wide.code(), Status::Code::Invalid);
    EXPECT_NE(wide.message().find("EDAD"), std::string::npos);
    // The refused 12 does change the field: it now holds an asterisk for its one position. Callers
    // cannot take Invalid to mean that nothing was stored.
    EXPECT_EQ(table->raw("EDAD"), "*");
    EXPECT_EQ(table->set_date("FEC_INICIO", { 31, 4, 2024 }).code(), Status::Code::Invalid);
    EXPECT_EQ(table->set_text("EDAD", "1").code(), Status::Code::Invalid); // not a text field
    EXPECT_EQ(table->set_text("NOPE", "1").code(), Status::Code::Invalid);
    // Reading an unknown field gives empty text and no error, while writing to it is refused.
    EXPECT_EQ(table->text("NOPE"), "");

    table->skip();
    // Record 2 is checked because bytes written past the end of a field would run into what
    // follows it.
    EXPECT_EQ(name_of(*table), 'B');
    EXPECT_EQ(table->number("EDAD"), 2);
    table->go_top();
    EXPECT_EQ(table->text("NOM"), std::string(20, 'X'));
}

TEST_F(DbfTable, ValuesGivenAsTextAreReadByFieldType)
{
    fill("A");
    auto table = open();
    EXPECT_TRUE(table->set_from_text("EDAD", " 2 ").is_ok());
    EXPECT_TRUE(table->set_from_text("ULT_TIEMPO", "10.5").is_ok());
    // Read as day, month, year, so this is 7 January and not 1 July.
    EXPECT_TRUE(table->set_from_text("FEC_INICIO", "07/01/2025").is_ok());
    EXPECT_TRUE(table->set_from_text("ACTIVO", "T").is_ok());
    EXPECT_EQ(table->number("EDAD"), 2);
    EXPECT_EQ(table->number("ULT_TIEMPO"), 10.5);
    EXPECT_EQ(table->date("FEC_INICIO"), (Date { 7, 1, 2025 }));
    EXPECT_TRUE(table->logical("ACTIVO"));

    // A text that is no number is refused before anything is stored, in contrast to the asterisks
    // left by a number that is too wide.
    EXPECT_EQ(table->set_from_text("EDAD", "dos").code(), Status::Code::Invalid);
    EXPECT_EQ(table->set_from_text("FEC_INICIO", "32/01/2025").code(), Status::Code::Invalid);
    EXPECT_EQ(table->number("EDAD"), 2); // a refused value leaves the field as it was
}

TEST_F(DbfTable, TheEndPositionReadsBlankAndRefusesWrites)
{
    fill("AB");
    auto table = open();
    // Numbers below 1 and past the last record all lead to the same place, the end position, which
    // is count + 1 and so 3 here.
    for (int64_t const outside : { int64_t { 0 }, int64_t { -1 }, int64_t { 3 }, int64_t { 1000 } }) {
        table->go_to(outside);
        EXPECT_TRUE(table->at_end()) << outside;
        EXPECT_EQ(table->record_number(), 3);
        EXPECT_EQ(table->text("NOM"), std::string(20, ' '));
        EXPECT_EQ(table->number("EDAD"), 0);
        EXPECT_TRUE(table->date("FEC_INICIO").is_blank());
        EXPECT_FALSE(table->logical("ACTIVO"));
        EXPECT_FALSE(table->is_deleted());
    }
    EXPECT_EQ(table->set_text("NOM", "Z").code(), Status::Code::Invalid);
    EXPECT_EQ(table->set_deleted(true).code(), Status::Code::Invalid);
    // The size is that of two records, so the refused writes did not create a third at the end
    // position.
    EXPECT_EQ(testing::read_bytes(path).size(), 32 + 5 * 32 + 1 + 2 * 36 + 1u);

    table->skip(-1); // back from the end: the last record
    EXPECT_EQ(name_of(*table), 'B');
    // A move that goes too far stops at the end position.
    table->skip(5);
    EXPECT_TRUE(table->at_end());
}

TEST_F(DbfTable, MovesSkipDeletedRecordsAndHonourTheFilter)
{
    fill("ABCDEF", "AD");
    auto table = open();
    EXPECT_EQ(table->record_count(), 6); // deleted records count
    EXPECT_EQ(walk(*table), "BCEF");
    table->go_bottom();
    EXPECT_EQ(name_of(*table), 'F');
    // Counts only visible records: from F back to E, then past the deleted D to C.
    table->skip(-2);
    EXPECT_EQ(name_of(*table), 'C');

    // Even record numbers only: B, F (D is deleted).
    table->set_filter([](const Table& row) { return static_cast<int>(row.number("EDAD")) % 2 == 0; });
    EXPECT_EQ(name_of(*table), 'C'); // setting a filter does not move
    EXPECT_EQ(walk(*table), "BF");
    table->go_bottom();
    EXPECT_EQ(name_of(*table), 'F');
    table->skip(-1);
    EXPECT_EQ(name_of(*table), 'B');
    EXPECT_FALSE(table->at_beginning());
    table->skip(-1);
    // With no earlier match the move stays on B, and only this failed step sets at_beginning;
    // standing on the first match does not.
    EXPECT_EQ(name_of(*table), 'B');
    EXPECT_TRUE(table->at_beginning());

    // C and E also exceed 2, but the filter hides them, and D is deleted. F is the first record
    // left.
    EXPECT_TRUE(table->locate([](const Table& row) { return row.number("EDAD") > 2; }));
    EXPECT_EQ(name_of(*table), 'F');
    EXPECT_FALSE(table->locate([](const Table& row) { return row.text("NOM")[0] == 'A'; })); // deleted
    // A search without a result leaves the table at the end position and not where it stood
    // before.
    EXPECT_TRUE(table->at_end());
    EXPECT_FALSE(table->locate([](const Table& row) { return row.text("NOM")[0] == 'C'; })); // filtered
    EXPECT_TRUE(table->at_end());

    // Going to a record addresses it as it stands.
    table->go_to(4);
    EXPECT_EQ(name_of(*table), 'D');
    EXPECT_TRUE(table->is_deleted());
    table->skip();
    EXPECT_EQ(name_of(*table), 'F');

    table->clear_filter();
    EXPECT_EQ(walk(*table), "BCEF");
    table->set_filter([](const Table&) { return false; });
    table->go_top();
    // With nothing visible both ends are reported at once.
    EXPECT_TRUE(table->at_end());
    EXPECT_TRUE(table->at_beginning());
}

TEST_F(DbfTable, ShapesOfEmptyAndSingleRecordTables)
{
    auto table = open();
    EXPECT_TRUE(table->at_end()); // an empty table opens at the end position
    // The end position is count + 1, which is 1 for an empty table.
    EXPECT_EQ(table->record_number(), 1);
    table->go_bottom();
    EXPECT_TRUE(table->at_end());
    table->skip(-1);
    EXPECT_TRUE(table->at_end());
    EXPECT_TRUE(table->at_beginning());
    EXPECT_FALSE(table->locate([](const Table&) { return true; }));
    // Closed first because fill opens the file exclusively.
    table.reset();

    fill("A");
    table = open();
    EXPECT_EQ(walk(*table), "A");
    table->go_top();
    table->skip(-1);
    EXPECT_EQ(name_of(*table), 'A');
    EXPECT_TRUE(table->at_beginning());
}

TEST_F(DbfTable, ZapEmptiesTheTableAndAppendsStartAgain)
{
    fill("ABC");
    {
        auto shared = open(OpenMode::Shared);
        // Emptying needs an exclusive open. The shared table is refused and keeps its three
        // records.
        EXPECT_EQ(shared->zap().code(), Status::Code::InUse);
        EXPECT_EQ(shared->record_count(), 3);
    }
    auto table = open();
    ASSERT_TRUE(table->zap().is_ok());
    EXPECT_EQ(table->record_count(), 0);
    EXPECT_TRUE(table->at_end());
    // Only the header and the end mark remain, 193 + 1 = 194 bytes.
    EXPECT_EQ(testing::read_bytes(path).size(), 32 + 5 * 32 + 1 + 1u);
    ASSERT_TRUE(table->append_blank().is_ok());
    ASSERT_TRUE(table->set_text("NOM", "Z").is_ok());
    // Needed before the next line: open() runs before the assignment lets go of the old table, so
    // the exclusive open would meet its own predecessor.
    table.reset();
    table = open();
    EXPECT_EQ(walk(*table), "Z");
}

TEST_F(DbfTable, OpeningReportsMissingAndInUseTablesByName)
{
    std::unique_ptr<Table> table;
    Status missing = Table::open(folder / "NADA.dbf", OpenMode::Shared, &table);
    EXPECT_TRUE(missing.is_not_found());
    EXPECT_NE(missing.message().find("NADA.dbf"), std::string::npos);

    // Two opens in one process conflict as two programs would.
    auto exclusive = open();
    for (auto const mode : { OpenMode::Shared, OpenMode::Exclusive }) {
        Status status = Table::open(path, mode, &table);
        EXPECT_TRUE(status.is_in_use());
        EXPECT_NE(status.message().find("ALUMNOS.dbf"), std::string::npos);
        // A refused open hands out no table.
        EXPECT_FALSE(table);
    }
    // Creating over a table that is open is refused too; otherwise its contents would be lost
    // under the holder.
    EXPECT_TRUE(create_table(path, testing::sample_schema()).is_in_use());
    exclusive.reset();

    auto first = open(OpenMode::Shared);
    auto second = open(OpenMode::Shared);
    // Two shared opens get along, but either of them is enough to refuse an exclusive one.
    EXPECT_TRUE(Table::open(path, OpenMode::Exclusive, &table).is_in_use());
}

TEST_F(DbfTable, TableSetKeepsAreasAliasesAndTheFailureFlag)
{
    fill("AB");
    TableSet tables;
    ASSERT_TRUE(tables.use(2, path, "alumnos", OpenMode::Shared).is_ok());
    EXPECT_FALSE(tables.failed());
    // Opening a table in an area also selects that area.
    EXPECT_EQ(tables.selected(), 2);
    ASSERT_NE(tables.current(), nullptr);

    ASSERT_TRUE(create_table(folder / "VOKIONES1.dbf", Schema { "VOKIONES1", { { "LECCION", FieldType::Character, 15, 0 } } }).is_ok());
    // With an empty alias the name of the file without its extension is used.
    ASSERT_TRUE(tables.use(1, folder / "VOKIONES1.dbf", "", OpenMode::Exclusive).is_ok());
    EXPECT_EQ(tables.alias_of(1), "VOKIONES1");
    // Areas 1 and 2 are taken, so 3 is the lowest one free.
    EXPECT_EQ(tables.lowest_free_area(), 3);

    // A field read through an alias leaves the selected area alone.
    EXPECT_EQ(tables.alias("ALUMNOS")->text("NOM")[0], 'A');
    EXPECT_EQ(tables.selected(), 1);
    EXPECT_TRUE(tables.select("Alumnos"));
    EXPECT_EQ(tables.selected(), 2);
    // An unknown alias fails and leaves the selection as it was.
    EXPECT_FALSE(tables.select("TEMP"));
    EXPECT_EQ(tables.selected(), 2);

    // Goes to the selected area 2, whose table had two records, and leaves it on the new third
    // one.
    ASSERT_TRUE(tables.append_blank().is_ok());
    EXPECT_EQ(tables.current()->record_number(), 3);

    // A refused open sets the flag and leaves the area empty; the next good open clears it.
    TableSet other;
    // This set conflicts with the shared open that the first set still holds on the same file.
    EXPECT_TRUE(other.use(5, path, "alumnos", OpenMode::Exclusive).is_in_use());
    EXPECT_TRUE(other.failed());
    EXPECT_EQ(other.current(), nullptr);
    EXPECT_FALSE(other.append_blank().is_ok());
    // An append with no table open fails and does not clear the flag.
    EXPECT_TRUE(other.failed());
    ASSERT_TRUE(other.use(5, path, "alumnos", OpenMode::Shared).is_ok());
    EXPECT_FALSE(other.failed());

    tables.close_all();
    EXPECT_EQ(tables.area(1), nullptr);
    EXPECT_EQ(tables.alias("alumnos"), nullptr);
    TableSet third;
    // Area 0 asks for the lowest free area, which is 1 in a new set. That the exclusive open
    // succeeds also shows that close_all released the file.
    EXPECT_TRUE(third.use(0, folder / "VOKIONES1.dbf", "VOKIONES", OpenMode::Exclusive).is_ok());
    EXPECT_EQ(third.selected(), 1);
}

}
}
