/*
 * Tests build_install_folder and the command-line tool around it on data sets that a Fixture
 * writes to a temporary source folder. Tests that expect success go through build() and read the
 * installed files back as tables, as raw bytes or with dbfdump; those that expect errors call the
 * builder or the tool themselves. Both folders belong to the test object, so a second build within
 * one test meets what the first one left.
 */
#include "tests/tools/fixture.h"

#include "engine/common/schemas.h"
#include "platform/base/codepage.h"
#include "platform/base/lines.h"
#include "platform/dbf/table.h"
#include "tools/builder.h"
#include "tools/data_set.h"

#include <fstream>
#include <gtest/gtest.h>
#include <memory>

namespace vok::data::testing {
namespace {

namespace fs = std::filesystem;

class Builder : public ::testing::Test {
protected:
    // ASSERT_FALSE needs a function returning void; a failure is recorded and ends this helper,
    // not the test that called it.
    void build(const Fixture& fixture)
    {
        fixture.write(m_source.path());
        const Problems problems = build_install_folder(m_source.path(), install(), CheckOptions { true });
        ASSERT_FALSE(problems.has_errors()) << problems.text();
    }
    // A folder inside the temporary one that does not exist until a build makes it, so a test can
    // tell from its absence that nothing was written.
    fs::path install() const { return m_install.path() / "kolvam"; }

