#pragma once
/// A perspective camera: its object's position and rotation, a vertical field of view and
/// the screen's size in pixels. Screen points are pixels from the bottom-left corner with
/// z the depth in world units in front of the camera (along its forward axis).

#include <vector>

#include "platform/math/Math.h"
#include "platform/physics/Ray.h"
#include "platform/scene/Behaviour.h"

namespace ash {

class Camera : public Behaviour {
    ASH_COMPONENT(Camera)
public:
    template <class F>
    static void Describe(F& f) {
        f.Field("fieldOfView", &Camera::fieldOfView);
        f.Field("nearClipPlane", &Camera::nearClipPlane);
        f.Field("farClipPlane", &Camera::farClipPlane);
    }

    /// Vertical, degrees (kept within 1–179 when used).
    float fieldOfView = 60.0f;
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;

    /// The screen's size.
    int pixelWidth() const;
    int pixelHeight() const;
    float aspect() const;

    /// World point → screen point (x, y pixels; z depth). A point behind the camera has a
    /// negative z (its x, y are then mirrored and mean nothing on screen).
    Vector3 WorldToScreenPoint(const Vector3& world) const;
    /// Screen point with z = depth → world point.
    Vector3 ScreenToWorldPoint(const Vector3& screen) const;
    /// The ray from the near plane through the screen point (x, y; z ignored).
    Ray ScreenPointToRay(const Vector3& screen) const;
    /// Viewport points: (0, 0) bottom-left to (1, 1) top-right.
    Vector3 WorldToViewportPoint(const Vector3& world) const;
    Ray ViewportPointToRay(const Vector3& viewport) const;

    /// The first enabled camera on an active object tagged "MainCamera", or none.
    static Camera* main();

private:
    Vector3 ToViewport(const Vector3& world) const;
    Vector3 FromViewport(const Vector3& v) const;
    float TanHalf() const;
};

}  // namespace ash
