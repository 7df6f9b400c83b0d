/*
 * Checks how engine::CARGAAYU reads a help text file into the three-level topic tree in the engine
 * state, with titles in tit1 to tit3 and texts in tem1 to tem3. The tree outlives a load, so both
 * tests plant a stale title and expect the next load to blank it. The number in the file name
 * follows state.nLenguaAct.
 */
#include "engine/settings/help.h"

#include "settings_fixture.h"

#include <gtest/gtest.h>

namespace {

using settings_test::SettingsTest;

const char* const temas1 = "\\kolvam\\len\\temas1.tx";

TEST_F(SettingsTest, TheTopicTreeOfAHelpFileInThreeLevels)
{
    // Entry numbers count from 1 and the arrays from 0, so 01.02.03 lands in tit3[0][1][2]. Each
    // level holds eight slots: a 09 is skipped, and so is a 00 in first place.
    write(temas1,
        "[01.00.00] Intro}Intro text\r\n"
        "[01.02.00] Lessons}Lessons text\r\n"
        "[01.02.03] Drills}Drills text\r\n"
        "[08.08.08] Deepest}Deepest text\r\n"
        "[03.01.00] Orphan}Stored all the same\r\n"
        "[01.00.00] Intro again}The later entry replaces the earlier\r\n"
        "[09.00.00] Beyond}skipped\r\n"
        "[02.09.01] Beyond}skipped\r\n"
        "[00.03.01] No topic}skipped\r\n"
        "[END     ] \r\n"
        "[02.00.00] After the end}never read\r\n");
    // Slots of an earlier load are cleared first.
    state.tit1[5] = "stale";
    // Loading twice must give the same tree as loading once, with no text appended to what is
    // there.
    engine::CARGAAYU(engine);
    engine::CARGAAYU(engine);
    EXPECT_EQ(state.tit1[0], "Intro again");
    EXPECT_EQ(state.tem1[0], "The later entry replaces the earlier\r\n");
    EXPECT_EQ(state.tit2[0][1], "Lessons");
    EXPECT_EQ(state.tem2[0][1], "Lessons text\r\n");
    EXPECT_EQ(state.tit3[0][1][2], "Drills");
    EXPECT_EQ(state.tem3[0][1][2], "Drills text\r\n");
    EXPECT_EQ(state.tit3[7][7][7], "Deepest");
    EXPECT_EQ(state.tit2[2][0], "Orphan");
    // Everything else is blank: the skipped entries, the one after the end, the stale one.
    int filled = 0;
    // A blank slot holds one space, not an empty string.
    for (int a = 0; a < 8; ++a) {
        filled += state.tit1[a] != " ";
        for (int b = 0; b < 8; ++b) {
            filled += state.tit2[a][b] != " ";
            for (int c = 0; c < 8; ++c)
                filled += state.tit3[a][b][c] != " ";
        }
    }
    EXPECT_EQ(filled, 5);
    EXPECT_EQ(state.tit1[1], " ");
    EXPECT_EQ(state.tem1[1], " ");
}

TEST_F(SettingsTest, AMissingHelpFileLeavesTheTreeEmptyAndTheLanguageNamesTheFile)
{
    state.tit1[0] = "stale";
    engine::CARGAAYU(engine);
    EXPECT_EQ(state.tit1[0], " ");
    // Language 2's file alone changes nothing until nLenguaAct is 2.
    write("\\kolvam\\len\\temas2.tx", "[01.00.00] Course}English\r\n[END     ] ");
    engine::CARGAAYU(engine);
    EXPECT_EQ(state.tit1[0], " ");
    state.nLenguaAct = 2;
    engine::CARGAAYU(engine);
    EXPECT_EQ(state.tit1[0], "Course");
    EXPECT_TRUE(desktop.boxes().empty());
}

}