    TemporaryFolder m_source { "vok-data" };
    TemporaryFolder m_install { "vok-data" };
};

TEST_F(Builder, RebuildKeepsTheStudentsAndTheLogButRenewsTheCourseTables)
{
    build(Fixture {});
    // Two tables that hold the users' records and one course table each get an extra blank record,
    // to show which of them the second build replaces.
    for (const char* name : { "ALUMNOS.DBF", "BITACORA.DBF", "len/VOKIONES1.DBF" }) {
        // Declared inside the loop so that each table is closed before the next build needs its
        // file.
        std::unique_ptr<dbf::Table> table;
        ASSERT_TRUE(dbf::Table::open(install() / name, dbf::OpenMode::Exclusive, &table).is_ok()) << name;
        ASSERT_TRUE(table->append_blank().is_ok());
        ASSERT_TRUE(table->flush().is_ok());
    }
    build(Fixture {});
    // Gives -1 for a table that does not open, which matches none of the expected counts.
    auto count = [&](const char* name) {
        std::unique_ptr<dbf::Table> table;
        EXPECT_TRUE(dbf::Table::open(install() / name, dbf::OpenMode::Shared, &table).is_ok()) << name;
        return table ? table->record_count() : -1;
    };
    EXPECT_EQ(count("ALUMNOS.DBF"), 1);
    EXPECT_EQ(count("BITACORA.DBF"), 1);
    // The fixture has 13 lessons, so a table that had been kept would count 14 with the blank one;
    // the two tables above would count 0 had they been replaced.
    EXPECT_EQ(count("len/VOKIONES1.DBF"), 13);
}

TEST_F(Builder, AStudentsTableThatDoesNotOpenIsLeftAsItIs)
{
    // A damaged table of the users' records may still be mended; building again must not
    // replace it with an empty one.
    build(Fixture {});
    const fs::path students = install() / "ALUMNOS.DBF";
    std::string damaged = read_bytes(students);
    // A DBF header starts with 32 fixed bytes, so 20 bytes cannot be opened as a table.
    damaged.resize(20);
    {
        // The inner block closes the stream, so the damaged bytes are in the file before the
        // builder looks at it.
        std::ofstream out(students, std::ios::binary | std::ios::trunc);
        out << damaged;
    }
    // build() would fail the test here, because an error is what this run must give.
    Fixture fixture;
    fixture.write(m_source.path());
    const Problems problems = build_install_folder(m_source.path(), install(), CheckOptions { true });
    EXPECT_TRUE(has_error(problems, "ALUMNOS.csv", "left as it is")) << problems.text();
    EXPECT_EQ(read_bytes(students), damaged);
}

TEST_F(Builder, EveryTableReadsBackThroughTheTableLayerAndDbfdump)
{
    build(Fixture {});
    for (const auto& expected : schemas::install_tables()) {
        SCOPED_TRACE(expected.relative_path());
        const fs::path path = install() / expected.relative_path();
        std::unique_ptr<dbf::Table> table;
        ASSERT_TRUE(dbf::Table::open(path, dbf::OpenMode::Shared, &table).is_ok());
        // An ASSERT, since the loop below indexes both field lists by the expected size.
        ASSERT_EQ(table->fields().size(), expected.schema.fields.size());
        for (size_t f = 0; f < expected.schema.fields.size(); ++f) {
            EXPECT_EQ(table->fields()[f].name, expected.schema.fields[f].name);
            EXPECT_EQ(table->fields()[f].width, expected.schema.fields[f].width);
        }
        std::string output;
        // dbfdump is a reader independent of the table layer, so a mistake that the layer makes
        // alike in writing and reading still shows.
        EXPECT_EQ(run({ "dbfdump", path.string() }, &output), 0) << output;
        EXPECT_NE(output.find(expected.schema.fields.front().name), std::string::npos) << output;
    }

    std::unique_ptr<dbf::Table> lessons;
    ASSERT_TRUE(dbf::Table::open(install() / "len/VOKIONES1.DBF", dbf::OpenMode::Shared, &lessons).is_ok());
    EXPECT_EQ(lessons->record_count(), 13);
    lessons->go_to(3);
    // The text comes back with the field's padding: 9 characters and 6 blanks make 15 bytes in
    // OEM, where "ó" takes one byte.
    EXPECT_EQ(lessons->text("LECCION"), utf8_to_oem("Lección 3      "));
    // The first 14 bytes are exactly this text in OEM; in UTF-8 it would take 15.
    EXPECT_EQ(lessons->text("DESCRIP").substr(0, 14), utf8_to_oem("Descripción, 3"));
    EXPECT_EQ(lessons->number("LAPSO"), 12);
    std::string output;
    ASSERT_EQ(run({ "dbfdump", (install() / "len/VOKIONES1.DBF").string() }, &output), 0);
    EXPECT_NE(output.find("\\kolvam\\len\\lectura3_1.txt"), std::string::npos) << output;

    std::unique_ptr<dbf::Table> tips;
    ASSERT_TRUE(dbf::Table::open(install() / "ayuda.DBF", dbf::OpenMode::Shared, &tips).is_ok());
    EXPECT_EQ(tips->record_count(), 26); // one record a language for each of 13 help ids
}

TEST_F(Builder, TextFilesGetTheirCodePageAndCrLf)
{
    Fixture fixture;
    // Accented letters and Spanish marks are added because plain ASCII has the same bytes in both
    // code pages and would not show a wrong choice.
    fixture.files["len/memo1.tx"] += "Acentos: áéíóú ÁÉÍÓÚ ñÑ üÜ ¿¡ «» ºª\n";
    fixture.files["len/lectura2_1.txt"] = "Párrafo con ñandú, «comillas» y ¿preguntas?\n\nOtro.\n";
    build(fixture);

    struct Expected {
        const char* path;
        CodePage page;
    };
    for (const auto& [path, page] : { Expected { "len/memo1.tx", CodePage::Oem },
             Expected { "len/traduc2.tx", CodePage::Oem }, Expected { "len/lectura2_1.txt", CodePage::Ansi },
             Expected { "len/textos1.tx", CodePage::Ansi }, Expected { "len/tote2.tx", CodePage::Ansi },
             Expected { "1/EINICIAL.TXT", CodePage::Ansi }, Expected { "len/evapro2.tx", CodePage::Ansi },
             Expected { "len/frases1.tx", CodePage::Oem }, Expected { "len/azar1.tx", CodePage::Oem } }) {
        SCOPED_TRACE(path);
        const std::string installed = read_bytes(install() / path);
        // The translation file is put together from the fixture's numbered texts, so its source is
        // built again here rather than looked up in `files`.
        const std::string source = path == std::string("len/traduc2.tx")
            ? Fixture::translation_file(2, fixture.texts[2])
            : fixture.files.at(path);
        // Converted back with the page the file should have; with the wrong page the accented
        // letters would differ from the source.
        const std::string back = page == CodePage::Ansi ? ansi_to_utf8(installed) : oem_to_utf8(installed);
        EXPECT_EQ(back, with_crlf(source));
        // Every line end is CR LF.
        for (size_t at = installed.find('\n'); at != std::string::npos; at = installed.find('\n', at + 1))
            ASSERT_TRUE(at > 0 && installed[at - 1] == '\r');
    }
    // One byte a character in the installed code page: "ñ" is 0xA4 in OEM and 0xF1 in ANSI.
    EXPECT_NE(read_bytes(install() / "len/memo1.tx").find('\xA4'), std::string::npos);
    EXPECT_NE(read_bytes(install() / "len/lectura2_1.txt").find('\xF1'), std::string::npos);

    // Compared byte for byte: this file ends without a line end and keeps the blank before 60,
    // while SECUEN.CIA ends in CR LF.
    EXPECT_EQ(read_bytes(install() / "len/para1.tx"), "10,3,20,25,30,1000, 60,30,2,1,1,0,1,1");
    EXPECT_EQ(read_bytes(install() / "CTL/SECUEN.CIA"), "KOLVA000\r\n");
}

TEST_F(Builder, NothingIsWrittenWhenARuleBreaks)
{
    Fixture fixture;
    // One empty text is enough to break a rule; the install folder must then not even be created.
    fixture.set_text(57, "");
    fixture.write(m_source.path());
    const Problems problems = build_install_folder(m_source.path(), install(), CheckOptions {});
    EXPECT_TRUE(has_error(problems, "(text 57)", "must not be empty"));
    EXPECT_FALSE(fs::exists(install()));
}

// Follows the exit status through one data set: 0 when there are only warnings, 1 when an error
// stops the build, 2 when the install folder is not given.
TEST_F(Builder, TheProgramFailsOnABrokenRuleAndOnMissingPartsWhenComplete)
{
    Fixture fixture;
    fixture.files.erase("len/azar1.tx");
    fixture.write(m_source.path());
    const std::string tool = VOK_DATA_TOOL;
    std::string output;

    EXPECT_EQ(run({ tool, m_source.path().string(), install().string() }, &output), 0)
        << output;
    EXPECT_NE(output.find("warning: len/azar1.tx: the file is missing."), std::string::npos) << output;
    // The missing file was only a warning, so the rest of the data set was installed.
    EXPECT_TRUE(fs::exists(install() / "len/VOKIONES2.DBF"));

    // A second install folder is named because the first now exists; only a fresh one can show
    // that the failed run wrote nothing.
    EXPECT_EQ(run({ tool, "--complete", m_source.path().string(), (m_install.path() / "other").string() }, &output),
        1)
        << output;
    EXPECT_NE(output.find("error: len/azar1.tx: the file is missing."), std::string::npos) << output;
    EXPECT_FALSE(fs::exists(m_install.path() / "other"));
    // The summary names the install folder wherever the option stands.
    EXPECT_EQ(run({ tool, m_source.path().string(), (m_install.path() / "other").string(), "--complete" }, &output),
        1)
        << output;
    EXPECT_NE(output.find((m_install.path() / "other").string() + " was not brought up to date"), std::string::npos)
        << output;

    // The blank at the end breaks a rule that holds without --complete too, so the same call that
    // gave 0 above now gives 1.
    fixture.set_text(115, "Lección 5 ");
    fixture.write(m_source.path());
    EXPECT_EQ(run({ tool, m_source.path().string(), install().string() }, &output), 1)
        << output;
    EXPECT_NE(output.find("len/traduc1.tx:"), std::string::npos) << output;
    EXPECT_NE(output.find("(text 115): must not end with a blank"), std::string::npos) << output;

    EXPECT_EQ(run({ tool, m_source.path().string() }, &output), 2);
}

}
}
