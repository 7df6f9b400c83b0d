/*
 * Checks the catalogue of pictures, which find_picture searches by number and all_picture_numbers
 * lists, against fixed values and against the rules that tie its entries together. Captioned
 * pictures come in language pairs 100 apart, and some faces have a greyed form 50 above them. The
 * tests first pin single entries and absent numbers, then compare related entries, and finally
 * walk the whole list so that a new entry is held to the same rules. The reading levels are
 * checked apart, as a table of adjoining ranges.
 */
#include "resources/pictures.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace vok {
namespace {

struct Expected {
    int number;
    int width;
    int height;
    PictureStyle style;
};

// The sizes the screens place these pictures at.
TEST(Pictures, NumbersSizesAndStyles)
{
    // Sizes and styles are pinned per number because they do not follow from it: 113 is 212 by 36
    // but 264 is 211 by 35, and 264 is a Face although 163 and 260 are greyed.
    const Expected table[] = {
        { 102, 84, 26, PictureStyle::Face }, { 202, 84, 26, PictureStyle::Face },
        { 104, 62, 26, PictureStyle::Face }, { 205, 62, 26, PictureStyle::Face },
        { 113, 212, 36, PictureStyle::Face }, { 264, 211, 35, PictureStyle::Face },
        { 177, 84, 27, PictureStyle::Face }, { 278, 84, 27, PictureStyle::Face },
        { 153, 85, 28, PictureStyle::GreyedFace }, { 260, 85, 28, PictureStyle::GreyedFace },
        { 163, 212, 36, PictureStyle::GreyedFace }, { 194, 293, 355, PictureStyle::LevelsPanel },
        { 294, 293, 355, PictureStyle::LevelsPanel }, { 121, 42, 42, PictureStyle::Tool },
        { 126, 42, 42, PictureStyle::Tool }, { 132, 42, 42, PictureStyle::Tool },
        { 142, 42, 42, PictureStyle::GreyedTool }, { 146, 42, 42, PictureStyle::GreyedTool },
        { 2000, 526, 150, PictureStyle::Logo }, { 2400, 209, 100, PictureStyle::Logo },
        { 3, 142, 276, PictureStyle::Plain }, { 4, 48, 48, PictureStyle::Plain },
        { 3000, 32, 32, PictureStyle::Icon },
    };
    for (const auto& expected : table) {
        SCOPED_TRACE(expected.number);
        auto picture = find_picture(expected.number);
        // ASSERT stops here when the picture is absent, since the lines below read through the
        // optional.
        ASSERT_TRUE(picture.has_value());
        EXPECT_EQ(picture->number, expected.number);
        EXPECT_EQ(picture->width, expected.width);
        EXPECT_EQ(picture->height, expected.height);
        EXPECT_EQ(picture->style, expected.style);
    }
}

TEST(Pictures, UnknownNumbersHaveNoPicture)
{
    // These include gaps close to real entries: 152 would be the greyed form of 102, 147 follows
    // the last greyed tool, 301 and 302 would be a third language, and -102 is a real number
    // negated.
    for (int number : { 0, 1, 100, 101, 114, 152, 214, 266, 344, 301, 302, 147, 1999, 99999, -102 })
        EXPECT_FALSE(find_picture(number).has_value()) << number;
}

TEST(Pictures, CaptionsPerLanguageAndGreyedFacesKeepTheirs)
{
    EXPECT_EQ(find_picture(102)->caption, "Parar");
    EXPECT_EQ(find_picture(202)->caption, "Stop");
    // A hex escape takes in every hex digit that follows it. It ends correctly here because s and
    // p are not hex digits; before a letter from a to f the string would have to be split.
    EXPECT_EQ(find_picture(104)->caption, "M\xA0s r\xA0pido"); // OEM bytes, not UTF-8
    EXPECT_EQ(find_picture(204)->caption, "Faster");
    for (int face : { 3, 6, 7, 8, 9, 10, 13 }) {
        for (int language : { 1, 2 }) {
            SCOPED_TRACE(language * 100 + face);
            // For language 2 and face 10 this compares 260 with 210. Only the look may change when
            // a face is greyed, not its caption or pictogram.
            EXPECT_EQ(find_picture(language * 100 + face + 50)->caption, find_picture(language * 100 + face)->caption);
            EXPECT_EQ(find_picture(language * 100 + face + 50)->pictogram, find_picture(language * 100 + face)->pictogram);
        }
    }
    EXPECT_EQ(find_picture(194)->unit, "palabras por minuto");
    EXPECT_EQ(find_picture(294)->unit, "words per minute");
}

TEST(Pictures, EveryListedNumberIsDescribedOnceWithItsCaptionRule)
{
    const auto numbers = all_picture_numbers();
    // The set drops repeats, so equal sizes mean that no number is listed twice.
    const std::set<int> unique(numbers.begin(), numbers.end());
    EXPECT_EQ(unique.size(), numbers.size());
    EXPECT_TRUE(std::is_sorted(numbers.begin(), numbers.end()));
    for (int number : numbers) {
        SCOPED_TRACE(number);
        auto picture = find_picture(number);
        ASSERT_TRUE(picture.has_value());
        EXPECT_GT(picture->width, 0);
        EXPECT_GT(picture->height, 0);
        const bool captioned = picture->style == PictureStyle::Face || picture->style == PictureStyle::GreyedFace
            || picture->style == PictureStyle::LevelsPanel || picture->style == PictureStyle::Logo;
        // Comparing the two booleans checks both directions: a captioned style must have a
        // caption, and any other style must have none.
        EXPECT_EQ(!picture->caption.empty(), captioned);
        // Only faces below 200 are looked up, as their partner is 100 higher: 102 says "Parar" and
        // 202 "Stop". An equal caption would mean one was left untranslated.
        if (picture->style == PictureStyle::Face && number < 200) {
            EXPECT_NE(picture->caption, find_picture(number + 100)->caption);
        }
    }
    for (int lesson = 1; lesson <= 5; ++lesson) {
        // Lessons 1 to 5 are on tools 122 to 126, and their greyed forms on 142 to 146 carry the
        // same digit.
        EXPECT_EQ(find_picture(121 + lesson)->digit, lesson);
        EXPECT_EQ(find_picture(141 + lesson)->digit, lesson);
    }
}

TEST(Pictures, ReadingLevelsAreContiguous)
{
    EXPECT_EQ(reading_levels.front().lowest, 1);
    // Starting at 1 keeps index - 1 valid. Each level must begin one above the end of the one
    // before, so no speed falls between two levels or into both.
    for (size_t index = 1; index < reading_levels.size(); ++index)
        EXPECT_EQ(reading_levels[index].lowest, reading_levels[index - 1].highest + 1);
    // The last level has 0 as its highest, which is not a real upper end, so code that compares a
    // speed with highest must treat this row apart.
    EXPECT_EQ(reading_levels.back().highest, 0);
}

}
}
