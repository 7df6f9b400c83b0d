// The data set the build installs: data/ of the source tree.
#include "tests/tools/fixture.h"

#include "engine/common/schemas.h"
#include "platform/base/codepage.h"
#include "platform/dbf/table.h"
#include "support/shipped_texts.h"
#include "tools/builder.h"

#include <gtest/gtest.h>
#include <memory>
#include <vector>

#ifndef VOK_DATA_COMPLETE
#define VOK_DATA_COMPLETE 0
#endif

namespace vok::data::testing {
namespace {

namespace fs = std::filesystem;

const fs::path source = fs::path(VOK_SOURCE_DIR) / "data";

TEST(Data, BuildsWithoutABrokenRule)
{
    TemporaryFolder folder { "vok-data" };
    const Problems problems = build_install_folder(source, folder.path(), CheckOptions {});
    ASSERT_FALSE(problems.has_errors()) << problems.text();

    for (const auto& expected : schemas::install_tables()) {
        const fs::path path = folder.path() / expected.relative_path();
        if (!fs::exists(path))
            continue; // still being written; the complete check below names it
        std::unique_ptr<dbf::Table> table;
        const auto status = dbf::Table::open(path, dbf::OpenMode::Shared, &table);
        EXPECT_TRUE(status.is_ok()) << status.message();
        std::string output;
        EXPECT_EQ(run({ "dbfdump", path.string() }, &output), 0) << path << ": " << output;
    }
}

// Switched on by the build option VOK_DATA_COMPLETE once all content is in data/.
TEST(Data, IsComplete)
{
    if (!VOK_DATA_COMPLETE)
        GTEST_SKIP() << "the content of data/ is still being written (build option VOK_DATA_COMPLETE)";
    TemporaryFolder folder { "vok-data" };
    const Problems problems = build_install_folder(source, folder.path(), CheckOptions { true });
    EXPECT_FALSE(problems.has_errors()) << problems.text();
}

// A span drill's verdict judges its last run, the feedback beside it the whole call: a verdict
// that praises says it is the last run's, so it never reads as praise of a call the feedback
// asks to repeat.
TEST(Data, PraisingVerdictsSpeakOfTheLastRun)
{
    struct Case {
        int language;
        const char* last_run;
    } const cases[] = { { 1, "última vuelta" }, { 2, "last run" } };
    for (const auto& c : cases) {
        const Translations texts = test_support::shipped_texts(c.language);
        for (const int verdict : { 296, 313 })
            EXPECT_TRUE(contains(texts[verdict], utf8_to_oem(c.last_run))) << oem_to_utf8(texts[verdict]);
    }
}

// The texts about the initial test call it by its name (text 184), never by the lessons'
// evaluations' word, so a student knows which test to take again.
TEST(Data, TextsAboutTheInitialTestUseItsName)
{
    struct Case {
        int language;
        const char* other_word;
        std::vector<int> texts;
    } const cases[] = { { 1, "evaluación", { 138, 148, 149, 364, 366 } }, { 2, "evaluation", { 138, 148, 364, 366 } } };
    for (const auto& c : cases) {
        const Translations texts = test_support::shipped_texts(c.language);
        const std::string name = to_upper(texts[184]);
        for (const int text : c.texts) {
            SCOPED_TRACE(std::to_string(c.language) + ": " + std::to_string(text));
            EXPECT_TRUE(contains(to_upper(texts[text]), name)) << oem_to_utf8(texts[text]);
            EXPECT_FALSE(contains(to_upper(texts[text]), to_upper(utf8_to_oem(c.other_word)))) << oem_to_utf8(texts[text]);
        }
    }
}

TEST(Data, PresetsAreTheFactoryLines)
{
    EXPECT_EQ(read_bytes(source / "len/para1.tx"), "10,3,20,25,30,1000, 60,30,2,1,1,0,1,1");
    EXPECT_EQ(read_bytes(source / "len/para2.tx"), "12,4,20,24,28,1500, 70,40,3,1,1,0,0,1");
    EXPECT_EQ(read_bytes(source / "len/para3.tx"), "15,5,20,22,25, 700, 50,20,1,0,1,0,0,1");
}

TEST(Data, SharedTablesOpenAndHoldTheirShippedRecords)
{
    TemporaryFolder folder { "vok-data" };
    const Problems problems = build_install_folder(source, folder.path(), CheckOptions {});
    ASSERT_FALSE(problems.has_errors()) << problems.text();
    struct Shipped {
        const char* path;
        int64_t records;
    };
    for (const auto& [path, records] : { Shipped { "ALUMNOS.DBF", 0 }, Shipped { "BITACORA.DBF", 0 },
             Shipped { "TEMP.DBF", 0 }, Shipped { "FRAZAR.DBF", 0 }, Shipped { "CURSOS.DBF", 0 },
             Shipped { "COLORES1.DBF", 0 }, Shipped { "COLORES2.DBF", 0 }, Shipped { "ayuda.DBF", 26 } }) {
        std::unique_ptr<dbf::Table> table;
        ASSERT_TRUE(dbf::Table::open(folder.path() / path, dbf::OpenMode::Shared, &table).is_ok()) << path;
        EXPECT_EQ(table->record_count(), records) << path;
    }
    std::unique_ptr<dbf::Table> tips;
    ASSERT_TRUE(dbf::Table::open(folder.path() / "ayuda.DBF", dbf::OpenMode::Shared, &tips).is_ok());
    // One record a language, each in its own language only.
    struct Tip {
        int record;
        const char* language;
        const char* hint;
    };
    for (const Tip& tip : { Tip { 2, "0001", "Registrar o elegir alumno" }, Tip { 15, "0002", "Register or choose a student" } }) {
        tips->go_to(tip.record);
        EXPECT_EQ(tips->text("LANG_ID"), tip.language);
        EXPECT_EQ(tips->text("HELP_ID"), "0005");
        EXPECT_EQ(oem_to_utf8(std::string(trim(tips->text("HINT")))), tip.hint);
    }
}

}
}
