#include "engine/drills/pseudo.h"

#include "platform/headless/headless.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace engine {
namespace {

constexpr std::string_view consonants = "GLMCSBRDJNFZVPTK";
constexpr std::string_view vowels = "OIAUE";

bool is_in(std::string_view set, char character) { return set.find(character) != std::string_view::npos; }
bool is_digit_1_to_8(char character) { return character >= '1' && character <= '8'; }

vok::VirtualClock clock_at(std::int64_t hundredths) { return vok::VirtualClock({ 1, 1, 2024 }, hundredths); }

TEST(Pseudo, EveryWidthGivesAnOddBlockWithLettersAtTheEndsAndCentre)
{
    auto clock = clock_at(4529601);
    clock.set_advance_per_read(7); // every read draws anew
    for (int width = 0; width <= 80; ++width) {
        for (bool const target : { false, true }) {
            std::string const block = PSEUDO(width, 45296.01 + width, target, clock);
            int const expected = std::min(width % 2 == 0 ? width + 1 : width, widest_block);
            ASSERT_EQ(static_cast<int>(block.size()), expected) << width;
            std::size_t const centre = block.size() / 2;
            int digits = 0;
            for (std::size_t column = 0; column < block.size(); ++column) {
                char const character = block[column];
                bool const letter_place = column == 0 || column == centre || column == block.size() - 1;
                if (!letter_place) {
                    EXPECT_EQ(character, ' ') << width << " column " << column;
                    continue;
                }
                if (is_digit_1_to_8(character)) {
                    ++digits;
                    continue;
                }
                bool const end = column == block.size() - 1 || column == 0;
                EXPECT_TRUE(is_in(end ? consonants : vowels, character)) << width << ": " << block;
            }
            int const expected_digits = target && block.size() >= 3 ? 1 : 0;
            if (target && block.size() == 1)
                continue; // a single character shows the digit only when it is due last
            EXPECT_EQ(digits, expected_digits) << block;
        }
    }
}

TEST(Pseudo, TheDigitsPlaceComesFromTheWholeSecondsOfTheSeed)
{
    struct Case {
        double seed;
        std::size_t column; // of a 7-character block
    } const cases[] {
        { 45294.50, 0 }, // 45294 MOD 3 = 0: first
        { 45295.00, 3 }, // 1: middle
        { 45296.01, 6 }, // 2: last
        { 45296.99, 6 }, // the same second, the same place
        { 0.0, 0 },
    };
    auto clock = clock_at(100);
    for (auto const& c : cases) {
        std::string const block = PSEUDO(6, c.seed, true, clock);
        ASSERT_EQ(block.size(), 7u);
        EXPECT_TRUE(is_digit_1_to_8(block[c.column])) << c.seed << ": " << block;
        for (std::size_t column : { 0u, 3u, 6u })
            if (column != c.column) {
                EXPECT_FALSE(is_digit_1_to_8(block[column])) << c.seed << ": " << block;
            }
    }
}

TEST(Pseudo, LettersAndDigitFollowTheClockReadings)
{
    // Midnight, seed 0: place 1 "G", place 1 "O", place (3 MOD 16) + 1 "C".
    auto midnight = clock_at(0);
    EXPECT_EQ(PSEUDO(6, 0, false, midnight), "G  O  C");

    // Seed and clock in one hundredth: 100 x (seed + t) is even, so an odd place of the table.
    for (std::int64_t time = 0; time < 200; time += 13) {
        auto clock = clock_at(time);
        std::string const block = PSEUDO(4, static_cast<double>(time) / 100.0, false, clock);
        EXPECT_TRUE(is_in("GMSRJFVT", block[0])) << time << ": " << block;
    }

    // The digit is place (hundredths MOD 8) + 1 of "12345678"; the seed picks the last column.
    auto clock = clock_at(8 * 1000 + 5);
    EXPECT_EQ(PSEUDO(2, 2.0, true, clock)[2], '6');
}

TEST(Pseudo, NarrowBlocks)
{
    auto clock = clock_at(0);
    EXPECT_EQ(PSEUDO(2, 0, false, clock), "GOC");
    EXPECT_EQ(PSEUDO(3, 0, false, clock), "GOC");
    // One character: the last write wins, so only a digit due at the last place shows.
    EXPECT_EQ(PSEUDO(0, 0, false, clock), "C");
    EXPECT_EQ(PSEUDO(1, 0, true, clock), "C"); // seed 0: digit due first, replaced
    EXPECT_EQ(PSEUDO(1, 2, true, clock), "1"); // seed 2: digit due last
    // Odd inputs stay within the rules.
    EXPECT_EQ(PSEUDO(-5, 0, false, clock), "C");
    EXPECT_EQ(PSEUDO(6.9, 0, false, clock).size(), 7u);
    EXPECT_EQ(PSEUDO(1000, 0, false, clock).size(), static_cast<std::size_t>(widest_block));
}

}
}
