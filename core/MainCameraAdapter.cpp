/*
 * Maps a screen pixel to -1..1 on both axes, scales it by the tangent of half the vertical field
 * of view, and rotates it by the camera's pose into a world ray.
 */
#include "core/MainCameraAdapter.h"

#include <cmath>

#include "platform/scene/Transform.h"

namespace ash {

Ray MainCameraAdapter::ScreenPointToRay(const Transform& camera, const Vector2& screenPos) const {
    // A size of zero or less becomes 1, so the divisions below stay finite.
    const float w = pixelWidth > 0 ? pixelWidth : 1.0f;
    const float h = pixelHeight > 0 ? pixelHeight : 1.0f;
    const float nx = 2.0f * screenPos.x / w - 1.0f;
    const float ny = 2.0f * screenPos.y / h - 1.0f;
    const float tanHalf = std::tan(fieldOfView * 0.5f * Mathf::Deg2Rad);
    const Vector3 local(nx * tanHalf * (w / h), ny * tanHalf, 1.0f);
    const Vector3 dir = (camera.rotation() * local).normalized();
    // the ray starts on the near plane, as the engine's camera rays do
    const Vector3 origin = camera.position() + dir * (nearClipPlane / Vector3::Dot(dir, camera.forward()));
    return Ray(origin, dir);
}

}  // namespace ash
