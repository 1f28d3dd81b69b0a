#pragma once
/// The physics world of one engine (an engine system): keeps a library body for every
/// collider and rigid body of the running scene, steps it once per physics step with the
/// fixed step length, writes the moved bodies back to their transforms and delivers the
/// collision and trigger callbacks (enter / stay / exit) to the behaviours on both objects,
/// in the order of the colliders' creation ids.

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/loop/Engine.h"
#include "platform/physics/Physics.h"

namespace ash {

class Collider;
class Rigidbody;

class PhysicsWorld : public EngineSystem {
public:
    PhysicsWorld();
    ~PhysicsWorld() override;

    const char* Name() const override { return "physics"; }
    void OnPhysicsStep(float dt) override;
    void OnComponentDestroyed(Component& c) override;
    void OnObjectDestroyed(GameObject& go) override;
    /// Rigid bodies (object path, position, velocity, sleeping) and the collider count.
    void Dump(nlohmann::json& out) const override;

    /// Colliders and bodies of the running scene join the world here (they do it
    /// themselves when they are added to an object).
    void Register(Collider* c);
    void Register(Rigidbody* rb);

    Vector3 gravity() const { return gravity_; }
    void SetGravity(const Vector3& g);
    bool queriesHitTriggers = true;

    /// See Physics::Raycast. `maxDistance` is capped at 100000 units.
    bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit* hit, float maxDistance,
                 uint32_t layerMask, QueryTriggerInteraction triggers);
    std::vector<RaycastHit> RaycastAll(const Vector3& origin, const Vector3& direction, float maxDistance,
                                       uint32_t layerMask, QueryTriggerInteraction triggers);

    /// Takes transforms, active flags and collider settings from the scene now.
    void SyncTransforms();

    /// Colliders currently in the world (live ones).
    size_t liveColliderCount() const;
    size_t bodyCount() const;

    /// The longest ray a query accepts.
    static constexpr float kMaxRayLength = 100000.0f;

    struct Impl;

private:
    void SyncIfStale();
    std::unique_ptr<Impl> impl_;
    Vector3 gravity_{0.0f, -9.81f, 0.0f};
    long long syncedFrame_ = -1;
    long long syncedStep_ = -1;
};

}  // namespace ash
