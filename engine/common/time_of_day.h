#pragma once

// The time-of-day functions both programs use. Times of day are 8-character texts HH:MM:SS.

#include "platform/base/clock.h"

#include <string>
#include <string_view>

namespace vok {

// The current time of day, "HH:MM:SS", from one reading of the clock.
std::string TIM(Clock&);

// Seconds since midnight of an HH:MM:SS text: hours x 3600 + minutes x 60 + seconds, each part
// read from characters 1-2, 4-5 and 7-8; a blank or non-numeric part counts as 0.
int SEGUNDOS(std::string_view time);

// Whole seconds from `start` to `end`, adding 86400 when the end lies after midnight;
// equal times give 0.
int TIEMPO(std::string_view start, std::string_view end);

}
