/*
 * Converts between tick counts, calendar fields and ISO 8601 text. Both directions of the calendar
 * math go through a day number counted from 0001-01-01, with years treated as starting in March so
 * that the leap day falls at the end. Parsing checks the text from left to right, builds the
 * instant with FromCivil and then takes off the zone offset; formatting splits the ticks with
 * ToCivil.
 */
#include "platform/time/DateTime.h"

#include <cmath>
#include <cstdio>

namespace ash {

namespace {
// days from 0001-01-01 to y-m-d (proleptic Gregorian)
int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d) {
    // January and February count as months 10 and 11 of the previous March-based year.
    y -= m <= 2;
    // The calendar repeats every 400 years, which is 146097 days; the `y - 399` makes the division
    // round down for negative years.
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    // Day of the March-based year. The fraction 153/5 reproduces the 31/30 day pattern of the
    // months: April is month 1, and (153 + 2) / 5 = 31 days come before it. For 0001-01-01 this
    // gives 306, and the two offsets below bring the result to 0.
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    int64_t unixDays = era * 146097 + static_cast<int64_t>(doe) - 719468;
    return unixDays + 719162;  // 0001-01-01 is 719162 days before 1970-01-01
}
void CivilFromDays(int64_t days, int& y, int& m, int& d) {
    // Shifts the origin to 0000-03-01, the inverse of DaysFromCivil. Day 0 becomes 306, which
    // leads to month index 10, day 1, and so back to 0001-01-01.
    int64_t z = days - 719162 + 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    // Takes out the leap days counted so far, so that dividing by 365 gives the year within the
    // 400-year cycle, 0 to 399.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t yy = static_cast<int64_t>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    // January and February belong to the next civil year, undoing the shift made on the way in.
    y = static_cast<int>(yy + (m <= 2));
}
bool Digits(std::string_view s, size_t pos, size_t n, int& out) {
    // Reads exactly `n` digits; signs and spaces fail. The length test comes first, so callers may
    // pass a position beyond the end of the text.
    if (pos + n > s.size()) return false;
    out = 0;
    for (size_t i = 0; i < n; ++i) {
        char c = s[pos + i];
        if (c < '0' || c > '9') return false;
        out = out * 10 + (c - '0');
    }
    return true;
}
}  // namespace

DateTime DateTime::AddSeconds(double s) const {
    DateTime r = *this;
    // Rounds to the nearest tick, so 0.5 s adds 5,000,000. Negative seconds move back, and the
    // result is held between 0 and MaxTicks. The kind is kept.
    r.ticks += static_cast<int64_t>(std::llround(s * static_cast<double>(TicksPerSecond)));
    if (r.ticks < 0) r.ticks = 0;
    if (r.ticks > MaxTicks) r.ticks = MaxTicks;
    return r;
}

DateTime DateTime::FromCivil(int year, int month, int day, int hour, int minute, double second, DateTimeKind kind) {
    // The fields are used as given, without range checks; ParseIso8601 tests its own before
    // calling.
    int64_t days = DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day));
    int64_t t = days * TicksPerDay + (static_cast<int64_t>(hour) * 3600 + minute * 60) * TicksPerSecond +
                static_cast<int64_t>(std::llround(second * static_cast<double>(TicksPerSecond)));
    return {t, kind};
}

