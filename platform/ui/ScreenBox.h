#pragma once
/// A rectangle on the screen in pixels from the bottom-left corner.

#include "platform/math/Math.h"

namespace ash {

struct ScreenBox {
    float x = 0, y = 0, width = 0, height = 0;

    bool Contains(const Vector2& p) const { return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height; }
    bool Overlaps(const ScreenBox& o) const {
        return x <= o.x + o.width && o.x <= x + width && y <= o.y + o.height && o.y <= y + height;
    }
    Vector2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    /// The part of this box inside `o` (width or height 0 when they do not meet).
    ScreenBox Intersect(const ScreenBox& o) const;
};

inline ScreenBox ScreenBox::Intersect(const ScreenBox& o) const {
    const float x0 = x > o.x ? x : o.x, y0 = y > o.y ? y : o.y;
    const float x1 = x + width < o.x + o.width ? x + width : o.x + o.width;
    const float y1 = y + height < o.y + o.height ? y + height : o.y + o.height;
    return {x0, y0, x1 > x0 ? x1 - x0 : 0.0f, y1 > y0 ? y1 - y0 : 0.0f};
}

}  // namespace ash
