#pragma once
/// Instants as the game's save file keeps them: 100-nanosecond ticks since
/// 0001-01-01T00:00:00 with a kind (unspecified, UTC, local).

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace ash {

enum class DateTimeKind : int { Unspecified = 0, Utc = 1, Local = 2 };

struct DateTime {
    static constexpr int64_t TicksPerSecond = 10'000'000;
    static constexpr int64_t TicksPerDay = TicksPerSecond * 86400;
    /// The largest tick count an instant may have (9999-12-31T23:59:59.9999999).
    static constexpr int64_t MaxTicks = 3155378975999999999LL;

    int64_t ticks = 0;
    DateTimeKind kind = DateTimeKind::Unspecified;

    bool operator==(const DateTime& o) const = default;
    bool operator<(const DateTime& o) const { return ticks < o.ticks; }
    bool operator<=(const DateTime& o) const { return ticks <= o.ticks; }
    bool operator>(const DateTime& o) const { return ticks > o.ticks; }
    bool operator>=(const DateTime& o) const { return ticks >= o.ticks; }

    DateTime AddSeconds(double s) const;
    /// this − other, in seconds.
    double SecondsSince(const DateTime& other) const {
        return static_cast<double>(ticks - other.ticks) / static_cast<double>(TicksPerSecond);
    }
    static DateTime FromCivil(int year, int month, int day, int hour, int minute, double second,
                              DateTimeKind kind = DateTimeKind::Utc);
    /// "2026-12-23T10:00:00Z", "2026-12-23T10:00:00", "2026-12-23T10:00:00.5+02:00",
    /// "2026-12-23"; an offset converts to UTC. Nothing on a malformed text.
    static std::optional<DateTime> ParseIso8601(std::string_view text);
    /// "YYYY-MM-DDTHH:MM:SS.fffffff" with "Z" for UTC instants.
    std::string ToIso8601() const;
    void ToCivil(int& year, int& month, int& day, int& hour, int& minute, int& second, int& tick) const;
};

}  // namespace ash
