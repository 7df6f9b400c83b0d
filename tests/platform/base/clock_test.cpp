/*
 * Checks that times of day counted in hundredths of a second are formatted as text, and that the
 * system clock gives values in range.
 */
#include "platform/base/clock.h"

#include <gtest/gtest.h>

namespace vok {
namespace {

TEST(Clock, FormatsTimeOfDay)
{
    EXPECT_EQ(format_time_of_day(0), "00:00:00");
    // 4509999 is 45099 whole seconds, or 12:31:39; the remaining 99 hundredths are dropped, not
    // rounded up.
    EXPECT_EQ(format_time_of_day(4509999), "12:31:39");
    EXPECT_EQ(format_time_of_day(8639999), "23:59:59");
    EXPECT_EQ(format_time_of_day(8640000 + 100), "00:00:01");
}

TEST(Clock, SystemClockReadsSensibleValues)
{
    SystemClock clock;
    int64_t time = clock.time_of_day();
    EXPECT_GE(time, 0);
    EXPECT_LT(time, 8640000);
    Date today = clock.today();
    EXPECT_TRUE(is_valid_date(today));
    EXPECT_GE(today.year, 2020);

    int64_t before = clock.monotonic();
    clock.pause(1);
    clock.pause(0);
    clock.pause(-5);
    EXPECT_GE(clock.monotonic(), before);
}

}
}
