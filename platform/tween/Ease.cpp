/*
 * Maps a tween's progress to its eased value and converts easing kinds to and from their names.
 * EaseValue settles the ends itself and hands only progress strictly between 0 and 1 to Eval,
 * which picks the matching tweeny function. The name functions share one table indexed by the
 * enum's numeric value, so a new easing needs both a case in the switch and a name at the matching
 * place.
 */
#include "platform/tween/Ease.h"

#include <tweeny/tweeny.h>


namespace ash {

namespace {

// tweeny's easing functors evaluated directly: its tween objects count time in 16-bit
// steps per point, which would quantise a long tween's progress.
template <class E>
float Run(const E& easing, float t) {
    // Easing from 0 to 1 makes the result a plain fraction that a caller can scale to its own
    // range.
    return easing.run(t, 0.0f, 1.0f);
}

float Eval(Ease e, float t) {
    using tweeny::easing;
    // There is no default case, so compilers that warn about unhandled enum values can point out a
    // missing easing.
    switch (e) {
        case Ease::Linear: return Run(easing::linear, t);
        case Ease::InSine: return Run(easing::sinusoidalIn, t);
        case Ease::OutSine: return Run(easing::sinusoidalOut, t);
        case Ease::InOutSine: return Run(easing::sinusoidalInOut, t);
        case Ease::InQuad: return Run(easing::quadraticIn, t);
        case Ease::OutQuad: return Run(easing::quadraticOut, t);
        case Ease::InOutQuad: return Run(easing::quadraticInOut, t);
        case Ease::InCubic: return Run(easing::cubicIn, t);
        case Ease::OutCubic: return Run(easing::cubicOut, t);
        case Ease::InOutCubic: return Run(easing::cubicInOut, t);
        case Ease::InQuart: return Run(easing::quarticIn, t);
        case Ease::OutQuart: return Run(easing::quarticOut, t);
        case Ease::InOutQuart: return Run(easing::quarticInOut, t);
        case Ease::InQuint: return Run(easing::quinticIn, t);
        case Ease::OutQuint: return Run(easing::quinticOut, t);
        case Ease::InOutQuint: return Run(easing::quinticInOut, t);
        case Ease::InExpo: return Run(easing::exponentialIn, t);
        case Ease::OutExpo: return Run(easing::exponentialOut, t);
        case Ease::InOutExpo: return Run(easing::exponentialInOut, t);
        case Ease::InCirc: return Run(easing::circularIn, t);
        case Ease::OutCirc: return Run(easing::circularOut, t);
        case Ease::InOutCirc: return Run(easing::circularInOut, t);
        // The elastic and back curves overshoot, so results below 0 or above 1 are normal here and
        // are passed on unclamped.
        case Ease::InElastic: return Run(easing::elasticIn, t);
        case Ease::OutElastic: return Run(easing::elasticOut, t);
        case Ease::InOutElastic: return Run(easing::elasticInOut, t);
        case Ease::InBack: return Run(easing::backIn, t);
        case Ease::OutBack: return Run(easing::backOut, t);
        case Ease::InOutBack: return Run(easing::backInOut, t);
        case Ease::InBounce: return Run(easing::bounceIn, t);
        case Ease::OutBounce: return Run(easing::bounceOut, t);
        case Ease::InOutBounce: return Run(easing::bounceInOut, t);
    }
    // Reached only by a value that matches no case; progress then stays linear.
    return t;
}

// The order must follow the enum's numeric values, because the position is the value: "Linear" is
// 0, "InSine" 1, "OutSine" 2. Moving an entry would make names and curves disagree without any
// error.
constexpr const char* kNames[] = {
    "Linear",
    "InSine", "OutSine", "InOutSine",
    "InQuad", "OutQuad", "InOutQuad",
    "InCubic", "OutCubic", "InOutCubic",
    "InQuart", "OutQuart", "InOutQuart",
    "InQuint", "OutQuint", "InOutQuint",
    "InExpo", "OutExpo", "InOutExpo",
    "InCirc", "OutCirc", "InOutCirc",
    "InElastic", "OutElastic", "InOutElastic",
    "InBack", "OutBack", "InOutBack",
    "InBounce", "OutBounce", "InOutBounce",
};

}  // namespace

float EaseValue(Ease ease, float t) {
    // Written as a negated test because each comparison with NaN is false; `t <= 0.0f` would let
    // NaN through to the curves.
    if (!(t > 0.0f)) return 0.0f;  // also NaN
    // Returning the end exactly means a finished tween lands on its target with no rounding left
    // over from the curve.
    if (t >= 1.0f) return 1.0f;
    return Eval(ease, t);
}

const char* EaseName(Ease ease) {
    const auto i = static_cast<size_t>(ease);
    // The bounds test turns a value outside the table into "?", a text that ParseEaseName does not
    // accept.
    return i < std::size(kNames) ? kNames[i] : "?";
}

bool ParseEaseName(std::string_view name, Ease& out) {
    // The match is exact, including case: "OutSine" is found at index 2 and becomes the enum value
    // 2, while "outsine" fails.
    for (size_t i = 0; i < std::size(kNames); ++i)
        if (name == kNames[i]) {
            out = static_cast<Ease>(i);
            return true;
        }
    // On failure `out` is left untouched, so a caller can set a default before the call.
    return false;
}

}  // namespace ash
