/*
 * Writes numbers with std::to_chars, which ignores the locale, so the decimal separator stays a
 * point; FormatRounded goes through FormatNumber too.
 */
#include "ui/PanelFormat.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

namespace ash {

std::string FormatNumber(float v) {
    char buf[32];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

std::string FormatTimeSpan(float seconds) {
    long long s = 0;
    // The cap of 3.6e9 s, a million hours, keeps the cast within long long.
    if (std::isfinite(seconds) && seconds > 0.0f) s = static_cast<long long>(std::min(seconds, 3.6e9f));
    char buf[48];
    std::snprintf(buf, sizeof buf, "%02lld:%02lld:%02lld", s / 3600, (s / 60) % 60, s % 60);
    return buf;
}

std::string FormatRounded(float v, int decimals) {
    const double scale = std::pow(10.0, decimals);
    return FormatNumber(static_cast<float>(std::round(static_cast<double>(v) * scale) / scale));
}

}  // namespace ash
