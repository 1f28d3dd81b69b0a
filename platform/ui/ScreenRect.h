#pragma once
/// The size of a screen object, in its parent's units before its own scale, and its pivot
/// (0–1 on each axis; the object's position is the pivot's place on the screen). Objects
/// of a screen tree without one take a default size by what they carry (a text or button
/// 160 × 30, a slider or toggle 160 × 20, an image 100 × 100, anything else nothing).

#include "platform/math/Math.h"
#include "platform/scene/Component.h"

namespace ash {

class ScreenRect : public Component {
    ASH_COMPONENT(ScreenRect)
public:
    Vector2 size{100, 100};
    Vector2 pivot{0.5f, 0.5f};

    template <class F>
    static void Describe(F& f) {
        f.Field("size", &ScreenRect::size);
        f.Field("pivot", &ScreenRect::pivot);
    }
};

}  // namespace ash
