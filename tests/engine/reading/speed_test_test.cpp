/*
 * Runs the timed reading tests against a text of numbered words and checks word counts, page
 * layout and the resulting speed. run() lays the text out and starts the one-column or two-column
 * test, while `plan` plays the student. A hook copies the console into `pages` at each page, so a
 * test can compare what was shown after the run has returned.
 */
#include "check_fixture.h"

#include "engine/reading/speed_test.h"

#include <gmock/gmock.h>

using check_test::CheckTest;
using check_test::oem;

namespace {

struct WordsCase {
    const char* row;
    int words;
};

class RowWords : public ::testing::TestWithParam<WordsCase> { };

// The row is padded to 102 characters, so trailing blanks must not add words. Two blanks in a row
// separate once ("uno  dos" is 2), and "ab" counts 0 although "a b" counts 2.
TEST_P(RowWords, AreCounted) { EXPECT_EQ(engine::row_words(vok::pad_right(GetParam().row, 102)), GetParam().words); }

INSTANTIATE_TEST_SUITE_P(Rows, RowWords,
    ::testing::Values(WordsCase { "a b", 2 }, WordsCase { "ab", 0 }, WordsCase { "abc", 1 },
        WordsCase { "uno  dos", 2 }, WordsCase { "", 0 }, WordsCase { "uno dos tres cuatro", 4 }));

// `count` words of four letters, "w001" on.
std::string words(int count)
{
    std::string text;
    for (int n = 1; n <= count; ++n) {
        std::string number = std::to_string(n);
        // Four words with their blanks take 19 characters and a fifth would need 24, so a block of
        // width 20 holds exactly four. `count` must stay below 1000: the subtraction is unsigned
        // and would wrap at a fourth digit.
        text += (n > 1 ? " w" : "w") + std::string(3 - number.size(), '0') + number;
    }
    return text;
}

class SpeedTest : public CheckTest {
protected:
    SpeedTest()
    {
        engine.state.W2_COL_LEY = "W+";
        engine.state.W2_COL_FOY = "B";
        engine.state.W2_COL_REY = "GR+";
        write_text(words(240));
        plan.on_page = [this](const vok::ScreenView& view) {
            std::vector<std::string> rows;
            for (int row = 0; row < view.console.rows(); ++row)
                rows.push_back(std::string(vok::trim_right(view.console.row_text(row))));
            pages.push_back(rows);
        };
    }

    void write_text(const std::string& text) const
    {
        std::ofstream(folders.install / "len" / "prueba.txt", std::ios::binary) << text;
    }

    double run(bool two_columns)
    {
        // The last argument pairs two blocks in one row, eight words, for the one-column test; the
        // two-column test takes single blocks.
        engine.state.TodoEsp = engine::RDATAESP(engine, " ", path, 20, false, !two_columns);
        laid_out = engine.state.TodoEsp;
        return two_columns ? engine::EVAL2(engine, path, 27, " ") : engine::EVALUACION(engine, path, 27, " ");
    }

    std::string const path { "\\kolvam\\len\\prueba.txt" };
    std::string laid_out;
    std::vector<std::vector<std::string>> pages;
};

// 240 words in four-word blocks: 30 paired rows (2 pages of 20), or 60 single rows (2 pages
// of two columns of 20), each page read in 30 seconds.
TEST_F(SpeedTest, ATestReadAtAKnownPaceGivesItsSpeed)
{
    for (bool const two_columns : { false, true }) {
        SCOPED_TRACE(two_columns ? "two columns" : "one column");
        pages.clear();
        plan.page_seconds = 30;
        double const wpm = run(two_columns);
        // Either layout puts 160 words on the first page and 80 on the second: 240 words in 2 * 30
        // seconds.
        EXPECT_EQ(wpm, 240);
        EXPECT_EQ(pages.size(), 2u);
        EXPECT_EQ(engine.state.TOT_SEG, 60);
        EXPECT_EQ(engine.state.UltPalabraSel, 240);
        EXPECT_EQ(engine.state.UltTextoSel, path);
        // Laid out again for the check: single rows of the student's width.
        EXPECT_EQ(engine.state.TodoEsp, engine::RDATAESP(engine, " ", path, 20, false, false));
        EXPECT_EQ(engine.state.COLOR1, "W+/B");
        EXPECT_TRUE(desktop.transcript().contains(engine.state.aTa[208] + "  240" + engine.state.aTa[207]));
    }
}

TEST_F(SpeedTest, TwoColumnsFillTheLeftOneFirst)
{
    run(true);
    ASSERT_EQ(pages.size(), 2u);
    const std::vector<std::string>& first = pages[0];
    ASSERT_EQ(first.size(), 27u);
    // A column is 20 rows of four words, so the right one starts 80 words on, at w081, and at
    // console column 40.
    EXPECT_EQ(first[1], " w001 w002 w003 w004" + std::string(19, ' ') + " w081 w082 w083 w084");
    EXPECT_EQ(first[20], " w077 w078 w079 w080" + std::string(19, ' ') + " w157 w158 w159 w160");
    EXPECT_EQ(first[21], "");
    EXPECT_EQ(pages[1][1], " w161 w162 w163 w164");
}

TEST_F(SpeedTest, OneColumnShowsPairedRows)
{
    run(false);
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_EQ(pages[0][1], " w001 w002 w003 w004 w005 w006 w007 w008");
    // The first page takes 20 * 8 words, so the tenth row of the second starts at 160 + 9 * 8 + 1
    // = 233.
    EXPECT_EQ(pages[1][10], " w233 w234 w235 w236 w237 w238 w239 w240");
}

// Esc does not stop a test; the Time button ends a page as Enter does. A page ended within
// its first second counts its words but no seconds.
TEST_F(SpeedTest, OnlyEnterOrTimeEndsAPage)
{
    plan.escape_on_pages = true;
    plan.click_time = true;
    EXPECT_EQ(run(false), 240);
    EXPECT_EQ(pages.size(), 2u);
    EXPECT_EQ(engine.state.CRT, "R");

    // `pages` is not cleared between the runs, so it is counted before this one. With no seconds
    // to divide by, the speed must come out as 0.
    plan.page_seconds = 0;
    plan.escape_on_pages = false;
    EXPECT_EQ(run(false), 0);
    EXPECT_EQ(engine.state.TOT_SEG, 0);
    EXPECT_TRUE(desktop.transcript().contains(engine.state.aTa[208] + "    0" + engine.state.aTa[207]));
}

TEST_F(SpeedTest, NoFileGivesNothing)
{
    // Values no run would leave here, to show that a missing file leaves the earlier result
    // untouched.
    engine.state.TOT_SEG = 77;
    engine.state.UltTextoSel = "before";
    std::filesystem::remove(folders.install / "len" / "prueba.txt");
    std::size_t const shown = desktop.transcript().entries().size();
    EXPECT_EQ(engine::EVALUACION(engine, path, 27, " "), 0);
    EXPECT_EQ(engine.state.TOT_SEG, 77);
    EXPECT_EQ(engine.state.UltTextoSel, "before");
    EXPECT_TRUE(pages.empty());
    EXPECT_EQ(desktop.transcript().entries().size(), shown);
}

}
