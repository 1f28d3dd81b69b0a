/*
 * Routes a component's motion calls to its library body through a shared BodyState record. While
 * the record has no body, velocities, forces, torques and sleep requests are parked in it, and the
 * getters answer from the parked values or the transform. Once a body exists, calls act on it
 * directly and wake it. The public isKinematic field and the record's own kinematic flag are
 * separate and are tested separately.
 */
#include "platform/physics/Rigidbody.h"

#include "platform/physics/BulletPrivate.h"
#include "platform/scene/GameObject.h"

namespace ash {

using detail::ToAsh;
using detail::ToBt;

Rigidbody::Rigidbody() : state_(std::make_shared<detail::BodyState>()) {}

// The copy gets a fresh record: sharing one would make both components drive the same body. Parked
// velocities and forces are not carried over.
Rigidbody::Rigidbody(const Rigidbody& o)
    : Component(o),
      mass(o.mass),
      drag(o.drag),
      angularDrag(o.angularDrag),
      useGravity(o.useGravity),
      isKinematic(o.isKinematic),
      constraints(o.constraints),
      state_(std::make_shared<detail::BodyState>()) {}

Rigidbody::~Rigidbody() = default;

void Rigidbody::OnAttached() {
    GameObject* go = gameObject();
    // Templates stay out of the world, so they are never simulated.
    if (!go || go->isTemplate()) return;
    engine().GetSystem<PhysicsWorld>().Register(this);
}

// Before a body exists the parked value is returned, so a velocity just set reads back unchanged.
Vector3 Rigidbody::velocity() const {
    if (state_->body) return ToAsh(state_->body->getLinearVelocity());
    return state_->hasPendingVelocity ? state_->pendingVelocity : Vector3();
}

void Rigidbody::SetVelocity(const Vector3& v) {
    if (state_->body && !state_->kinematic) {
        state_->body->setLinearVelocity(ToBt(v));
        state_->body->activate(true);
        return;
    }
    // Reached with a body only when the record is kinematic; the value is then dropped, not
    // parked.
    if (!state_->body) {
        state_->pendingVelocity = v;
        state_->hasPendingVelocity = true;
    }
}

Vector3 Rigidbody::angularVelocity() const {
    if (state_->body) return ToAsh(state_->body->getAngularVelocity());
    return state_->hasPendingAngular ? state_->pendingAngular : Vector3();
}

void Rigidbody::SetAngularVelocity(const Vector3& w) {
    if (state_->body && !state_->kinematic) {
        state_->body->setAngularVelocity(ToBt(w));
        state_->body->activate(true);
        return;
    }
    if (!state_->body) {
        state_->pendingAngular = w;
        state_->hasPendingAngular = true;
    }
}

void Rigidbody::AddForce(const Vector3& force, ForceMode mode) {
    if (isKinematic) return;
    const float m = std::max(mass, 1e-4f);
    // Null when there is no body or the record is still kinematic. In the second case isKinematic
    // is already off, so the push is parked rather than applied to the kinematic body.
    btRigidBody* b = state_->kinematic ? nullptr : state_->body;
    switch (mode) {
        case ForceMode::Force:
            if (b) b->applyCentralForce(ToBt(force));
            else state_->pendingForce += force;
            break;
        case ForceMode::Acceleration:
            // The library divides force by mass, so multiplying first cancels it: mass 2 and
            // acceleration 3 give force 6, which moves the body at 3 again.
            if (b) b->applyCentralForce(ToBt(force * m));
            else state_->pendingForce += force * m;
            break;
        case ForceMode::Impulse:
            if (b) b->applyCentralImpulse(ToBt(force));
            else state_->pendingImpulse += force;
            break;
        case ForceMode::VelocityChange:
            // Same cancelling for a speed change: mass 2 and a change of 5 make an impulse of 10.
            if (b) b->applyCentralImpulse(ToBt(force * m));
            else state_->pendingImpulse += force * m;
            break;
    }
    if (b) b->activate(true);
}

void Rigidbody::AddTorque(const Vector3& torque, ForceMode mode) {
    if (isKinematic) return;
    btRigidBody* b = state_->kinematic ? nullptr : state_->body;
    // Splits the four modes in two: these act at once, the others build up as torque for the step.
    // Parked torque keeps the same split.
    const bool instant = mode == ForceMode::Impulse || mode == ForceMode::VelocityChange;
    if (b) {
        if (instant) b->applyTorqueImpulse(ToBt(torque));
        else b->applyTorque(ToBt(torque));
        b->activate(true);
    } else if (instant) {
        state_->pendingTorqueImpulse += torque;
    } else {
        state_->pendingTorque += torque;
    }
}

Vector3 Rigidbody::position() const {
    if (state_->body) return ToAsh(state_->body->getWorldTransform().getOrigin());
    return transform() ? transform()->position() : Vector3();
}

Quaternion Rigidbody::rotation() const {
    if (state_->body) return ToAsh(state_->body->getWorldTransform().getRotation());
    return transform() ? transform()->rotation() : Quaternion();
}

bool Rigidbody::IsSleeping() const {
    return state_->body && state_->body->getActivationState() == ISLAND_SLEEPING;
}

void Rigidbody::Sleep() {
    if (state_->body && !state_->kinematic) {
        // Both velocities are cleared first, otherwise the body would resume its old motion when
        // woken.
        state_->body->setLinearVelocity(btVector3(0, 0, 0));
        state_->body->setAngularVelocity(btVector3(0, 0, 0));
        state_->body->setActivationState(ISLAND_SLEEPING);
    } else if (!state_->body) {
        state_->sleepRequested = true;
    }
}

void Rigidbody::WakeUp() {
    if (state_->body && !state_->kinematic) state_->body->activate(true);
    // Cleared even without a body, so Sleep followed by WakeUp before creation leaves no request
    // behind.
    state_->sleepRequested = false;
}

void Rigidbody::DumpState(nlohmann::json& out) const {
    Component::DumpState(out);
    Vector3 v = velocity();
    out["velocity"] = {v.x, v.y, v.z};
    out["sleeping"] = IsSleeping();
}

}  // namespace ash
