#pragma once
/// A follow camera: a rig (this object) that trails `target`, a pivot below it that tilts,
/// and the camera node under the pivot. The rig turns with the pointer on a desktop, or
/// follows the target's heading (`followTargetRotation`); it moves towards the target by
/// frame time × `m_MoveSpeed` of the remaining way each frame, keeping its creation x or
/// height with `lockXAxis` / `lockYAxis`. With `m_TurnSmoothing` 0 the turns are instant.
///
/// There is no cursor and no keyboard in this build, and the game's time never stands
/// still: the cursor lock and the left-shift and paused-time holds have nothing to act on.

#include "platform/math/Math.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Transform.h"

namespace ash {

class ThirdPersonCamera : public Behaviour {
    ASH_COMPONENT(ThirdPersonCamera)
public:
    static constexpr float k_LookDistance = 100.0f;

    // ---- fields, in declaration order ----
    Ref<Transform> target;       ///< node followed
    float m_MoveSpeed = 1.0f;    ///< share of the remaining way per second
    float m_TurnSpeed = 1.5f;    ///< degrees per unit of input
    float m_TurnSmoothing = 0.0f;
    float m_TiltMax = 75.0f;     ///< degrees
    float m_TiltMin = 45.0f;     ///< degrees
    bool m_LockCursor = false;
    bool m_VerticalAutoReturn = false;
    bool followTargetRotation = false;
    bool lockYAxis = false;
    bool lockXAxis = false;
    float m_LookAngle = 0.0f;    ///< rig yaw, degrees
    float m_TiltAngle = 0.0f;    ///< pivot pitch, degrees
    Vector3 m_PivotEulers;
    Quaternion m_PivotTargetRot;
    Quaternion m_TransformTargetRot;
    Vector2 rotXY;               ///< rotation input on handheld devices (nothing writes it)
    Ref<Transform> m_Cam;        ///< the camera node (the first child of the pivot)
    Ref<Transform> m_Pivot;      ///< the camera's parent
    Vector3 DefaultTargetPos;    ///< the target's position at creation

    template <class F>
    static void Describe(F& f) {
        f.Field("target", &ThirdPersonCamera::target);
        f.Field("m_MoveSpeed", &ThirdPersonCamera::m_MoveSpeed);
        f.Field("m_TurnSpeed", &ThirdPersonCamera::m_TurnSpeed);
        f.Field("m_TurnSmoothing", &ThirdPersonCamera::m_TurnSmoothing);
        f.Field("m_TiltMax", &ThirdPersonCamera::m_TiltMax);
        f.Field("m_TiltMin", &ThirdPersonCamera::m_TiltMin);
        f.Field("m_LockCursor", &ThirdPersonCamera::m_LockCursor);
        f.Field("m_VerticalAutoReturn", &ThirdPersonCamera::m_VerticalAutoReturn);
        f.Field("followTargetRotation", &ThirdPersonCamera::followTargetRotation);
        f.Field("lockYAxis", &ThirdPersonCamera::lockYAxis);
        f.Field("lockXAxis", &ThirdPersonCamera::lockXAxis);
    }

    /// Creation: the camera node and the pivot, their rotations, the target's position.
    void Awake() override;
    /// With followTargetRotation, the rig takes the target's rotation.
    void Start() override;
    /// Rotation, then following.
    void Update() override;
    void DumpState(nlohmann::json& out) const override;

private:
    void HandleRotationMovement(float dt);
    void FollowTarget(float dt);
};

}  // namespace ash
