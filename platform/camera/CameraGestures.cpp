/*
 * Turns this frame's touches into camera movement: one moving finger shifts the object over the
 * ground plane, two or more change the field of view from the distance between the first two. It
 * does nothing without a Camera on the same object.
 */
#include "platform/camera/CameraGestures.h"

#include <cmath>

#include "platform/camera/Camera.h"
#include "platform/input/Input.h"
#include "platform/scene/GameObject.h"

namespace ash {

namespace {
/// Where a ray meets the horizontal plane at `height`; false when it never does ahead.
bool OnGround(const Ray& r, float height, Vector3& out) {
    // A nearly level ray would make the division below blow up.
    if (std::fabs(r.direction.y) < 1e-6f) return false;
    // From height 10 with direction y -0.5, the plane at 0 is met at d = 20; a negative d lies
    // behind the origin.
    float d = (height - r.origin.y) / r.direction.y;
    if (d < 0) return false;
    out = r.GetPoint(d);
    return true;
}
}  // namespace

void CameraGestures::Update() {
    Camera* cam = GetComponent<Camera>();
    if (!cam) return;
    std::vector<Touch> touches = Input::touches();
    if (touches.size() == 1 && dragEnabled) {
        const Touch& t = touches[0];
        if (t.phase != TouchPhase::Moved) return;
        Vector2 before = t.position - t.deltaPosition;
        Vector3 a, b;
        if (!OnGround(cam->ScreenPointToRay({before.x, before.y, 0}), groundHeight, a)) return;
        if (!OnGround(cam->ScreenPointToRay({t.position.x, t.position.y, 0}), groundHeight, b)) return;
        // Both rays use the camera's present pose, so the camera moves against the finger: ground
        // points a = 5 and b = 7 on x shift it by -2, which brings point 5 under the finger.
        Vector3 shift = a - b;
        shift.y = 0;
        transform()->SetPosition(transform()->position() + shift);
    } else if (touches.size() >= 2 && pinchEnabled) {
        const Touch& t0 = touches[0];
        const Touch& t1 = touches[1];
        if (t0.phase != TouchPhase::Moved && t1.phase != TouchPhase::Moved) return;
        float before = ((t0.position - t0.deltaPosition) - (t1.position - t1.deltaPosition)).magnitude();
        float now = (t0.position - t1.position).magnitude();
        // Distances under a pixel would give a wild ratio or a division by zero.
        if (before < 1.0f || now < 1.0f) return;
        float lo = std::min(minFieldOfView, maxFieldOfView), hi = std::max(minFieldOfView, maxFieldOfView);
        // fingers apart (now > before) zoom in: a narrower view
        cam->fieldOfView = Mathf::Clamp(cam->fieldOfView * before / now, lo, hi);
    }
}

}  // namespace ash
