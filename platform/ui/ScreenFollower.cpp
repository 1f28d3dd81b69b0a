/*
 * Places a panel over a world point by projecting the point through a camera. The plain
 * PlaceOverWorldPoint does the work each time; the overload with `keep` first compares its inputs
 * with the last ones and calls the plain one only when something differs. ScreenFollower uses the
 * plain form and remembers whether it succeeded.
 */
#include "platform/ui/ScreenFollower.h"

#include "platform/camera/Camera.h"
#include "platform/camera/Screen.h"
#include "platform/math/SameBits.h"

namespace ash {

bool PlaceOverWorldPoint(Transform& panel, const Vector3& world, const Vector3& raise, const Camera* camera) {
    const Camera* cam = camera ? camera : Camera::main();
    if (!cam) return false;
    const Vector3 s = cam->WorldToScreenPoint(world);
    if (s.z <= 0) return false;
    panel.SetPosition({s.x, s.y, 0.0f});
    // Added in local space after the screen placement, so it scales with the parent: a raise of 10
    // under a parent scaled by 2 moves the panel 20 pixels.
    panel.SetLocalPosition(panel.localPosition() + raise);
    return true;
}

bool ScreenPlacement::Key::operator==(const Key& o) const {
    return camera == o.camera && cameraStamp == o.cameraStamp && parentStamp == o.parentStamp && parent == o.parent &&
           SameBits(fieldOfView, o.fieldOfView) && width == o.width &&
           height == o.height && SameBits(world, o.world) && SameBits(raise, o.raise);
}

bool PlaceOverWorldPoint(Transform& panel, const Vector3& world, const Vector3& raise, const Camera* camera,
                         ScreenPlacement& keep) {
    const Camera* cam = camera ? camera : Camera::main();
    if (!cam) return false;
    const Transform* parent = panel.parent();
    ScreenPlacement::Key key;
    key.camera = cam;
    key.cameraStamp = cam->transform()->chainStamp();
    key.parent = parent;
    key.parentStamp = parent ? parent->chainStamp() : 0;
    key.fieldOfView = cam->fieldOfView;
    Screen::Size(key.width, key.height);  // the camera's pixel size
    key.world = world;
    key.raise = raise;
    // A placement that failed never moved the panel, so its position matters only after a
    // successful one; there, a panel moved by other code is placed again.
    if (keep.valid && keep.key == key && (!keep.onScreen || SameBits(panel.localPosition(), keep.local)))
        return keep.onScreen;
    const bool on = PlaceOverWorldPoint(panel, world, raise, cam);
    keep.valid = true;
    keep.key = key;
    keep.onScreen = on;
    // Read back after the raise, so the next comparison is with the position the panel really
    // holds.
    keep.local = panel.localPosition();
    return on;
}

void ScreenFollower::Follow() {
    Transform* t = target.get();
    Transform* self = transform();
    // Without a target the chain stops before any placement, and onScreen_ becomes false.
    onScreen_ = t && self && PlaceOverWorldPoint(*self, t->position(), offset);
}

void ScreenFollower::DumpState(nlohmann::json& out) const {
    out["target"] = target ? nlohmann::json(target->gameObject()->Path()) : nlohmann::json();
    out["onScreen"] = onScreen_;
}

}  // namespace ash
