#pragma once
/// A scroll list: a window (this object's box) onto a `content` folder that may be longer
/// than the window. Only what lies inside the window is seen and can be tapped. The
/// normalized positions say what shows: vertically 1 = the top of the content, 0 = its
/// bottom; horizontally 0 = its left end, 1 = its right end. A finger that goes down in
/// the window and moves scrolls it.

#include "platform/scene/Behaviour.h"
#include "platform/scene/GameObject.h"

namespace ash {

class ScrollRect : public Behaviour {
    ASH_COMPONENT(ScrollRect)
public:
    Ref<Transform> content;
    bool vertical = true;
    bool horizontal = false;
    float verticalNormalizedPosition = 1.0f;
    float horizontalNormalizedPosition = 0.0f;

    template <class F>
    static void Describe(F& f) {
        f.Field("content", &ScrollRect::content);
        f.Field("vertical", &ScrollRect::vertical);
        f.Field("horizontal", &ScrollRect::horizontal);
        f.Field("verticalNormalizedPosition", &ScrollRect::verticalNormalizedPosition);
        f.Field("horizontalNormalizedPosition", &ScrollRect::horizontalNormalizedPosition);
    }

    /// 0–1; the content moves at once.
    void SetVerticalNormalizedPosition(float v);
    void SetHorizontalNormalizedPosition(float v);
    /// How far the content reaches beyond the window, in this object's units (0: it fits).
    float VerticalRange() const;
    float HorizontalRange() const;
    /// Places the content for the normalized positions (after laying out its rows).
    void Place();

    void Start() override { Place(); }
    /// Follows a finger dragging in the window.
    void Update() override;
    void LateUpdate() override { Place(); }

private:
    struct Extent {
        float minX = 0, maxX = 0, minY = 0, maxY = 0;
        bool any = false;
    };
    /// The content's rows' reach in the content's own units.
    Extent ContentExtent() const;
    int dragFinger_ = -1;
};

}  // namespace ash
