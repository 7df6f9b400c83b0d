/*
 * Builds one block for the span drills: a consonant at each end, a vowel in the middle and blanks
 * between, with a digit replacing one of the three in a target. Seed and clock together make the
 * choices.
 */
#include "engine/drills/pseudo.h"

#include "platform/base/text.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string_view>

namespace engine {

namespace {

constexpr std::string_view consonants = "GLMCSBRDJNFZVPTK";
constexpr std::string_view vowels = "OIAUE";
constexpr std::string_view digits = "12345678";

// Hundredths as a whole number, so remainders are exact.
std::int64_t hundredths(double seconds)
{
    if (!std::isfinite(seconds))
        return 0;
    return std::llround(seconds * 100.0);
}

// The place a hundredths count picks in `table`; never negative, whatever the seed.
char pick(std::string_view table, std::int64_t count)
{
    auto const size = static_cast<std::int64_t>(table.size());
    // The remainder takes the sign of the count, hence the second step: -1 in a table of 16 gives
    // -1, then 15.
    auto const place = ((count % size) + size) % size;
    return table[static_cast<std::size_t>(place)];
}

int block_length(double width)
{
    double const whole = std::isfinite(width) ? vok::INT(width) : 0;
    // Clamped before the cast, which could not hold a huge width. An even length grows by one to
    // have a true middle: 6 becomes 7.
    int length = static_cast<int>(std::clamp(whole, 0.0, static_cast<double>(widest_block)));
    if (length % 2 == 0)
        ++length;
    return length;
}

}

std::string PSEUDO(double width, double seed, bool target, vok::Clock& clock)
{
    int const length = block_length(width);
    std::int64_t const seed_hundredths = hundredths(seed);

    char const left = pick(consonants, seed_hundredths + clock.time_of_day());
    char const centre = pick(vowels, seed_hundredths + clock.time_of_day());
    char const right = pick(consonants, clock.time_of_day() + 3);

    double const whole_seed = std::isfinite(seed) ? vok::INT(seed) : 0;
    // Depends on the seed alone, not the clock: 7.9 gives 7, remainder 1, place 2, the centre.
    int const target_place = static_cast<int>(vok::MOD(whole_seed, 3)) + 1;
    char const digit = pick(digits, clock.time_of_day());

    std::string block(static_cast<std::size_t>(length), ' ');
    block[0] = target && target_place == 1 ? digit : left;
    block[static_cast<std::size_t>(length / 2)] = target && target_place == 2 ? digit : centre;
    block[static_cast<std::size_t>(length - 1)] = target && target_place == 3 ? digit : right;
    return block;
}

}
