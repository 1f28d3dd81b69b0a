#include "platform/ui/ScreenFollower.h"

#include "platform/camera/Camera.h"

namespace ash {

bool PlaceOverWorldPoint(Transform& panel, const Vector3& world, const Vector3& raise, const Camera* camera) {
    const Camera* cam = camera ? camera : Camera::main();
    if (!cam) return false;
    const Vector3 s = cam->WorldToScreenPoint(world);
    if (s.z <= 0) return false;
    panel.SetPosition({s.x, s.y, 0.0f});
    panel.SetLocalPosition(panel.localPosition() + raise);
    return true;
}

void ScreenFollower::Follow() {
    Transform* t = target.get();
    Transform* self = transform();
    onScreen_ = t && self && PlaceOverWorldPoint(*self, t->position(), offset);
}

void ScreenFollower::DumpState(nlohmann::json& out) const {
    out["target"] = target ? nlohmann::json(target->gameObject()->Path()) : nlohmann::json();
    out["onScreen"] = onScreen_;
}

}  // namespace ash
