/*
 * Forwards static scene queries and settings to the physics world of the engine that is current at
 * the moment of the call, and keeps no state of its own. The Ray overloads unpack origin and
 * direction and join the plain ones. With no current engine a query finds nothing, a setter or a
 * sync does nothing and a getter gives a fixed default.
 */
#include "platform/physics/Physics.h"

#include "platform/physics/PhysicsWorld.h"

namespace ash {

namespace {
// Looked up afresh on each call, so the result follows a change of the current engine; null when
// there is none.
PhysicsWorld* World() {
    Engine* e = Engine::Current();
    return e ? &e->GetSystem<PhysicsWorld>() : nullptr;
}
}  // namespace

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, uint32_t layerMask,
                      QueryTriggerInteraction triggers) {
    PhysicsWorld* w = World();
    return w && w->Raycast(origin, direction, nullptr, maxDistance, layerMask, triggers);
}

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hitInfo, float maxDistance,
                      uint32_t layerMask, QueryTriggerInteraction triggers) {
    // Cleared before anything can fail, so a miss leaves an empty hit and not the caller's old
    // one.
    hitInfo = RaycastHit{};
    PhysicsWorld* w = World();
    return w && w->Raycast(origin, direction, &hitInfo, maxDistance, layerMask, triggers);
}

bool Physics::Raycast(const Ray& ray, RaycastHit& hitInfo, float maxDistance, uint32_t layerMask,
                      QueryTriggerInteraction triggers) {
    return Raycast(ray.origin, ray.direction, hitInfo, maxDistance, layerMask, triggers);
}

std::vector<RaycastHit> Physics::RaycastAll(const Vector3& origin, const Vector3& direction, float maxDistance,
                                            uint32_t layerMask, QueryTriggerInteraction triggers) {
    PhysicsWorld* w = World();
    return w ? w->RaycastAll(origin, direction, maxDistance, layerMask, triggers) : std::vector<RaycastHit>{};
}

std::vector<RaycastHit> Physics::RaycastAll(const Ray& ray, float maxDistance, uint32_t layerMask,
                                            QueryTriggerInteraction triggers) {
    return RaycastAll(ray.origin, ray.direction, maxDistance, layerMask, triggers);
}

Vector3 Physics::gravity() {
    PhysicsWorld* w = World();
    return w ? w->gravity() : Vector3(0, -9.81f, 0);
}

void Physics::SetGravity(const Vector3& g) {
    // Without an engine the value is dropped, not kept for a later world.
    if (PhysicsWorld* w = World()) w->SetGravity(g);
}

bool Physics::queriesHitTriggers() {
    PhysicsWorld* w = World();
    return w ? w->queriesHitTriggers : true;
}

void Physics::SetQueriesHitTriggers(bool on) {
    if (PhysicsWorld* w = World()) w->queriesHitTriggers = on;
}

void Physics::SyncTransforms() {
    if (PhysicsWorld* w = World()) w->SyncTransforms();
}

}  // namespace ash
