// Cross-checks with an independent reader and writer: shapelib's dbfdump, dbfcreate, dbfadd.

#include "support.h"

#include <gtest/gtest.h>
#include <map>
#include <spawn.h>
#include <sstream>

extern char** environ;

namespace vok::dbf {
namespace {

using test_support::TemporaryFolder;

bool tool_exists(std::string_view name)
{
    return std::filesystem::exists(std::filesystem::path("/usr/bin") / name);
}

// Runs a tool with arguments (no shell) and gives its output; false when it failed.
bool run(const std::vector<std::string>& arguments, std::string* output = nullptr)
{
    int ends[2];
    if (::pipe(ends) != 0)
        return false;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, ends[1], 1);
    posix_spawn_file_actions_addclose(&actions, ends[0]);
    std::vector<char*> argv;
    for (auto const& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    std::string const program = "/usr/bin/" + arguments.front();
    pid_t child = 0;
    int const spawned = posix_spawn(&child, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(ends[1]);
    std::string text;
    char buffer[4096];
    for (ssize_t count; (count = ::read(ends[0], buffer, sizeof buffer)) > 0;)
        text.append(buffer, static_cast<size_t>(count));
    ::close(ends[0]);
    if (spawned != 0)
        return false;
    if (output)
        *output = text;
    return testing::child_succeeded(child);
}

struct DumpedRecord {
    std::map<std::string, std::string> values; // without trailing blanks
    bool deleted { false };
};

// dbfdump -m -r: "Record: n", then "FIELD: value" lines, "(DELETED)" after a deleted record.
std::vector<DumpedRecord> dump(const std::filesystem::path& path)
{
    std::string output;
    EXPECT_TRUE(run({ "dbfdump", "-m", "-r", path.string() }, &output));
    std::vector<DumpedRecord> records;
    std::istringstream lines(output);
    for (std::string line; std::getline(lines, line);) {
        if (line.starts_with("Record: ")) {
            records.emplace_back();
        } else if (line == "(DELETED)" && !records.empty()) {
            records.back().deleted = true;
        } else if (auto const colon = line.find(": "); colon != std::string::npos && !records.empty()) {
            records.back().values[line.substr(0, colon)] = std::string(trim_right(line.substr(colon + 2)));
        }
    }
    return records;
}

TEST(DbfShapelib, DbfdumpReadsOurTablesFieldForField)
{
    if (!tool_exists("dbfdump"))
        GTEST_SKIP() << "dbfdump (Debian package shapelib) is not installed";
    TemporaryFolder folder { "vok-dbf" };
    auto const path = folder / "ALUMNOS.dbf";
    ASSERT_TRUE(create_table(path, testing::sample_schema()).is_ok());
    std::unique_ptr<Table> table;
    ASSERT_TRUE(Table::open(path, OpenMode::Exclusive, &table).is_ok());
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
    ASSERT_TRUE(table->flush().is_ok());

    auto const records = dump(path);
    ASSERT_EQ(records.size(), std::size(rows));
    table->go_to(1);
    for (size_t index = 0; index < records.size(); ++index, table->go_to(table->record_number() + 1)) {
        auto const& dumped = records[index];
        EXPECT_EQ(dumped.deleted, table->is_deleted()) << index;
        ASSERT_EQ(dumped.values.size(), table->fields().size());
        for (auto const& field : table->fields()) {
            std::string const ours(trim(table->raw(field.name)));
            EXPECT_EQ(dumped.values.at(field.name), ours) << "record " << index << " field " << field.name;
        }
    }
    // And the values are what was written.
    EXPECT_EQ(records[1].values.at("NOM"), "JOSE \xA5" "U\xA0" "EZ");
    EXPECT_EQ(records[1].values.at("ULT_TIEMPO"), "-2.5");
    EXPECT_EQ(records[0].values.at("FEC_INICIO"), "20240305");
    EXPECT_EQ(records[0].values.at("ACTIVO"), "T");
    EXPECT_EQ(records[4].values.at("NOM"), "MAXIMILIANO ALBERTO");
}

TEST(DbfShapelib, WeReadTablesMadeByDbfcreateAndDbfadd)
{
    if (!tool_exists("dbfcreate") || !tool_exists("dbfadd"))
        GTEST_SKIP() << "dbfcreate and dbfadd (Debian package shapelib) are not installed";
    TemporaryFolder folder { "vok-dbf" };
    auto const path = (folder / "ajeno.dbf").string();
    ASSERT_TRUE(run({ "dbfcreate", path, "-s", "ALUMNO", "20", "-n", "PPM", "5", "0", "-n", "LAPSO_FIN", "6", "2" }));
    ASSERT_TRUE(run({ "dbfadd", path, "MAR\xA5" "A", "350", "1.25" }));
    ASSERT_TRUE(run({ "dbfadd", path, "PEDRO", "-12", "0" }));
    ASSERT_TRUE(run({ "dbfadd", path, "", "", "" }));

    for (auto const mode : { OpenMode::Shared, OpenMode::Exclusive }) {
        TableSet tables;
        ASSERT_TRUE(tables.use(8, path, "bitacora", mode).is_ok());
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
        EXPECT_EQ(table.number("PPM"), 0);
        table.set_filter([](const Table& row) { return begins_with(row.text("ALUMNO"), "PE"); });
        table.go_top();
        EXPECT_EQ(table.record_number(), 2);
    }

    // What we append to their table they read back.
    std::unique_ptr<Table> table;
    ASSERT_TRUE(Table::open(path, OpenMode::Shared, &table).is_ok());
    ASSERT_TRUE(table->append_blank().is_ok());
    ASSERT_TRUE(table->set_text("ALUMNO", "ZOE").is_ok());
    ASSERT_TRUE(table->set_number("LAPSO_FIN", 7.125).is_ok());
    table.reset();
    auto const records = dump(path);
    ASSERT_EQ(records.size(), 4u);
    EXPECT_EQ(records[3].values.at("ALUMNO"), "ZOE");
    EXPECT_EQ(records[3].values.at("LAPSO_FIN"), "7.13");
    EXPECT_EQ(records[0].values.at("PPM"), "350");
}

}
}
