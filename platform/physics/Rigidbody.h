#pragma once
/// A rigid body: the object (with the colliders on it and below it) moves under gravity,
/// forces and contacts, stepped once per physics step. A kinematic body is moved only by
/// its transform and pushes dynamic bodies without being pushed.

#include <memory>
#include <nlohmann/json.hpp>

#include "platform/math/Math.h"
#include "platform/scene/Component.h"

namespace ash {

enum class ForceMode {
    Force,           ///< newtons, applied over the next physics step (scaled by mass)
    Acceleration,    ///< metres per second squared over the next step, whatever the mass
    Impulse,         ///< newton seconds, at once (scaled by mass)
    VelocityChange,  ///< metres per second, at once, whatever the mass
};

/// Bits of Rigidbody::constraints.
enum RigidbodyConstraints : int {
    RigidbodyConstraintsNone = 0,
    FreezePositionX = 2,
    FreezePositionY = 4,
    FreezePositionZ = 8,
    FreezeRotationX = 16,
    FreezeRotationY = 32,
    FreezeRotationZ = 64,
    FreezePosition = 14,
    FreezeRotation = 112,
    FreezeAll = 126,
};

namespace detail {
struct BodyState;
}

class Rigidbody : public Component {
    ASH_COMPONENT(Rigidbody)
public:
    Rigidbody();
    /// A copy keeps the designer fields; its body is created by the world when it is used.
    Rigidbody(const Rigidbody& o);
    ~Rigidbody() override;

    template <class F>
    static void Describe(F& f) {
        f.Field("mass", &Rigidbody::mass);
        f.Field("drag", &Rigidbody::drag);
        f.Field("angularDrag", &Rigidbody::angularDrag);
        f.Field("useGravity", &Rigidbody::useGravity);
        f.Field("isKinematic", &Rigidbody::isKinematic);
        f.Field("constraints", &Rigidbody::constraints);
    }

    /// Kilograms (at least 1e-4).
    float mass = 1.0f;
    /// Linear damping, 1/s: the velocity loses about drag × dt of itself per step.
    float drag = 0.0f;
    float angularDrag = 0.05f;
    bool useGravity = true;
    /// Moved only by its transform; forces are ignored. May be switched at any time.
    bool isKinematic = false;
    /// RigidbodyConstraints bits.
    int constraints = 0;

    /// Metres per second.
    Vector3 velocity() const;
    void SetVelocity(const Vector3& v);
    /// Radians per second, world axes.
    Vector3 angularVelocity() const;
    void SetAngularVelocity(const Vector3& w);

    /// Adds a force at the centre of the body (ignored on a kinematic body); wakes it.
    void AddForce(const Vector3& force, ForceMode mode = ForceMode::Force);
    /// Adds a torque (N·m for Force, N·m·s for Impulse) about the body's centre.
    void AddTorque(const Vector3& torque, ForceMode mode = ForceMode::Force);

    /// The body's pose as the world holds it (the transform's when not yet simulated).
    Vector3 position() const;
    Quaternion rotation() const;

    /// Resting and no longer simulated until something touches it or a force wakes it.
    bool IsSleeping() const;
    void Sleep();
    void WakeUp();

    void OnAttached() override;
    void DumpState(nlohmann::json& out) const override;

    /// The world's record (shared with the physics world; none before registration).
    const std::shared_ptr<detail::BodyState>& state() const { return state_; }

private:
    friend class PhysicsWorld;
    std::shared_ptr<detail::BodyState> state_;
};

}  // namespace ash