std::optional<DateTime> DateTime::ParseIso8601(std::string_view s) {
    int y, mo, d, h = 0, mi = 0, se = 0;
    // The size test stands before the first direct index, so s[4] and s[7] are in range.
    if (!Digits(s, 0, 4, y) || s.size() < 10 || s[4] != '-' || !Digits(s, 5, 2, mo) || s[7] != '-' || !Digits(s, 8, 2, d))
        return std::nullopt;
    if (y < 1 || mo < 1 || mo > 12 || d < 1 || d > 31) return std::nullopt;
    size_t p = 10;
    double frac = 0;
    DateTimeKind kind = DateTimeKind::Utc;
    int offsetMinutes = 0;
    if (p < s.size()) {
        if (s[p] != 'T' && s[p] != ' ') return std::nullopt;
        if (!Digits(s, p + 1, 2, h) || p + 3 >= s.size() || s[p + 3] != ':' || !Digits(s, p + 4, 2, mi))
            return std::nullopt;
        // Steps over the separator and HH:MM. Seconds are optional, and a fraction is accepted
        // only after seconds.
        p += 6;
        if (p < s.size() && s[p] == ':') {
            if (!Digits(s, p + 1, 2, se)) return std::nullopt;
            p += 3;
            if (p < s.size() && s[p] == '.') {
                ++p;
                double scale = 0.1;
                size_t start = p;
                // Takes any number of digits, each worth a tenth of the one before: ".25" gives
                // 0.2 + 0.05. FromCivil rounds the sum to a tick.
                while (p < s.size() && s[p] >= '0' && s[p] <= '9') {
                    frac += (s[p] - '0') * scale;
                    scale /= 10;
                    ++p;
                }
                if (p == start) return std::nullopt;
            }
        }
        // Whatever is left must be a final Z or a full ±HH:MM offset that ends the text.
        if (p < s.size()) {
            if (s[p] == 'Z' && p + 1 == s.size()) {
                p++;
            } else if (s[p] == '+' || s[p] == '-') {
                int oh, om;
                if (!Digits(s, p + 1, 2, oh) || p + 3 >= s.size() || s[p + 3] != ':' || !Digits(s, p + 4, 2, om) ||
                    p + 6 != s.size())
                    return std::nullopt;
                // "+02:00" gives 120 and "-05:30" gives -330.
                offsetMinutes = (oh * 60 + om) * (s[p] == '-' ? -1 : 1);
                p = s.size();
            } else {
                return std::nullopt;
            }
        }
    }
    if (h > 23 || mi > 59 || se > 59) return std::nullopt;
    DateTime t = FromCivil(y, mo, d, h, mi, se + frac, kind);
    // Local time is UTC plus the offset, so it is subtracted: 10:00+02:00 becomes 08:00 UTC. Text
    // without a zone is taken as UTC.
    t.ticks -= static_cast<int64_t>(offsetMinutes) * 60 * TicksPerSecond;
    // The offset can push an instant out of range, as with 0001-01-01T00:00+02:00; that is
    // refused, not clamped as in AddSeconds.
    if (t.ticks < 0 || t.ticks > MaxTicks) return std::nullopt;
    return t;
}

void DateTime::ToCivil(int& year, int& month, int& day, int& hour, int& minute, int& second, int& tick) const {
    // Splits the raw ticks without looking at the kind, so no zone shift is applied. `tick` gets
    // the part below one second, 0 to 9,999,999.
    int64_t days = ticks / TicksPerDay;
    int64_t rem = ticks % TicksPerDay;
    CivilFromDays(days, year, month, day);
    hour = static_cast<int>(rem / (3600 * TicksPerSecond));
    rem %= 3600 * TicksPerSecond;
    minute = static_cast<int>(rem / (60 * TicksPerSecond));
    rem %= 60 * TicksPerSecond;
    second = static_cast<int>(rem / TicksPerSecond);
    tick = static_cast<int>(rem % TicksPerSecond);
}

std::string DateTime::ToIso8601() const {
    int y, mo, d, h, mi, s, t;
    ToCivil(y, mo, d, h, mi, s, t);
    char buf[48];
    // Seven digits hold a tick exactly: 5,000,000 prints as .5000000. Only UTC gets a suffix, so a
    // Local instant read back by ParseIso8601 has the same ticks but the kind Utc.
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d.%07d%s", y, mo, d, h, mi, s, t,
                  kind == DateTimeKind::Utc ? "Z" : "");
    return buf;
}

}  // namespace ash
