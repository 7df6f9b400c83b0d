/*
 * Reads the machine's time in hundredths of a second from two sources. The time of day and the
 * date come from the local wall clock, which can be set back or jump; the monotonic count comes
 * from the steady clock and suits measuring intervals only.
 */
#include "platform/base/clock.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <thread>

namespace vok {

namespace {

constexpr int64_t hundredths_per_day = 24 * 60 * 60 * 100;

// The fraction comes from the same reading as the local time, so the two belong to one second.
// Pass null when it is not needed.
std::tm local_now(long* nanoseconds)
{
    timespec now {};
    clock_gettime(CLOCK_REALTIME, &now);
    std::tm local {};
    localtime_r(&now.tv_sec, &local);
    if (nanoseconds)
        *nanoseconds = now.tv_nsec;
    return local;
}

}

int64_t SystemClock::time_of_day()
{
    long nanoseconds = 0;
    std::tm local = local_now(&nanoseconds);
    // A leap second (tm_sec 60) stays on the last hundredth of the day.
    int64_t seconds = (local.tm_hour * 60 + local.tm_min) * 60 + local.tm_sec;
    // 13:00:00.257 gives 4680000 + 25 = 4680025.
    int64_t value = seconds * 100 + nanoseconds / 10'000'000;
    return value < hundredths_per_day ? value : hundredths_per_day - 1;
}

Date SystemClock::today()
{
    std::tm local = local_now(nullptr);
    // tm_mon counts from 0 and tm_year from 1900.
    return Date { local.tm_mday, local.tm_mon + 1, local.tm_year + 1900 };
}

int64_t SystemClock::monotonic()
{
    auto since_start = std::chrono::steady_clock::now().time_since_epoch();
    return std::chrono::duration_cast<std::chrono::milliseconds>(since_start).count() / 10;
}

void SystemClock::pause(int hundredths)
{
    if (hundredths <= 0)
        return;
    std::this_thread::sleep_for(std::chrono::milliseconds(int64_t { hundredths } * 10));
}

std::string format_time_of_day(int64_t hundredths)
{
    // The remainder keeps the sign of a negative value: -100 becomes 8639900, "23:59:59".
    int64_t within_day = hundredths % hundredths_per_day;
    if (within_day < 0)
        within_day += hundredths_per_day;
    int64_t seconds = within_day / 100;
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", static_cast<int>(seconds / 3600),
        static_cast<int>(seconds / 60 % 60), static_cast<int>(seconds % 60));
    return text;
}

}
