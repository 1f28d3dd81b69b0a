/*
 * Scrolls by moving the `content` transform inside the window. The normalized positions are the
 * lasting state: the setters and finger drags change them, and Place turns them into a local
 * position from the window's size and the measured reach of the rows. A drag in Update alters just
 * the numbers, and the Place call in LateUpdate then moves the content.
 */
#include "platform/ui/ScrollRect.h"

#include <algorithm>

#include "platform/input/Input.h"
#include "platform/loop/Engine.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/ScreenRect.h"
#include "platform/ui/ScreenView.h"

namespace ash {

namespace {
struct Window {
    Vector2 size, pivot;
};
// Without a ScreenRect the window has no size, so the full length of the content becomes its
// scroll range.
Window WindowOf(const GameObject& go) {
    const ScreenRect* r = go.GetComponent<ScreenRect>();
    return r ? Window{r->size, r->pivot} : Window{{0, 0}, {0.5f, 0.5f}};
}
}  // namespace

void ScrollRect::SetVerticalNormalizedPosition(float v) {
    verticalNormalizedPosition = Mathf::Clamp01(v);
    Place();
}

void ScrollRect::SetHorizontalNormalizedPosition(float v) {
    horizontalNormalizedPosition = Mathf::Clamp01(v);
    Place();
}

// Measures active direct children alone. The first row replaces the zero defaults, which would
// otherwise stretch the reach to the origin. Rows 40 high with centred pivots at y -20 and -60
// give -80 to 0.
ScrollRect::Extent ScrollRect::ContentExtent() const {
    Extent e;
    const Transform* c = content.get();
    if (!c) return e;
    for (Transform* row : c->children()) {
        const GameObject& g = *row->gameObject();
        if (!g.activeSelf()) continue;
        const Vector2 s = LocalSizeOf(g), p = PivotOf(g);
        const Vector3& lp = row->localPosition();
        const float x0 = lp.x - s.x * p.x, x1 = x0 + s.x, y0 = lp.y - s.y * p.y, y1 = y0 + s.y;
        if (!e.any) e = {x0, x1, y0, y1, true};
        e.minX = std::min(e.minX, x0);
        e.maxX = std::max(e.maxX, x1);
        e.minY = std::min(e.minY, y0);
        e.maxY = std::max(e.maxY, y1);
    }
    return e;
}

// Content 500 high in a window of 300 gives 200. Content that fits gives 0 rather than a negative
// range.
float ScrollRect::VerticalRange() const {
    const Transform* c = content.get();
    if (!c || !gameObject()) return 0.0f;
    const Extent e = ContentExtent();
    return std::max(0.0f, (e.maxY - e.minY) * c->localScale().y - WindowOf(*gameObject()).size.y);
}

float ScrollRect::HorizontalRange() const {
    const Transform* c = content.get();
    if (!c || !gameObject()) return 0.0f;
    const Extent e = ContentExtent();
    return std::max(0.0f, (e.maxX - e.minX) * c->localScale().x - WindowOf(*gameObject()).size.x);
}

void ScrollRect::Place() {
    Transform* c = content.get();
    if (!c || !gameObject()) return;
    // The rows must be arranged before they are measured, or the reach would come from their old
    // places.
    if (LayoutGroup* l = c->gameObject()->GetComponent<LayoutGroup>()) l->Arrange();
    const Window w = WindowOf(*gameObject());
    const Extent e = ContentExtent();
    const Vector3& k = c->localScale();
    Vector3 p = c->localPosition();
    if (vertical) {
        // Lines the content's top up with the window's top, then raises it by the scrolled part.
        // With window 300, centred pivot, content from -500 to 0 and scale 1, position 1 gives y
        // 150. Position 0 gives 350, which puts the content's bottom at -150, the window's lower
        // edge.
        const float top = w.size.y * (1.0f - w.pivot.y);
        p.y = top + (1.0f - verticalNormalizedPosition) * VerticalRange() - e.maxY * k.y;
    }
    if (horizontal) {
        const float left = -w.size.x * w.pivot.x;
        p.x = left - horizontalNormalizedPosition * HorizontalRange() - e.minX * k.x;
    }
    c->SetLocalPosition(p);
}

void ScrollRect::Update() {
    GameObject* go = gameObject();
    if (!go) return;
    const ScreenBox box = ScreenBoxOf(*go);
    const Vector3 scale = go->transform()->lossyScale();
    for (const Touch& t : Input::touches()) {
        // The first finger to go down in the window owns the drag until it ends or is cancelled,
        // even if it leaves the window; -1 means none.
        if (t.phase == TouchPhase::Began && dragFinger_ < 0 && box.Contains(t.position)) dragFinger_ = t.fingerId;
        if (t.fingerId != dragFinger_) continue;
        if (t.phase == TouchPhase::Moved) {
            // the content follows the finger: up shows what lies below, left what lies right
            const float vr = VerticalRange(), hr = HorizontalRange();
            // Pixels are divided by the scale to get this object's units, then by the range. With
            // range 200 and scale 1, moving up 50 takes the position from 1 to 0.75. The guards
            // prevent division by zero.
            if (vertical && vr > 0 && scale.y != 0)
                verticalNormalizedPosition = Mathf::Clamp01(verticalNormalizedPosition - t.deltaPosition.y / scale.y / vr);
            if (horizontal && hr > 0 && scale.x != 0)
                horizontalNormalizedPosition =
                    Mathf::Clamp01(horizontalNormalizedPosition - t.deltaPosition.x / scale.x / hr);
        } else if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled) {
            dragFinger_ = -1;
        }
    }
}

}  // namespace ash
