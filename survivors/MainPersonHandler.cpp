/*
 * Walks and turns the character by the shared stick output in each fixed step, and matches the Run
 * flag and animation speed to it; DumpState reports the resulting pose.
 */
#include "survivors/MainPersonHandler.h"

#include <algorithm>
#include <cmath>

#include "survivors/LeftRightStick.h"

namespace ash {

void MainPersonHandler::Start() {
    MainRefs::Start();
    if (!animator) animator = Ref<Animator>(GetComponent<Animator>());
}

void MainPersonHandler::FixedUpdate() {
    const Vector2 out = LeftRightStick::values().remapedLeftTouchDiff;
    // Compares the squared length, so the threshold is a deflection of about 0.00001.
    running_ = out.x * out.x + out.y * out.y >= 1e-10f;
    Animator* a = animator.get();
    if (a) a->SetBool("Run", running_);
    if (!running_) {
        if (a) a->SetSpeed(1.0f);
        return;
    }
    // The larger axis sets the pace: an output of (0.6, -0.8) plays at 0.8.
    if (a) a->SetSpeed(std::max(std::fabs(out.x), std::fabs(out.y)));
    Transform* t = transform();
    const Vector3 direction(out.x / speedMoveDecrement, 0, out.y / speedMoveDecrement);
    t->SetPosition(t->position() + direction);
    // the bearing of where it walks, in its own frame
    const Vector3 local = t->InverseTransformPoint(t->position() + direction);
    // Zero is straight ahead and positive is to the right. The clamp below spreads a large turn
    // over several steps.
    const float bearing = std::atan2(local.x, local.z) * Mathf::Rad2Deg;
    const float turn = Mathf::Clamp(bearing, -kMaxTurn, kMaxTurn);
    t->SetRotation(Quaternion::Euler(0, turn, 0) * t->rotation());
}

void MainPersonHandler::DumpState(nlohmann::json& out) const {
    const Vector3 p = transform()->position();
    out["running"] = running_;
    out["position"] = {p.x, p.y, p.z};
    out["heading"] = transform()->eulerAngles().y;
}

}  // namespace ash
