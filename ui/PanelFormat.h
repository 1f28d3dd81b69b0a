#pragma once
/// How the small panels write numbers and times in their labels.

#include <string>

namespace ash {

/// A float in its shortest form ("3", "2.5", "0.33").
std::string FormatNumber(float v);
/// Whole seconds (the part dropped) as two-digit hours, minutes and seconds joined by
/// colons: 300 reads "00:05:00", 90061 "25:01:01". Negative or not finite reads "00:00:00".
std::string FormatTimeSpan(float seconds);
/// `v` rounded to `decimals` places, in its shortest form (0.3333, 2 -> "0.33").
std::string FormatRounded(float v, int decimals);

}  // namespace ash
