#pragma once
/// The root of a screen tree: everything below it is drawn over the game view, in tree
/// order (later siblings above earlier ones), and canvases by `sortingOrder` (higher
/// above). The canvas covers the whole screen: its object is kept at the screen's centre,
/// so a child at local position (0, 0) sits in the middle and local offsets are in the
/// canvas's units (pixels × its scale, which a CanvasScaler on the same object sets).
/// Positions below a canvas are screen pixels from the bottom-left corner.

#include "platform/scene/Behaviour.h"

namespace ash {

class Canvas : public Behaviour {
    ASH_COMPONENT(Canvas)
public:
    int sortingOrder = 0;

    template <class F>
    static void Describe(F& f) {
        f.Field("sortingOrder", &Canvas::sortingOrder);
    }

    /// Early, so the screen is in place before the panels below it read positions.
    int ExecutionOrder() const override { return -1000; }
    /// Creation step: placed, and taps on the screen reach its widgets from now on.
    void Awake() override;
    void Update() override { Place(); }
    /// Puts the canvas at the screen's centre.
    void Place();
};

}  // namespace ash
