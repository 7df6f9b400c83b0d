#pragma once

// The drill-block generator of the visual-span drills.

#include "platform/base/clock.h"

#include <string>

namespace engine {

// Widest block made: an odd length that a console row holds.
inline constexpr int widest_block = 79;

// One block of a visual-span drill: `width` made odd (an even width grows by 1; a negative
// one counts as 0, one beyond `widest_block` as `widest_block`), blanks but for a consonant
// first, a vowel at INT(L / 2) + 1 and a consonant last. A target block shows a digit 1 to 8
// in place of one of them: the first, middle or last by INT(seed) MOD 3. `seed` is the
// caller's reading of the time of day in seconds with hundredths; every letter and the digit
// are also drawn from fresh readings of `clock`.
std::string PSEUDO(double width, double seed, bool target, vok::Clock& clock);

}
