/*
 * Checks clock times as text: their conversion to seconds, the time elapsed between two of them,
 * and the current time taken from a clock.
 */
#include "engine/common/time_of_day.h"

#include <gtest/gtest.h>

namespace {

TEST(TimeOfDay, SecondsSinceMidnight)
{
    struct Case {
        const char* time;
        int seconds;
    };
    // An incomplete part counts as 0 too: "07:3" gives just its 7 hours, 7 x 3600 = 25200.
    const Case cases[] = {
        { "00:00:00", 0 },
        { "23:59:59", 86399 },
        { "12:34:56", 45296 },
        { "  :10:05", 605 }, // a blank part counts as 0
        { "ab:01:02", 62 },
        { "", 0 },
        { "07:3", 25200 },
    };
    for (const auto& c : cases)
        EXPECT_EQ(vok::SEGUNDOS(c.time), c.seconds) << c.time;
}

TEST(TimeOfDay, ElapsedAcrossMidnight)
{
    EXPECT_EQ(vok::TIEMPO("10:00:00", "10:01:30"), 90);
    EXPECT_EQ(vok::TIEMPO("10:00:00", "10:00:00"), 0);
    // The plain difference is 20 - 86390 = -86370; a day of 86400 seconds brings it to 30.
    EXPECT_EQ(vok::TIEMPO("23:59:50", "00:00:20"), 30);
}

class FixedClock final : public vok::Clock {
public:
    int64_t time_of_day() override { return 4523456; } // 12:33:54.56
    vok::Date today() override { return { 1, 2, 2026 }; }
    int64_t monotonic() override { return 0; }
    void pause(int) override { }
};

TEST(TimeOfDay, CurrentTimeDropsHundredths)
{
    FixedClock clock;
    EXPECT_EQ(vok::TIM(clock), "12:33:54");
}

}
