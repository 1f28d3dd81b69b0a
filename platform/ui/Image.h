#pragma once
/// An image of a screen panel: a sprite (by name; empty = no sprite), a tint colour with
/// alpha, and a fill amount for filled bars and rings.

#include <string>

#include "platform/math/Math.h"
#include "platform/scene/Behaviour.h"

namespace ash {

class Image : public Behaviour {
    ASH_COMPONENT(Image)
public:
    std::string sprite;            ///< sprite name; empty = none
    Color color = Color::white();  ///< tint, alpha included
    float fillAmount = 1.0f;       ///< 0–1 of a filled image

    template <class F>
    static void Describe(F& f) {
        f.Field("sprite", &Image::sprite);
        f.Field("color", &Image::color);
        f.Field("fillAmount", &Image::fillAmount);
    }

    /// Keeps the tint and sets its alpha (0–1).
    void SetAlpha(float a) { color.a = a; }
    /// Clamped to 0–1.
    void SetFillAmount(float v) { fillAmount = Mathf::Clamp01(v); }
};

}  // namespace ash
