#pragma once
/// An image of a screen panel: a sprite (by name; empty = no sprite), a tint colour with
/// alpha, and a fill amount for filled bars and rings. A filled image shows `fillAmount`
/// of itself, from the left (horizontal), the bottom (vertical) or round from the top
/// (radial). An image that is a raycast target catches the finger's taps on it, so
/// whatever lies below (other panels, the world) does not get them.

#include <string>
#include <string_view>

#include "platform/math/Math.h"
#include "platform/scene/Behaviour.h"

namespace ash {

enum class ImageType { Simple = 0, Filled = 1 };
enum class FillMethod { Horizontal = 0, Vertical = 1, Radial360 = 2 };

bool ParseEnumName(std::string_view name, ImageType& out);
bool ParseEnumName(std::string_view name, FillMethod& out);
std::string_view EnumName(ImageType t);
std::string_view EnumName(FillMethod m);

class Image : public Behaviour {
    ASH_COMPONENT(Image)
public:
    std::string sprite;            ///< sprite name; empty = none
    Color color = Color::white();  ///< tint, alpha included
    float fillAmount = 1.0f;       ///< 0–1 of a filled image
    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    bool raycastTarget = true;

    template <class F>
    static void Describe(F& f) {
        f.Field("sprite", &Image::sprite);
        f.Field("color", &Image::color);
        f.Field("fillAmount", &Image::fillAmount);
        f.Field("type", &Image::type);
        f.Field("fillMethod", &Image::fillMethod);
        f.Field("raycastTarget", &Image::raycastTarget);
    }

    /// Keeps the tint and sets its alpha (0–1).
    void SetAlpha(float a) { color.a = a; }
    /// Clamped to 0–1.
    void SetFillAmount(float v) { fillAmount = Mathf::Clamp01(v); }
};

}  // namespace ash
