#pragma once
/// Stand-in for the camera seam until the platform has one: the lens of the main camera
/// (for screen-to-world rays) and its drag and pinch gesture switches. Put it on the
/// object Main::mainCamera names; without it the lens defaults below are used and the
/// gesture switches are not touched.

#include "platform/physics/Ray.h"
#include "platform/scene/Behaviour.h"

namespace ash {

class MainCameraAdapter : public Behaviour {
    ASH_COMPONENT(MainCameraAdapter)
public:
    float fieldOfView = 60.0f;     ///< vertical, degrees
    float nearClipPlane = 0.3f;    ///< metres
    float pixelWidth = 1080.0f;    ///< screen pixels
    float pixelHeight = 1920.0f;   ///< screen pixels
    bool dragEnabled = true;       ///< the camera follows one-finger drags
    bool pinchEnabled = true;      ///< the camera zooms on pinches

    template <class F>
    static void Describe(F& f) {
        f.Field("fieldOfView", &MainCameraAdapter::fieldOfView);
        f.Field("nearClipPlane", &MainCameraAdapter::nearClipPlane);
        f.Field("pixelWidth", &MainCameraAdapter::pixelWidth);
        f.Field("pixelHeight", &MainCameraAdapter::pixelHeight);
        f.Field("dragEnabled", &MainCameraAdapter::dragEnabled);
        f.Field("pinchEnabled", &MainCameraAdapter::pinchEnabled);
    }

    /// The ray from the near plane through a screen point (pixels, origin bottom left)
    /// of a perspective camera posed by `camera` with this lens.
    Ray ScreenPointToRay(const Transform& camera, const Vector2& screenPos) const;
};

}  // namespace ash
