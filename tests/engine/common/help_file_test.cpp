/*
 * Checks how help text is split into entries: a key in brackets, a title up to the first "}", and
 * a text up to the next "[". One test looks at the numbers of a key and the depth they give, the
 * other at whole contents and at what stops the reading. The contents are strings, so no file on
 * disk is needed.
 */
#include "engine/common/help_file.h"

#include <gtest/gtest.h>

namespace {

namespace help = vok::help;

TEST(HelpFile, KeyNumbersAndTheLevelTheyFill)
{
    // Leading blanks are skipped and reading stops at the first character that is no digit, so
    // "1a" gives 1 and "-1" gives 0.
    const std::pair<const char*, int> pairs[] = { { "07", 7 }, { " 7", 7 }, { "00", 0 }, { "  ", 0 },
        { "1a", 1 }, { "a1", 0 }, { "-1", 0 }, { "12", 12 }, { "", 0 } };
    for (const auto& [pair, number] : pairs)
        EXPECT_EQ(help::key_number(pair), number) << '"' << pair << '"';

    struct Case {
        const char* key;
        std::array<int, 3> numbers;
        int depth;
    };
    // Depth counts the numbers before the first 0. If one of those is past its limit the depth is
    // 0, as in "01.02.12"; "01.00.09" keeps depth 1 because the 0 ends the count before the 9.
    const Case cases[] = {
        { "01.00.00", { 1, 0, 0 }, 1 },
        { "07.02.00", { 7, 2, 0 }, 2 },
        { "1a.02.03", { 1, 2, 3 }, 3 },
        { "08-08-08", { 8, 8, 8 }, 3 },
        { "01.00.02", { 1, 0, 2 }, 1 }, // a number after a 0 does not count
        { "00.03.01", { 0, 3, 1 }, 0 },
        { "09.00.00", { 9, 0, 0 }, 0 }, // beyond the tree
        { "01.09.00", { 1, 9, 0 }, 0 },
        { "01.00.09", { 1, 0, 9 }, 1 },
        { "01.02.12", { 1, 2, 12 }, 0 },
    };
    for (const auto& c : cases) {
        help::File const file = help::read_file(std::string("[") + c.key + "] Title}Text", "FIN");
        ASSERT_EQ(file.entries.size(), 1u) << c.key;
        EXPECT_EQ(file.entries[0].numbers, c.numbers) << c.key;
        EXPECT_EQ(file.entries[0].depth, c.depth) << c.key;
    }
}

TEST(HelpFile, EntriesTitlesTextsAndTheEnd)
{
    // Keys are read by position: eight characters after the "[", then two that are skipped
    // whatever they are. So "xx" serves as well as "] ", and a second blank belongs to the title.
    std::string const contents = "ignored before the first entry\r\n"
                                 "[01.00.00] Intro}First paragraph.\r\n\r\nSecond } paragraph.\r\n"
                                 "[01-01-00xxWith hyphens}Sub text\r\n"
                                 "[02.00.00] }No title\r\n"
                                 "[02.01.00]  Blank title}hidden\r\n"
                                 "[FIN     ] \r\n"
                                 "[03.00.00] After the end}never read\r\n";
    help::File const file = help::read_file(contents, "FIN");
    ASSERT_EQ(file.entries.size(), 4u);
    EXPECT_EQ(file.entries[0].title, "Intro");
    // Line ends stay in a text, and a "}" inside one does no harm.
    EXPECT_EQ(file.entries[0].text, "First paragraph.\r\n\r\nSecond } paragraph.\r\n");
    EXPECT_EQ(file.entries[1].title, "With hyphens");
    EXPECT_EQ(file.entries[1].depth, 2);
    EXPECT_EQ(file.entries[2].title, "");
    EXPECT_EQ(file.entries[2].text, "No title\r\n");
    EXPECT_EQ(file.entries[3].title, " Blank title");
    EXPECT_EQ(file.end, help::File::End::end_entry);
    EXPECT_EQ(contents.substr(file.end_position, 4), "[FIN");

    // Without the end entry: the last text is empty, as no "[" follows it.
    help::File const unended = help::read_file("[01.00.00] One}text", "FIN");
    ASSERT_EQ(unended.entries.size(), 1u);
    EXPECT_EQ(unended.entries[0].text, "");
    EXPECT_EQ(unended.end, help::File::End::no_more_entries);
    // An end word longer than the key is never found; an empty one ends nothing.
    EXPECT_EQ(help::read_file(contents, "FINISHED!").entries.size(), 5u);
    // The contents hold six keys but give five entries, as the "[FIN" entry finds no "}" before
    // the one in the 03 line.
    EXPECT_EQ(help::read_file(contents, "").entries.size(), 5u);
    // An entry without its "}" ends the reading there.
    help::File const open_title = help::read_file("[01.00.00] One}a\r\n[02.00.00] Two", "FIN");
    EXPECT_EQ(open_title.entries.size(), 1u);
    EXPECT_EQ(open_title.end, help::File::End::no_title_end);
    EXPECT_TRUE(help::read_file("", "FIN").entries.empty());
}

}
