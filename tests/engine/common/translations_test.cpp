/*
 * Checks the table of numbered texts, whose entries open with "{", a language letter and a
 * four-digit number, first parsed from strings and then loaded from a file system in memory.
 */
#include "engine/common/translations.h"

#include <gtest/gtest.h>

namespace {

TEST(Translations, KeepsOnlyTheFileLanguageAndItsBlanks)
{
    // The line end before the next entry is dropped, but one inside a text stays.
    const auto table = vok::Translations::parse(
        "{E 0057 Lecci\xa2n\r\n{I 0057 Lesson\r\n{E 0129 Curso completo \r\n{E 0130 line one\r\nline two\r\n", 'E');
    EXPECT_EQ(table[57], "Lecci\xa2n");
    EXPECT_EQ(table[129], "Curso completo "); // trailing blanks are part of the text
    EXPECT_EQ(table[130], "line one\r\nline two");
    EXPECT_EQ(table[58], "");
}

TEST(Translations, RepeatedNumberReplacesAndOddIndicesAreHarmless)
{
    // Numbers 0 and 9999 are ignored, as is the entry cut off after its letter.
    const auto table = vok::Translations::parse("{E 0040 first\r\n{E 0040 second\r\n{E 9999 out\r\n{E 0000 zero\r\n{E 0041 \r\n{E", 'E');
    EXPECT_EQ(table[40], "second");
    EXPECT_EQ(table[41], "");
    EXPECT_EQ(table[0], "");
    EXPECT_EQ(table[3001], "");
}

TEST(Translations, MissingFileIsReported)
{
    vok::MemoryFileSystem files;
    vok::Translations table;
    EXPECT_FALSE(vok::load_translations(files, 2, &table).is_ok());
    // Language 2 selects both this file name and the "I" entries.
    files.files[vok::MemoryFileSystem::key("\\kolvam\\len\\traduc2.tx")] = "{I 0034 Hello\r\n";
    ASSERT_TRUE(vok::load_translations(files, 2, &table).is_ok());
    EXPECT_EQ(table[34], "Hello");
}

}
