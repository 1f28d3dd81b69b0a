#pragma once
/// Private to the physics seam: the world's records and the Bullet objects behind them.
/// Never included by a public header.

#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>

#include <map>
#include <memory>
#include <vector>

#include "platform/physics/AabbCachingWorld.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace ash::detail {

inline btVector3 ToBt(const Vector3& v) { return {v.x, v.y, v.z}; }
inline Vector3 ToAsh(const btVector3& v) {
    return {static_cast<float>(v.x()), static_cast<float>(v.y()), static_cast<float>(v.z())};
}
inline btQuaternion ToBt(const Quaternion& q) { return {q.x, q.y, q.z, q.w}; }
inline Quaternion ToAsh(const btQuaternion& q) {
    return {static_cast<float>(q.x()), static_cast<float>(q.y()), static_cast<float>(q.z()), static_cast<float>(q.w())};
}

struct ColliderRec;
struct BodyRec;

/// What a Bullet collision object's user pointer names.
struct ObjectTag {
    ColliderRec* collider = nullptr;  ///< a standalone collider object
    BodyRec* body = nullptr;          ///< a rigid body (its compound children are colliders)
};

/// The parameters a Bullet shape was built from; a change rebuilds the shape.
struct ShapeParams {
    ColliderShape kind = ColliderShape::Box;
    Vector3 center, dims, scale;
    int direction = 1;
    bool hull = false;
    size_t meshVerts = 0, meshTris = 0;
    bool operator==(const ShapeParams&) const = default;
};

/// Filter groups: which kinds of objects meet at all.
enum FilterBits : int {
    kStaticSolid = 1,
    kStaticTrigger = 2,
    kDynamic = 4,
    kKinematic = 8,
    kBodyTrigger = 16,
};

struct ColliderRec {
    Ref<Collider> ref;
    uint64_t id = 0;

    // A static collider the last sync found with nothing to do ("settled"): the next sync
    // passes it by while every input of that visit is the same (see Syncer::StillSettled).
    // The raw pointers are the component, its object and its transform: they stay as long as
    // `ref` reads as alive (a component never changes objects).
    bool settled = false;
    const Collider* col = nullptr;
    const GameObject* go = nullptr;
    const Transform* tr = nullptr;
    // what the last sync found (these and the above lie together: the check of a settled
    // collider reads only them, its component, its object and its transforms)
    bool live = false;
    bool trigger = false;
    bool inWorld = false;  ///< its standalone object is in the world
    int layer = 0;
    uint64_t poseStamp = 0;     ///< the transform's chain stamp when worldPos/Rot/Scale were read (0 = never)
    uint64_t foundVersion = 0;  ///< bodies version of the rigidbody search below (0: never)
    ShapeParams built;          ///< what its shape was built from

    std::unique_ptr<btCollisionShape> shape;
    std::vector<btScalar> meshVertices;
    std::vector<int> meshIndices;
    std::unique_ptr<btTriangleIndexVertexArray> meshData;
    bool hasShape = false;
    uint64_t shapeBuilds = 0;  ///< counts the shapes built for it (a new one: the object is placed again)
    bool badMeshLogged = false;

    BodyRec* body = nullptr;  ///< the body it moves with (as a compound child, or riding as a trigger)
    Vector3 worldPos;         ///< object position
    Quaternion worldRot;
    Vector3 worldScale{1, 1, 1};
    bool poseFinite = true;   ///< worldPos and worldScale are finite

    // the rigidbody found above it, kept while its parent chain and the set of bodies stay
    std::vector<const Transform*> bodyChain;  ///< its transform and every parent, upward
    BodyRec* foundBody = nullptr;             ///< record of the rigidbody found (null: none)
    uint64_t foundStamp = 0;                  ///< chain stamp the search was last confirmed under

    // a standalone Bullet object (static colliders and every trigger)
    std::unique_ptr<btCollisionObject> object;
    ObjectTag tag;
    int group = 0;
    Vector3 objPos;
    Quaternion objRot;
    // the pose last given to the object: under the same pose stamp and shape it comes out the same
    uint64_t placedStamp = 0;
    uint64_t placedShape = 0;
    bool placedSteady = false;  ///< placing it again from the same inputs would not move it
};

/// Shared between a Rigidbody component and the world.
struct BodyState {
    btRigidBody* body = nullptr;  ///< set while the world holds a Bullet body for it
    bool kinematic = false;       ///< as the world last applied it
    Vector3 pendingVelocity, pendingAngular;
    bool hasPendingVelocity = false, hasPendingAngular = false;
    Vector3 pendingForce, pendingImpulse, pendingTorque, pendingTorqueImpulse;
    bool sleepRequested = false;
};

struct BodyRec {
    Ref<Rigidbody> ref;
    uint64_t id = 0;
    std::shared_ptr<BodyState> state;
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btSphereShape> placeholder;  ///< shape of a body without solid colliders
    std::unique_ptr<btRigidBody> body;
    ObjectTag tag;
    std::vector<ColliderRec*> children;  ///< compound children, in compound order
    std::vector<btTransform> childLocal;
    std::vector<btCollisionShape*> childShapes;
    std::vector<ColliderRec*> pendingChildren;  ///< solid colliders found for it by the running sync
    bool live = false;
    bool inWorld = false;
    int group = -1;
    float appliedMass = -1;
    bool appliedKinematic = false;
    bool appliedGravity = true;
    int appliedConstraints = -1;
    Vector3 appliedGravityVector;
    Vector3 lastPos;
    Quaternion lastRot;
    bool posed = false;
    Vector3 preStepVelocity;
};

/// One touching collider pair after a step, keyed by (lower id, higher id).
struct PairInfo {
    ColliderRec* a = nullptr;  ///< the lower creation id
    ColliderRec* b = nullptr;
    bool trigger = false;
    std::vector<ContactPoint> contactsForA;  ///< normals pointing toward a
    Vector3 velocityA, velocityB;            ///< before the step
};

}  // namespace ash::detail

namespace ash {

struct PhysicsWorld::Impl {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    detail::AabbCachingWorld world{&dispatcher, &broadphase, &solver, &config};

    std::vector<std::unique_ptr<detail::ColliderRec>> colliders;
    std::vector<std::unique_ptr<detail::BodyRec>> bodies;
    std::map<std::pair<uint64_t, uint64_t>, detail::PairInfo> touching;
    /// Changes whenever a rigidbody joins or leaves the world.
    uint64_t bodiesVersion = 1;
    /// Room for a body's compound children while the sync works them out.
    std::vector<btTransform> scratchLocal;
    std::vector<btCollisionShape*> scratchShapes;

    ~Impl();
};

}  // namespace ash
