#pragma once
/// A signed length of time in 100-nanosecond ticks, with the components a clock face
/// shows. Components of a negative span are negative (they truncate toward zero).

#include <cstdint>

#include "platform/time/DateTime.h"

namespace ash {

struct TimeSpan {
    static constexpr int64_t TicksPerMillisecond = 10'000;
    static constexpr int64_t TicksPerSecond = DateTime::TicksPerSecond;
    static constexpr int64_t TicksPerMinute = TicksPerSecond * 60;
    static constexpr int64_t TicksPerHour = TicksPerMinute * 60;
    static constexpr int64_t TicksPerDay = TicksPerHour * 24;

    int64_t ticks = 0;

    static constexpr TimeSpan FromMilliseconds(int64_t ms) { return {ms * TicksPerMillisecond}; }
    /// later − earlier.
    static constexpr TimeSpan Between(const DateTime& later, const DateTime& earlier) { return {later.ticks - earlier.ticks}; }

    double TotalSeconds() const { return static_cast<double>(ticks) / static_cast<double>(TicksPerSecond); }
    int Days() const { return static_cast<int>(ticks / TicksPerDay); }
    /// 0–23 (or negative for a negative span).
    int Hours() const { return static_cast<int>((ticks / TicksPerHour) % 24); }
    int Minutes() const { return static_cast<int>((ticks / TicksPerMinute) % 60); }
    int Seconds() const { return static_cast<int>((ticks / TicksPerSecond) % 60); }

    bool operator==(const TimeSpan&) const = default;
};

}  // namespace ash
