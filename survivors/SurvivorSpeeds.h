#pragma once
/// The survivors' skill arithmetic: how the survivor item's levels ("levelCount" levels
/// in all, up to "maxMovementSpeed" of bonus) speed up walking, work animations and
/// crafting. Pure functions of the numbers.

#include <algorithm>

namespace ash::survivor_speed {

/// The speed bonus of a skill at `level`: maxMovementSpeed ÷ levelCount × level, the
/// level clamped to [0, levelCount].
inline float SkillBonus(float maxMovementSpeed, float levelCount, float level) {
    return maxMovementSpeed / levelCount * std::min(std::max(level, 0.0f), levelCount);
}

/// Navigation agent speed, metres per second: 3.5 + the bonus + the global speed factor
/// (which adds nothing at 1).
inline float AgentSpeed(float speedMultiplayer, float bonus) {
    return (speedMultiplayer == 1.0f ? 0.0f : speedMultiplayer) + bonus + 3.5f;
}

/// Animation playback speed (1 = as authored): (bonus + 1) × the global speed factor.
inline float AnimationSpeed(float speedMultiplayer, float bonus) { return (bonus + 1.0f) * speedMultiplayer; }

/// Seconds of a craft of `baseTime` seconds at `craftLevel`: baseTime − baseTime ÷
/// levelCount × craftLevel, the level clamped to [0, levelCount] (so 0 at the top level).
inline float CraftTime(float baseTime, float levelCount, float craftLevel) {
    return baseTime - (baseTime / levelCount) * std::min(std::max(craftLevel, 0.0f), levelCount);
}

}  // namespace ash::survivor_speed
