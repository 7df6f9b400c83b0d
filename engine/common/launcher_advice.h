#pragma once

// The launcher's advice cut into the lines of its panel. The data builder checks each advice
// text by the same rule, so it lives with what the programs and the builder share.

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace launcher {

using AdviceLines = std::array<std::string, 3>;
constexpr std::size_t advice_line_limit = 70;

// The advice text, trailing blanks removed, in three lines: each starts as one blank and takes
// the next word and one blank while it is shorter than `advice_line_limit` characters, and is
// trimmed. A word is never split; blanks in a row stay; what does not fit in three lines is
// dropped.
AdviceLines advice_lines(std::string_view text);

}
