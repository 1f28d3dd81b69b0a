#pragma once
/// Easing curves for tweens: the shape of the progress from 0 to 1 over a tween's time.

#include <string>
#include <string_view>

namespace ash {

enum class Ease {
    Linear,
    InSine, OutSine, InOutSine,
    InQuad, OutQuad, InOutQuad,
    InCubic, OutCubic, InOutCubic,
    InQuart, OutQuart, InOutQuart,
    InQuint, OutQuint, InOutQuint,
    InExpo, OutExpo, InOutExpo,
    InCirc, OutCirc, InOutCirc,
    InElastic, OutElastic, InOutElastic,
    InBack, OutBack, InOutBack,
    InBounce, OutBounce, InOutBounce,
};

/// What a tween does at the end of each loop.
enum class LoopType {
    Restart,  ///< start again from the start value
    Yoyo,     ///< play back towards the start value (the curve mirrored in time)
};

/// How a rotation tween travels.
enum class RotateMode {
    Fast,        ///< the shortest way between the two orientations
    Beyond360,   ///< each Euler angle moves by its own difference (turns past 360° kept)
};

/// The eased progress for time fraction `t` (clamped to [0, 1]); 0 → 0 and 1 → 1 exactly,
/// values between may leave [0, 1] for the back and elastic curves.
float EaseValue(Ease ease, float t);

const char* EaseName(Ease ease);
/// "OutQuad" → Ease::OutQuad; false when the name is unknown.
bool ParseEaseName(std::string_view name, Ease& out);

}  // namespace ash
