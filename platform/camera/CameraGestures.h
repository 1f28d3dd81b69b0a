#pragma once
/// The camera's touch gestures: dragging one finger pans the camera over the ground plane
/// (the ground point under the finger stays under it); pinching two fingers zooms by
/// narrowing or widening the field of view. The game only switches them on and off.

#include "platform/scene/Behaviour.h"

namespace ash {

class CameraGestures : public Behaviour {
    ASH_COMPONENT(CameraGestures)
public:
    template <class F>
    static void Describe(F& f) {
        f.Field("dragEnabled", &CameraGestures::dragEnabled);
        f.Field("pinchEnabled", &CameraGestures::pinchEnabled);
        f.Field("groundHeight", &CameraGestures::groundHeight);
        f.Field("minFieldOfView", &CameraGestures::minFieldOfView);
        f.Field("maxFieldOfView", &CameraGestures::maxFieldOfView);
    }

    bool dragEnabled = true;
    bool pinchEnabled = true;
    /// World height of the plane a drag pans over.
    float groundHeight = 0.0f;
    /// Degrees.
    float minFieldOfView = 20.0f;
    float maxFieldOfView = 80.0f;

    /// Both gestures on or off.
    void SetGesturesEnabled(bool on) { dragEnabled = pinchEnabled = on; }

    void Update() override;
};

}  // namespace ash
