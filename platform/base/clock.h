#pragma once

#include "platform/base/text.h"

#include <cstdint>
#include <string>

namespace vok {

// Time as the system reads it, in whole hundredths of a second.
class Clock {
public:
    virtual ~Clock() = default;

    // Hundredths since midnight of today, 0 to 8639999.
    virtual int64_t time_of_day() = 0;
    virtual Date today() = 0;
    // Hundredths since an arbitrary start; never goes back, not even at midnight.
    virtual int64_t monotonic() = 0;
    virtual void pause(int hundredths) = 0;

    double seconds_since_midnight() { return static_cast<double>(time_of_day()) / 100.0; }
    double elapsed_seconds() { return static_cast<double>(monotonic()) / 100.0; }
};

// The machine's local time; `monotonic` is the steady clock.
class SystemClock final : public Clock {
public:
    int64_t time_of_day() override;
    Date today() override;
    int64_t monotonic() override;
    void pause(int hundredths) override;
};

// "HH:MM:SS" of a time of day in hundredths (whole seconds, cut; taken within one day, so
// 8640000 is "00:00:00" again).
std::string format_time_of_day(int64_t hundredths);

}
