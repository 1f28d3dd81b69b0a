/*
 * Keeps yaw and tilt as plain angles, turns them into target rotations each frame, and applies
 * those to the rig and the pivot, either directly or by slerp. Awake has to find the pivot and
 * store its angles before the first Update builds on them. Update does nothing without a target;
 * otherwise it turns first and then moves the rig. A rig without a camera below it still turns and
 * follows, only the tilt has nothing to act on.
 */
#include "survivors/ThirdPersonCamera.h"

#include <cmath>

#include "platform/camera/Camera.h"
#include "platform/input/Input.h"
#include "platform/loop/Engine.h"
#include "platform/scene/GameObject.h"

namespace ash {

void ThirdPersonCamera::Awake() {
    Camera* cam = GetComponentInChildren<Camera>(true);
    // A camera on the rig itself is not taken, since its parent would lie outside the rig and be
    // tilted as the pivot.
    if (cam && cam->transform() != transform()) m_Cam = Ref<Transform>(cam->transform());
    if (m_Cam) m_Pivot = Ref<Transform>(m_Cam->parent());
    if (Transform* p = m_Pivot.get()) {
        m_PivotEulers = p->eulerAngles();
        m_PivotTargetRot = p->localRotation();
    }
    m_TransformTargetRot = transform()->localRotation();
    if (target) DefaultTargetPos = target->position();
}

void ThirdPersonCamera::Start() {
    if (target && followTargetRotation) {
        transform()->SetRotation(target->rotation());
        m_LookAngle = target->eulerAngles().y;
    }
}

void ThirdPersonCamera::Update() {
    if (!target) return;
    const float dt = Time::deltaTime();
    HandleRotationMovement(dt);
    FollowTarget(dt);
}

void ThirdPersonCamera::HandleRotationMovement(float dt) {
    float x = 0.0f, y = 0.0f;
    if (followTargetRotation) {
        // The step is per frame and not scaled by dt: a turn speed of 1.5 gives at most 0.5
        // degrees a frame. x and y stay 0 on this path.
        m_LookAngle = Mathf::MoveTowardsAngle(m_LookAngle, target->eulerAngles().y, m_TurnSpeed / 3.0f);
    } else {
        if (Input::isDesktop()) {
            x = Input::GetAxis("Mouse X");
            y = Input::GetAxis("Mouse Y");
        } else {
            x = rotXY.x;
            y = rotXY.y;
            // Cleared once used, so that one input does not turn the rig again on the next frame.
            rotXY = Vector2();
        }
        m_LookAngle += x * m_TurnSpeed;
    }
    m_TransformTargetRot = Quaternion::Euler(0, m_LookAngle, 0);
    // With auto return the tilt comes from this frame's input alone: y = 0 levels it, and with the
    // default limits y = 0.5 gives -22.5 degrees and y = -0.5 gives 37.5. Otherwise the input adds
    // up between the limits.
    if (m_VerticalAutoReturn)
        m_TiltAngle = Mathf::Lerp(0.0f, y > 0.0f ? -m_TiltMin : m_TiltMax, std::fabs(y));
    else
        m_TiltAngle = Mathf::Clamp(m_TiltAngle - y * m_TurnSpeed, -m_TiltMin, m_TiltMax);
    m_PivotTargetRot = Quaternion::Euler(m_TiltAngle, m_PivotEulers.y, m_PivotEulers.z);

    Transform* pivot = m_Pivot.get();
    if (m_TurnSmoothing > 0.0f) {
        if (pivot) pivot->SetLocalRotation(Quaternion::Slerp(pivot->localRotation(), m_PivotTargetRot, m_TurnSmoothing * dt));
        transform()->SetLocalRotation(Quaternion::Slerp(transform()->localRotation(), m_TransformTargetRot, m_TurnSmoothing * dt));
    } else {
        if (pivot) pivot->SetLocalRotation(m_PivotTargetRot);
        transform()->SetLocalRotation(m_TransformTargetRot);
    }
}

void ThirdPersonCamera::FollowTarget(float dt) {
    Vector3 goal = target->position();
    if (lockXAxis) goal.x = DefaultTargetPos.x;
    if (lockYAxis) goal.y = DefaultTargetPos.y;
    // The clamp keeps a long frame from overshooting: at speed 1 a frame of 0.1 s covers a tenth
    // of the remaining way.
    transform()->SetPosition(Vector3::Lerp(transform()->position(), goal, Mathf::Clamp01(dt * m_MoveSpeed)));
}

void ThirdPersonCamera::DumpState(nlohmann::json& out) const {
    const Vector3 p = transform()->position();
    out["position"] = {p.x, p.y, p.z};
    out["lookAngle"] = m_LookAngle;
    out["tiltAngle"] = m_TiltAngle;
    out["target"] = target ? nlohmann::json(target->gameObject()->Path()) : nlohmann::json();
}

}  // namespace ash
