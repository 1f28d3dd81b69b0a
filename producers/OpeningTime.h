#pragma once
/// Opening and looting times shortened by the survivors' skills.

#include <algorithm>
#include <optional>

namespace ash::opening {

/// `defaultTime` shortened by a skill of `skill` levels out of `levelCount`:
/// t − t ÷ levelCount × skill; unchanged without a level count (or with 0); never below
/// 0.1. @param[in] defaultTime  seconds  @return seconds
inline float ShortenedTime(float defaultTime, int skill, std::optional<float> levelCount) {
    float t = defaultTime;
    if (skill != 0 && levelCount && *levelCount != 0.0f) t = defaultTime - defaultTime / *levelCount * static_cast<float>(skill);
    return std::max(t, 0.1f);
}

}  // namespace ash::opening
