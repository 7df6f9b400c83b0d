/*
 * Turns clock texts into seconds and measures the time between two of them, across one midnight at
 * most.
 */
#include "engine/common/time_of_day.h"

namespace vok {

std::string TIM(Clock& clock)
{
    return format_time_of_day(clock.time_of_day());
}

static int two_digit_part(std::string_view time, size_t offset)
{
    // A part that is cut off or holds a non-digit counts as 0 whole: "1x" gives 0, not 1.
    if (time.size() < offset + 2)
        return 0;
    int value = 0;
    for (size_t i = offset; i < offset + 2; ++i) {
        const char character = time[i];
        if (character < '0' || character > '9')
            return 0;
        value = value * 10 + (character - '0');
    }
    return value;
}

int SEGUNDOS(std::string_view time)
{
    return two_digit_part(time, 0) * 3600 + two_digit_part(time, 3) * 60 + two_digit_part(time, 6);
}

int TIEMPO(std::string_view start, std::string_view end)
{
    // From 23:59:50 to 00:00:10 the difference is 10 - 86390 = -86380, and adding 86400 gives 20.
    const int seconds = SEGUNDOS(end) - SEGUNDOS(start);
    return seconds < 0 ? seconds + 86400 : seconds;
}

}
