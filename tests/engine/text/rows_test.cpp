/*
 * Checks how a text becomes rows and how rows are read back. lay_out_text wraps a text into blocks
 * and returns one string whose rows end in CR LF; row_count and text_row work on that string.
 * RDATAESP gives the same kind of string from a file, after converting its letters and filling in
 * the drawn phrase. The layout rules run as a table of cases without an engine, the file tests on
 * an engine with files in memory.
 */
#include "engine/text/rows.h"

#include "kit_fixture.h"

#include <gmock/gmock.h>

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using kit_test::trimmed_rows;

namespace {

struct LayoutCase {
    const char* name;
    std::string text;
    int width;
    bool paired;
    std::vector<std::string> rows;
};

class Layout : public ::testing::TestWithParam<LayoutCase> { };

TEST_P(Layout, GivesRows)
{
    const LayoutCase& c = GetParam();
    std::string const rows = engine::lay_out_text(c.text, c.width, c.paired);
    EXPECT_EQ(rows.size() % 102, 0u);
    EXPECT_THAT(trimmed_rows(rows), ElementsAreArray(c.rows)) << c.name;
}

// The blank between words counts: at width 8 "uno dos" is 7 and fits, "tres cuatro" is 11 and does
// not. In paired rows a paragraph break adds a blank row whether the row before it is full or not,
// but the end of the text adds one only after a half-filled row.
INSTANTIATE_TEST_SUITE_P(Texts, Layout,
    ::testing::Values(
        LayoutCase { "wrapped at the width", "uno dos tres cuatro", 8, false, { "uno dos", "tres", "cuatro" } },
        LayoutCase { "single break joins with a blank", "uno\r\ndos", 20, false, { "uno dos" } },
        LayoutCase { "lone LF and CR are breaks too", "uno\ndos\rtres", 20, false, { "uno dos tres" } },
        LayoutCase { "runs of blanks are one", "uno    dos  \r\n   tres", 20, false, { "uno dos tres" } },
        LayoutCase { "paragraph break is a blank row", "uno\r\n\r\ndos", 20, false, { "uno", "", "dos" } },
        LayoutCase { "many blank lines are one break", "uno\r\n  \r\n\r\n\r\ndos", 20, false, { "uno", "", "dos" } },
        LayoutCase { "a final line break is none", "uno dos\r\n", 20, false, { "uno dos" } },
        LayoutCase { "breaks at both ends", "\r\n\r\nuno\r\n\r\n", 20, false, { "", "uno", "" } },
        LayoutCase { "one leading break is none", "\r\nuno", 20, false, { "uno" } },
        LayoutCase { "a word longer than the width is cut", "abcdefghij uno", 4, false, { "abcd", "efgh", "ij", "uno" } },
        LayoutCase { "paired: two blocks a row, end closes and adds a blank row", "uno dos tres", 4, true,
            { "uno dos", "tres", "" } },
        LayoutCase { "paired: full last row adds nothing", "uno dos", 4, true, { "uno dos" } },
        LayoutCase { "paired: paragraph break closes the row and adds one", "uno dos tres\r\n\r\ncinco", 5, true,
            { "uno dos", "tres", "", "cinco", "" } },
        LayoutCase { "paired: break after a full row adds one", "uno dos\r\n\r\ntres", 4, true,
            { "uno dos", "", "tres", "" } },
        LayoutCase { "empty text", "", 20, false, {} },
        LayoutCase { "white space only", " \r\n\r\n  \r\n", 20, true, {} },
        LayoutCase { "width below 1", "uno dos", 0, false, {} }),
    [](const auto& info) {
        // Test names may hold only letters, digits and underscores. Two case names that differ
        // only in other characters would clash after the replacement.
        std::string name = info.param.name;
        for (char& c : name)
            if (!std::isalnum(static_cast<unsigned char>(c)))
                c = '_';
        return name;
    });

TEST(LayoutRows, BlocksEndInOneBlankAndLongPairsMakeLongRows)
{
    std::string const single = engine::lay_out_text("uno dos", 20, false);
    EXPECT_EQ(single.substr(0, 9), "uno dos  ");
    ASSERT_EQ(single.size(), 102u);
    EXPECT_EQ(single.substr(100), "\r\n");

    // Two blocks of 61 characters: one longer row.
    std::string const word(60, 'a');
    // 60 + 1 + 60 + 1 = 122 characters pass the usual 100, so the row gets no padding, and rows
    // cannot be found by multiples of 102.
    std::string const paired = engine::lay_out_text(word + " " + word, 60, true);
    EXPECT_EQ(paired, word + " " + word + " \r\n");
}

TEST(LayoutRows, FetchingRowsGivesTheirTextAndTwoBlanks)
{
    std::string const rows = engine::lay_out_text("uno\r\n\r\ndos", 20, false);
    EXPECT_EQ(engine::row_count(rows), 3);
    EXPECT_EQ(engine::row_count(""), 0);
    // Rows count from 1, and CR LF comes back as two blanks: 3 + 99 = 102 characters. A number
    // outside the text gives the same blank row as a paragraph break, so row_count has to tell
    // where the text ends.
    EXPECT_EQ(engine::text_row(rows, 3), "dos" + std::string(99, ' '));
    EXPECT_EQ(engine::text_row(rows, 2), std::string(102, ' '));
    EXPECT_EQ(engine::text_row(rows, 4), std::string(102, ' '));
    EXPECT_EQ(engine::text_row(rows, 0), std::string(102, ' '));
    EXPECT_EQ(engine::text_row(rows, -1), std::string(102, ' '));
}

class ReadingText : public kit_test::KitTest { };

TEST_F(ReadingText, ConvertsAnsiUnlessAskedToKeepIt)
{
    files.files["\\kolvam\\len\\texto.txt"] = "canci\xF3n\r\n";
    vok::Status status;
    std::string const rows = engine::RDATAESP(engine, "PR1", "\\kolvam\\len\\texto.txt", 20, false, false, &status);
    EXPECT_TRUE(status.is_ok());
    EXPECT_EQ(rows.substr(0, 8), "canci\xA2n "); // ó in CP850
    // The fifth argument, true here, keeps the file's bytes: F3 stays F3 instead of becoming A2.
    std::string const kept = engine::RDATAESP(engine, "PR1", "\\kolvam\\len\\texto.txt", 20, true, false);
    EXPECT_EQ(kept.substr(0, 8), "canci\xF3n ");
}

TEST_F(ReadingText, MissingOrEmptyFileGivesNoRowsAndSaysWhy)
{
    vok::Status status;
    EXPECT_EQ(engine::RDATAESP(engine, "PR1", "\\kolvam\\len\\nada.txt", 20, false, true, &status), "");
    EXPECT_TRUE(status.is_not_found());
    EXPECT_NE(status.message().find("nada.txt"), std::string::npos);

    files.files["\\kolvam\\len\\vacio.txt"] = "";
    EXPECT_EQ(engine::RDATAESP(engine, "PR1", "\\kolvam\\len\\vacio.txt", 20, false, true, &status), "");
    // Both cases give no rows; the status alone tells an empty file from a missing one.
    EXPECT_TRUE(status.is_ok());
}

TEST_F(ReadingText, MarkedTextGetsTheDrawnPhraseAtEveryMark)
{
    // Noon is 4320000 hundredths: one more chooses the second of three lines.
    desktop.virtual_clock().advance(1);
    files.files["\\kolvam\\len\\tote1.tx"] = "Una(*) y otra(*).";
    files.files["\\kolvam\\len\\frases1.tx"] = "gato negro\r\n  perro verde  \r\nloro azul\r\n";
    // The path differs in case from the stored name and still gets its phrase. 4320001 modulo 3 is
    // 1, the second line counting from 0, and its outer blanks are trimmed.
    std::string const rows = engine::RDATAESP(engine, "EJ5", "\\KOLVAM\\len\\TOTE1.tx", 40, false, false);
    EXPECT_EQ(state.cFraseM, "perro verde");
    EXPECT_THAT(trimmed_rows(rows), ElementsAre("Una perro verde y otra perro verde."));

    files.files.erase("\\kolvam\\len\\frases1.tx");
    std::string const without = engine::RDATAESP(engine, "EJ5", "\\kolvam\\len\\tote1.tx", 40, false, false);
    EXPECT_EQ(state.cFraseM, "");
    // A mark turns into a blank and the phrase. With an empty phrase that blank stays before the
    // full stop, while after "Una" it merges with the blank that follows.
    EXPECT_THAT(trimmed_rows(without), ElementsAre("Una y otra ."));
}

TEST_F(ReadingText, OtherFilesKeepTheirMarksAndThePhrase)
{
    // The current language decides which text is filled in: tote2.tx gets its phrase in the
    // shipped data's test, where nLenguaAct is 2.
    state.cFraseM = "antes";
    files.files["\\kolvam\\len\\tote2.tx"] = "Una(*) marca";
    std::string const rows = engine::RDATAESP(engine, "EJ5", "\\kolvam\\len\\tote2.tx", 40, false, false);
    EXPECT_EQ(state.cFraseM, "antes");
    EXPECT_THAT(trimmed_rows(rows), ElementsAre("Una(*) marca"));
}

TEST(Phrase, DrawnFromTheTimeOfDay)
{
    // Lines without text are not counted: 4 modulo 3 is 1, so "b". The last hundredth of a day,
    // 8639999, gives 2, so "c". Where no line has text, the phrase is empty.
    EXPECT_EQ(engine::draw_phrase("a\r\nb\r\n\r\nc\r\n", 4), "b");
    EXPECT_EQ(engine::draw_phrase("a\r\nb\r\nc", 8639999), "c");
    EXPECT_EQ(engine::draw_phrase("  \r\n", 5), "");
    EXPECT_EQ(engine::draw_phrase("", 5), "");
}

}
