/*
 * Mirrors the scene's colliders and rigidbodies into a Bullet world, steps it and answers ray
 * casts from it. Registering only creates records; a sync, run before each step and by a query
 * when the last one is stale, reads transforms and fields, builds shapes and places objects. Solid
 * colliders that move with a live body become children of its compound shape, while triggers and
 * static colliders get an object of their own. After a step, moved bodies are written back to
 * their transforms, and the touching pairs are compared with the last step's to send enter, stay
 * and exit events.
 */
#include "platform/physics/PhysicsWorld.h"

#include <BulletCollision/CollisionShapes/btTriangleIndexVertexArray.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <string>

#include "platform/log/DebugLog.h"
#include "platform/physics/BulletPrivate.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/GameObject.h"

namespace ash {

using namespace detail;

namespace {

// Points closer than this count as touching (Bullet keeps points a little beyond contact).
constexpr btScalar kTouchSlop = 0.01f;
// Lower limit for shape sizes, so a zero size or a zero scale still gives Bullet a shape with some
// extent.
constexpr float kMinDim = 1e-4f;

// The groups a group may pair with. The table is symmetric and must stay so, because Bullet's
// default pair filter needs both sides to accept: kStaticSolid lists kDynamic, and kDynamic lists
// kStaticSolid. Two static objects, two kinematic bodies, or a kinematic body and a static solid
// make no pair. Group 0, used for a body without colliders, gets mask 0 and pairs with nothing.
int MaskFor(int group) {
    switch (group) {
        case kStaticSolid: return kDynamic | kBodyTrigger;
        case kStaticTrigger: return kDynamic | kKinematic | kBodyTrigger;
        case kDynamic: return kStaticSolid | kStaticTrigger | kDynamic | kKinematic | kBodyTrigger;
        case kKinematic: return kDynamic | kStaticTrigger | kBodyTrigger;
        case kBodyTrigger: return kStaticSolid | kStaticTrigger | kDynamic | kKinematic | kBodyTrigger;
        default: return 0;
    }
}


bool Finite(const Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// Bullet turns the quaternion into a rotation matrix, so it is normalized first to keep scale out
// of the basis.
btTransform MakeTransform(const Vector3& p, const Quaternion& q) {
    return btTransform(ToBt(q.Normalized()), ToBt(p));
}

/// Offset of the shape's centre from its object's origin, in world axes.
Vector3 CenterOffset(const Collider& c, const Quaternion& rot, const Vector3& scale) {
    Vector3 center;
    switch (c.shape()) {
        case ColliderShape::Box: center = static_cast<const BoxCollider&>(c).center; break;
        case ColliderShape::Sphere: center = static_cast<const SphereCollider&>(c).center; break;
        case ColliderShape::Capsule: center = static_cast<const CapsuleCollider&>(c).center; break;
        // A mesh has no centre field; its vertices are already placed relative to the object's
        // origin.
        case ColliderShape::Mesh: return {};
    }
    return rot * Vector3::Scale(center, scale);
}

// Collects what a Bullet shape depends on into one comparable set, so a later sync can tell
// whether the shape is still good. `center` and `dims` are reused by kind: a box stores its size
// in `dims`, a sphere (radius, 0, 0), a capsule (radius, height, 0). Values are stored raw, before
// abs and clamping. A new shape field must be added here and also in SameParams and SameFieldBits,
// or edits to it go unnoticed.
ShapeParams ParamsOf(const Collider& c, const Vector3& scale, bool hull) {
    ShapeParams p;
    p.kind = c.shape();
    p.scale = scale;
    switch (c.shape()) {
        case ColliderShape::Box: {
            auto& b = static_cast<const BoxCollider&>(c);
            p.center = b.center;
            p.dims = b.size;
            break;
        }
        case ColliderShape::Sphere: {
            auto& s = static_cast<const SphereCollider&>(c);
            p.center = s.center;
            p.dims = {s.radius, 0, 0};
            break;
        }
        case ColliderShape::Capsule: {
            auto& k = static_cast<const CapsuleCollider&>(c);
            p.center = k.center;
            p.dims = {k.radius, k.height, 0};
            p.direction = k.direction;
            break;
        }
        case ColliderShape::Mesh: {
            auto& m = static_cast<const MeshCollider&>(c);
            // A mesh below a body is asked for as a hull even when its own flag is off, so joining
            // or leaving a body changes the set and forces a new shape.
            p.hull = hull || m.convex;
            p.meshVerts = m.vertices.size();
            p.meshTris = m.triangles.size();
            // a cheap fingerprint of the first and last vertex catches edits of the list
            if (!m.vertices.empty()) {
                p.center = m.vertices.front();
                p.dims = m.vertices.back();
            }
            break;
        }
    }
    return p;
}

/// Whether `ParamsOf(c, scale, hull)` would give `built`, a set ParamsOf made for this
/// collider earlier (without building a new set: this runs for every collider every step).
/// A collider's kind never changes, so the kind is taken from the built set.
bool SameParams(const ShapeParams& built, const Collider& c, const Vector3& scale, bool hull) {
    // Scale is baked into the shapes, so a change of scale alone needs a new one.
    if (!(built.scale == scale)) return false;
    switch (built.kind) {
        case ColliderShape::Box: {
            auto& b = static_cast<const BoxCollider&>(c);
            return built.center == b.center && built.dims == b.size;
        }
        case ColliderShape::Sphere: {
            auto& k = static_cast<const SphereCollider&>(c);
            return built.center == k.center && built.dims.x == k.radius;
        }
        case ColliderShape::Capsule: {
            auto& k = static_cast<const CapsuleCollider&>(c);
            return built.center == k.center && built.dims.x == k.radius && built.dims.y == k.height &&
                   built.direction == k.direction;
        }
        // A mesh takes the full comparison below, since its set also holds the hull choice and the
        // list sizes.
        case ColliderShape::Mesh: break;
    }
    return ParamsOf(c, scale, hull) == built;
}

/// The bits in which two floats differ (0: the same bits).
uint32_t BitDiff(float a, float b) { return std::bit_cast<uint32_t>(a) ^ std::bit_cast<uint32_t>(b); }
// Any differing bit on any axis survives the OR, so zero means that all three floats are
// identical. This is stricter than ==: 0.0 and -0.0 differ here, which at worst costs one full
// visit of the collider.
uint32_t BitDiff(const Vector3& a, const Vector3& b) {
    return BitDiff(a.x, b.x) | BitDiff(a.y, b.y) | BitDiff(a.z, b.z);
}

/// Whether a box, sphere or capsule collider's shape fields have the bits of those `f` was
/// made from (by ParamsOf): then ParamsOf would give `f` again, scale aside.
bool SameFieldBits(const Collider& c, const ShapeParams& f) {
    switch (f.kind) {
        case ColliderShape::Box: {
            auto& b = static_cast<const BoxCollider&>(c);
            return (BitDiff(b.center, f.center) | BitDiff(b.size, f.dims)) == 0;
        }
        case ColliderShape::Sphere: {
            auto& k = static_cast<const SphereCollider&>(c);
            return (BitDiff(k.center, f.center) | BitDiff(k.radius, f.dims.x)) == 0;
        }
        case ColliderShape::Capsule: {
            auto& k = static_cast<const CapsuleCollider&>(c);
            return (BitDiff(k.center, f.center) | BitDiff(k.radius, f.dims.x) | BitDiff(k.height, f.dims.y) |
                    static_cast<uint32_t>(k.direction ^ f.direction)) == 0;
        }
        // A mesh can't be proven unchanged from these few fields, so it gives false and takes the
        // full visit at each sync.
        case ColliderShape::Mesh: break;
    }
    return false;
}

/// World radius and full height of a capsule under `scale`.
void CapsuleDims(const CapsuleCollider& k, const Vector3& scale, float& r, float& h, int& axis) {
    // A direction outside 0 to 2 falls back to the y axis.
    axis = k.direction < 0 || k.direction > 2 ? 1 : k.direction;
    Vector3 s = Abs(scale);
    float along = axis == 0 ? s.x : (axis == 1 ? s.y : s.z);
    // The caps must stay round, so the radius takes the larger of the two scales across the axis,
    // and the height takes the scale along it. Radius 0.5 and height 2 on y under scale (2, 3, 1)
    // give r = 0.5 * 2 = 1 and h = 2 * 3 = 6.
    float radial = axis == 0 ? std::max(s.y, s.z) : (axis == 1 ? std::max(s.x, s.z) : std::max(s.x, s.y));
    r = std::max(std::fabs(k.radius) * radial, kMinDim);
    // Two radii is the least height. Under scale (4, 1, 1) the same capsule has r = 2 and a scaled
    // height of 2, so h becomes 4 and the shape is a sphere.
    h = std::max(std::fabs(k.height) * along, 2 * r);
}

}  // namespace

// Takes the objects out of the Bullet world before their records are freed, because the world
// holds plain pointers to them. Pairs go first, as they point at collider records.
PhysicsWorld::Impl::~Impl() {
    touching.clear();
    for (auto& c : colliders)
        if (c->inWorld) world.removeCollisionObject(c->object.get());
    for (auto& b : bodies) {
        if (b->inWorld) world.removeRigidBody(b->body.get());
        // The state is shared with the Rigidbody, which may outlive this world, so its pointer to
        // the Bullet body is cut here.
        if (b->state) b->state->body = nullptr;
    }
    bodies.clear();
    colliders.clear();
}

// Bullet starts with its own gravity, so the stored value is handed over at once.
PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>()) {
    impl_->world.setGravity(ToBt(gravity_));
}

// Defined here, where Impl is a complete type, as its unique_ptr needs for the delete.
PhysicsWorld::~PhysicsWorld() = default;

// The next sync compares the new value with the one last applied to each live body and updates the
// bodies that use gravity.
void PhysicsWorld::SetGravity(const Vector3& g) {
    gravity_ = g;
    impl_->world.setGravity(ToBt(g));
}

// Only makes a record; the shape and the Bullet object come with the next sync. The instance id is
// copied because it orders contact pairs and breaks ties between ray hits.
void PhysicsWorld::Register(Collider* c) {
    if (!c) return;  // each component joins once, from OnAttached
    auto r = std::make_unique<ColliderRec>();
    r->ref = Ref<Collider>(c);
    r->id = c->GetInstanceID();
    impl_->colliders.push_back(std::move(r));
    syncedFrame_ = -1;  // a new collider is seen by the next query
}

void PhysicsWorld::Register(Rigidbody* rb) {
    if (!rb) return;
    auto r = std::make_unique<BodyRec>();
    r->ref = Ref<Rigidbody>(rb);
    r->id = rb->GetInstanceID();
    // A state that already exists is kept, so requests made on the rigidbody before it joined are
    // still there for the first sync. The record and the component then share it.
    if (!rb->state_) rb->state_ = std::make_shared<BodyState>();
    r->state = rb->state_;
    impl_->bodies.push_back(std::move(r));
    // Makes each collider's remembered body out of date: the new body may sit closer above a
    // collider than the one it found before.
    ++impl_->bodiesVersion;
    syncedFrame_ = -1;
}

// Counts by the flag the last sync left, so later changes in the scene don't show until the next
// one.
size_t PhysicsWorld::liveColliderCount() const {
    size_t n = 0;
    for (const auto& c : impl_->colliders) n += c->live ? 1 : 0;
    return n;
}

size_t PhysicsWorld::bodyCount() const { return impl_->bodies.size(); }

// ---------------------------------------------------------------- sync

namespace {

// One pass that brings the Bullet world in line with the scene. It lives for one call: replaced
// shapes and the component lookup are kept in it and freed with it. Run does the whole pass, while
// the Forget methods are also used alone when a component is destroyed.
struct Syncer {
    explicit Syncer(PhysicsWorld::Impl& i) : im(i), world(i.world) {}
    PhysicsWorld::Impl& im;
    AabbCachingWorld& world;

    void RemoveStandalone(ColliderRec& c) {
        if (c.inWorld) {
            world.removeCollisionObject(c.object.get());
            c.inWorld = false;
        }
    }

    // Erases the pairs of a record without an exit event. If the same two colliders touch in a
    // later step, the pair counts as new and sends an enter.
    void DropPairsOf(const void* rec) {
        for (auto it = im.touching.begin(); it != im.touching.end();) {
            if (it->second.a == rec || it->second.b == rec) it = im.touching.erase(it);
            else ++it;
        }
    }

    // The Bullet body stays in its record and can be added again later. The shared state loses its
    // pointer, so the component can't reach a body that is out of the world.
    void RemoveBody(BodyRec& b) {
        if (b.inWorld) {
            world.removeRigidBody(b.body.get());
            b.inWorld = false;
        }
        if (b.state) b.state->body = nullptr;
    }

    /// Builds (or keeps) the Bullet shape of a collider; false when it has none. `kept`
    /// says whether the shape it had was kept.
    bool EnsureShape(ColliderRec& r, const Collider& c, bool hull, bool& kept) {
        // `hasShape` means that a build was done, not that it gave a shape. A mesh without usable
        // triangles is thus remembered with a null shape and isn't built again at each sync.
        kept = r.hasShape && SameParams(r.built, c, r.worldScale, hull);
        if (kept) return r.shape != nullptr;
        return BuildShape(r, c, hull);
    }

    /// A new Bullet shape for the collider's fields now; false when it has none.
    [[gnu::noinline]] bool BuildShape(ColliderRec& r, const Collider& c, bool hull) {
        ShapeParams p = ParamsOf(c, r.worldScale, hull);
        // the old shape may still be in use by a standalone object or a compound
        RemoveStandalone(r);
        // Recorded before the outcome is known, so a failed build counts as done for these
        // parameters. The build counter tells PlaceStandalone that the shape, and perhaps its
        // centre, has changed.
        r.hasShape = true;
        r.built = p;
        ++r.shapeBuilds;
        // a compound may still point at the old shape until its body is rebuilt below
        if (r.shape) graveyard.push_back(std::move(r.shape));
        if (r.meshData) meshGraveyard.push_back(std::move(r.meshData));
        // Moving a vector keeps its heap buffer at the same address, so the pointers held by the
        // old triangle shape stay good until the graveyard is freed.
        if (!r.meshVertices.empty()) vertexGraveyard.push_back(std::move(r.meshVertices));
        if (!r.meshIndices.empty()) indexGraveyard.push_back(std::move(r.meshIndices));
        r.meshVertices = {};
        r.meshIndices = {};
        const Vector3 s = r.worldScale;
        switch (c.shape()) {
            case ColliderShape::Box: {
                Vector3 half = Abs(Vector3::Scale(static_cast<const BoxCollider&>(c).size, s)) * 0.5f;
                // A half size of zero would make a flat or empty box, so each axis is raised to
                // the minimum.
                half = Vector3::Max(half, {kMinDim, kMinDim, kMinDim});
                auto box = std::make_unique<btBoxShape>(ToBt(half));
                float minHalf = std::min({half.x, half.y, half.z});
                // Bullet's box counts the collision margin inside its size, so a thin box needs a
                // smaller one. A smallest half size of 0.5 keeps 0.04, while 0.01 gets 0.005.
                box->setMargin(std::min(0.04f, minHalf * 0.5f));
                r.shape = std::move(box);
                break;
            }
            case ColliderShape::Sphere: {
                // A sphere can't be stretched, so the largest scale axis counts, and abs lets a
                // mirrored scale or a negative radius work.
                float rad = std::max(std::fabs(static_cast<const SphereCollider&>(c).radius) * MaxAbs(s), kMinDim);
                r.shape = std::make_unique<btSphereShape>(rad);
                break;
            }
            case ColliderShape::Capsule: {
                float rad, h;
                int axis;
                CapsuleDims(static_cast<const CapsuleCollider&>(c), s, rad, h, axis);
                // Bullet takes the distance between the cap centres and not the full height:
                // height 2 with radius 0.5 passes 1. When the height was raised to two radii this
                // is 0.
                float core = std::max(h - 2 * rad, 0.0f);
                if (axis == 0) r.shape = std::make_unique<btCapsuleShapeX>(rad, core);
                else if (axis == 2) r.shape = std::make_unique<btCapsuleShapeZ>(rad, core);
                else r.shape = std::make_unique<btCapsuleShape>(rad, core);
                break;
            }
            case ColliderShape::Mesh: {
                auto& m = static_cast<const MeshCollider&>(c);
                r.meshVertices.clear();
                r.meshIndices.clear();
                for (const Vector3& v : m.vertices) {
                    // The scale is baked into the vertices, so the Bullet shape needs no scaling
                    // of its own.
                    Vector3 w = Vector3::Scale(v, s);
                    r.meshVertices.insert(r.meshVertices.end(), {w.x, w.y, w.z});
                }
                const int nv = static_cast<int>(m.vertices.size());
                bool bad = m.triangles.size() % 3 != 0;
                // An incomplete last triangle is left out: with 7 indices the loop takes those at
                // 0 and 3 and stops, and the size check above marks the mesh as bad.
                for (size_t i = 0; i + 2 < m.triangles.size(); i += 3) {
                    int a = m.triangles[i], b = m.triangles[i + 1], d = m.triangles[i + 2];
                    // Bullet reads vertices by these indices without knowing the list, so an index
                    // outside it must not get through.
                    if (a < 0 || b < 0 || d < 0 || a >= nv || b >= nv || d >= nv) {
                        bad = true;
                        continue;
                    }
                    r.meshIndices.insert(r.meshIndices.end(), {a, b, d});
                }
                // Logged once per record, since a moving scale or an edited mesh may build many
                // times.
                if (bad && !r.badMeshLogged) {
                    r.badMeshLogged = true;
                    Debug::LogWarning("MeshCollider on \"" + c.gameObject()->Path() +
                                      "\": triangle indices out of range or not a multiple of 3; those are skipped");
                }
                // The hull takes every vertex, even those that no valid triangle uses. With no
                // vertices the shape stays null and the caller treats the collider as not live.
                if (p.hull) {
                    if (m.vertices.empty()) break;
                    auto hullShape = std::make_unique<btConvexHullShape>();
                    for (size_t i = 0; i < r.meshVertices.size(); i += 3)
                        hullShape->addPoint(btVector3(r.meshVertices[i], r.meshVertices[i + 1], r.meshVertices[i + 2]), false);
                    // The points were added without updating the box, so it is computed once here
                    // for all of them.
                    hullShape->recalcLocalAabb();
                    r.shape = std::move(hullShape);
                } else {
                    // A triangle mesh without triangles gets no shape, so the collider leaves the
                    // world instead of entering it empty.
                    if (r.meshIndices.empty()) break;
                    // Bullet keeps pointers into these two vectors and copies nothing, so they
                    // must not grow or shrink while the shape is in use. A change of the mesh
                    // therefore goes through a new build.
                    r.meshData = std::make_unique<btTriangleIndexVertexArray>(
                        static_cast<int>(r.meshIndices.size() / 3), r.meshIndices.data(), static_cast<int>(3 * sizeof(int)),
                        static_cast<int>(r.meshVertices.size() / 3), r.meshVertices.data(),
                        static_cast<int>(3 * sizeof(btScalar)));
                    r.shape = std::make_unique<btBvhTriangleMeshShape>(r.meshData.get(), true);
                }
                break;
            }
        }
        if (r.shape) {
            r.shape->setUserPointer(&r);
            world.MarkShape(*r.shape);
        }
        return r.shape != nullptr;
    }

    // Puts a collider that isn't part of a compound into the world as its own object: static
    // solids, static triggers and triggers on bodies. The object is made once and reused. A change
    // of shape or group takes it out first, and the last step adds it again, so everything must be
    // set before that point.
    void PlaceStandalone(ColliderRec& r, const Collider& c, int group) {
        if (!r.object) {
            r.object = std::make_unique<btCollisionObject>();
            r.tag.collider = &r;
            // The tag leads from a Bullet object back to its record; Resolve depends on it for
            // contacts and ray hits.
            r.object->setUserPointer(&r.tag);
            r.object->setFriction(0.6f);
        }
        // Taken out before the shape is swapped, so the pairs and contacts found for the old shape
        // go with it.
        if (r.object->getCollisionShape() != r.shape.get()) {
            RemoveStandalone(r);
            r.object->setCollisionShape(r.shape.get());
        }
        // Bullet reads group and mask only when an object is added, so a new group means removing
        // and adding again.
        if (r.group != group && r.inWorld) RemoveStandalone(r);
        r.group = group;
        // The three kind flags are cleared before the right ones are set, so an object that turns
        // from trigger to solid doesn't keep the old ones. CF_NO_CONTACT_RESPONSE makes Bullet
        // find the contacts but push nothing.
        int flags = r.object->getCollisionFlags() &
                    ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT |
                      btCollisionObject::CF_NO_CONTACT_RESPONSE);
        if (group == kStaticSolid) flags |= btCollisionObject::CF_STATIC_OBJECT;
        else if (group == kStaticTrigger) flags |= btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_NO_CONTACT_RESPONSE;
        else flags |= btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_NO_CONTACT_RESPONSE;
        r.object->setCollisionFlags(flags);
        // Bullet skips a pair when both its objects are inactive. A trigger on a body is kept
        // awake so that overlaps with sleeping bodies are still found.
        if (group == kBodyTrigger) r.object->forceActivationState(DISABLE_DEACTIVATION);

        // the pose comes from the transform's pose and the shape's centre: when neither changed
        // since the last placing (and that one settled), the object stays where it is
        const bool samePose = r.inWorld && r.placedSteady && r.placedStamp == r.poseStamp &&
                              r.placedShape == r.shapeBuilds;
        bool moved = false;
        if (!samePose) {
            // Bullet's pose is that of the shape's centre, not of the object's origin, so the
            // scaled and rotated centre is added.
            Vector3 pos = r.worldPos + CenterOffset(c, r.worldRot, r.worldScale);
            moved = !r.inWorld || !(pos == r.objPos) || !(r.worldRot == r.objRot);
            if (moved) {
                btTransform t = MakeTransform(pos, r.worldRot);
                r.object->setWorldTransform(t);
                // The interpolation pose is set along with the real one, so Bullet holds no trace
                // of the previous place.
                r.object->setInterpolationWorldTransform(t);
                r.objPos = pos;
                r.objRot = r.worldRot;
            }
            r.placedStamp = r.poseStamp;
            r.placedShape = r.shapeBuilds;
            // Only a pose that compares equal to the stored one lets the next sync skip the
            // placing.
            r.placedSteady = pos == r.objPos && r.worldRot == r.objRot;
        }
        if (!r.inWorld) {
            world.addCollisionObject(r.object.get(), group, MaskFor(group));
            r.inWorld = true;
        } else if (moved) {
            // An object being added gets its broad box then. One already in the world needs it
            // refreshed, or rays and pairs would look for it in the old place.
            world.UpdateSingleAabbKept(r.object.get());
        }
    }

    // Brings one live body up to date in a fixed order: child poses, Bullet body, compound, mass
    // and kind, constraints, pose, membership in the world, gravity, then queued requests. Inertia
    // needs the new compound, gravity must follow the adding because adding overwrites it, and
    // requests come last so that nothing above resets them. `kids` are the solid colliders
    // gathered for this body in the same sync.
    void SyncBody(BodyRec& b, std::vector<ColliderRec*>& kids) {
        Rigidbody* rb = b.ref.get();
        Transform* t = rb->transform();
        const Vector3 pos = t->position();
        const Quaternion rot = t->rotation();
        const btTransform bodyT = MakeTransform(pos, rot);
        const btTransform inv = bodyT.inverse();

        // compound children relative to the body's origin (lists kept from sync to sync)
        std::vector<btTransform>& local = im.scratchLocal;
        std::vector<btCollisionShape*>& shapes = im.scratchShapes;
        local.clear();
        shapes.clear();
        for (ColliderRec* c : kids) {
            Collider* col = c->ref.get();
            Vector3 cpos = c->worldPos + CenterOffset(*col, c->worldRot, c->worldScale);
            btTransform lt;
            // `built.center` can be used for the other kinds, but for a mesh it holds the first
            // vertex as a fingerprint and not an offset, so a mesh gets zero.
            if (col->gameObject() == rb->gameObject()) {
                // same object: the offset is exact, no rounding through the inverse
                Vector3 off = Vector3::Scale(
                    c->built.kind == ColliderShape::Mesh ? Vector3() : c->built.center, c->worldScale);
                lt = btTransform(btQuaternion::getIdentity(), ToBt(off));
            } else {
                // Turns the world pose of the shape's centre into the body's own space, as the
                // compound stores its children.
                lt = inv * MakeTransform(cpos, c->worldRot);
            }
            local.push_back(lt);
            shapes.push_back(c->shape.get());
        }
        // Comparing shape pointers catches a rebuilt shape: the old one is still held in the
        // graveyard during this sync, so the new one can't have taken its address.
        bool same = kids == b.children && shapes == b.childShapes && b.compound;
        if (same) {
            for (size_t i = 0; i < local.size() && same; ++i) {
                const btTransform& a = local[i];
                const btTransform& o = b.childLocal[i];
                // Going through the inverse rounds differently as the body moves, so an exact test
                // could rebuild the compound at each step. An offset below about 1e-5 units is let
                // pass (its square is 1e-10). The absolute value of the dot is used because q and
                // -q are the same rotation.
                if ((a.getOrigin() - o.getOrigin()).length2() > 1e-10f ||
                    std::fabs(std::fabs(a.getRotation().dot(o.getRotation())) - 1.0f) > 1e-6f)
                    same = false;
            }
        }
        const bool kinematic = rb->isKinematic;
        // Bullet treats mass 0 as immovable, so a dynamic body gets at least a tiny mass.
        float mass = std::max(rb->mass, 1e-4f);
        bool rebuilt = false;

        // Made once and kept for the life of the record. The remembered pose is set to the one
        // just given, so the check further down doesn't take it for a move by game code.
        if (!b.body) {
            b.placeholder = std::make_unique<btSphereShape>(0.01f);
            btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, b.placeholder.get());
            info.m_friction = 0.6f;
            b.body = std::make_unique<btRigidBody>(info);
            b.tag.body = &b;
            b.body->setUserPointer(&b.tag);
            b.body->setWorldTransform(bodyT);
            b.body->setInterpolationWorldTransform(bodyT);
            b.lastPos = pos;
            b.lastRot = rot;
            b.posed = true;
        }
        // Bullet's contacts hold child numbers of the old compound, so the body leaves the world
        // before the children change and is added again below.
        if (!same) {
            if (b.inWorld) {
                world.removeRigidBody(b.body.get());
                b.inWorld = false;
            }
            auto compound = std::make_unique<btCompoundShape>(true, static_cast<int>(kids.size()));
            // Child i of the compound must be entry i of `children`: Resolve uses Bullet's child
            // number as an index into that list.
            for (size_t i = 0; i < kids.size(); ++i) compound->addChildShape(local[i], shapes[i]);
            b.body->setCollisionShape(kids.empty() ? static_cast<btCollisionShape*>(b.placeholder.get()) : compound.get());
            // The old compound is freed by this assignment, so it must come after the body has
            // been given its new shape.
            b.compound = std::move(compound);
            b.children = kids;
            b.childLocal = local;
            b.childShapes = shapes;
            rebuilt = true;
        }
        // mass, kinematic flag, gravity, constraints
        if (rebuilt || mass != b.appliedMass || kinematic != b.appliedKinematic) {
            // The collision group differs between kinematic and dynamic bodies and is fixed when
            // adding, so the body has to leave first.
            if (b.inWorld && kinematic != b.appliedKinematic) {
                world.removeRigidBody(b.body.get());
                b.inWorld = false;
            }
            int flags = b.body->getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT;
            if (kinematic) {
                b.body->setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
                // Mass 0 keeps contacts and forces from moving the body, and the cleared
                // velocities stop what it had from its dynamic time. It then follows its transform
                // alone.
                b.body->setMassProps(0, btVector3(0, 0, 0));
                b.body->setLinearVelocity(btVector3(0, 0, 0));
                b.body->setAngularVelocity(btVector3(0, 0, 0));
                b.body->forceActivationState(DISABLE_DEACTIVATION);
            } else {
                b.body->setCollisionFlags(flags);
                btVector3 inertia(0, 0, 0);
                // Computed from the shape the body has now, so this must stay after the swap of
                // the compound.
                b.body->getCollisionShape()->calculateLocalInertia(mass, inertia);
                b.body->setMassProps(mass, inertia);
                b.body->updateInertiaTensor();
                // An ordinary state change doesn't lift DISABLE_DEACTIVATION, so a body that was
                // kinematic has to be forced back before it can fall asleep again. A negative
                // `appliedMass` can't come from here, since the mass is at least 1e-4; it marks a
                // body that was never set up.
                if (b.appliedKinematic || b.appliedMass < 0) b.body->forceActivationState(ACTIVE_TAG);
                b.body->activate(true);
            }
            b.appliedMass = mass;
            b.appliedKinematic = kinematic;
            b.state->kinematic = kinematic;
            // Sets the remembered constraints to a value that makes the block below apply the
            // factors again after the mass change.
            b.appliedConstraints = -1;
        }
        if (rb->constraints != b.appliedConstraints) {
            int k = rb->constraints;
            // A factor of 0 blocks an axis and 1 leaves it free: with only FreezePositionX set,
            // the linear factor is (0, 1, 1).
            b.body->setLinearFactor(btVector3((k & FreezePositionX) ? 0 : 1, (k & FreezePositionY) ? 0 : 1,
                                              (k & FreezePositionZ) ? 0 : 1));
            b.body->setAngularFactor(btVector3((k & FreezeRotationX) ? 0 : 1, (k & FreezeRotationY) ? 0 : 1,
                                               (k & FreezeRotationZ) ? 0 : 1));
            b.appliedConstraints = k;
        }
        // the pose: a body moved by game code since the last step is teleported there
        if (kinematic || !(pos == b.lastPos) || !(rot == b.lastRot)) {
            // `lastPos` and `lastRot` hold what the last step wrote to the transform, so a
            // difference means that something else moved it. A dynamic body that stood still keeps
            // Bullet's own pose even after a rebuild, while a kinematic one is set again.
            if (!(pos == b.lastPos) || !(rot == b.lastRot) || rebuilt) {
                b.body->setWorldTransform(bodyT);
                b.body->setInterpolationWorldTransform(bodyT);
                // A sleeping body wouldn't react to its new surroundings, such as missing ground,
                // so a teleport wakes it.
                if (!kinematic) b.body->activate(true);
                b.lastPos = pos;
                b.lastRot = rot;
            }
        }
        // A body without colliders still moves under gravity and forces, but group 0 keeps it out
        // of pairs and ray casts.
        const int group = kids.empty() ? 0 : (kinematic ? kKinematic : kDynamic);
        if (b.inWorld && group != b.group) {
            world.removeRigidBody(b.body.get());
            b.inWorld = false;
        }
        if (!b.inWorld) {
            world.addRigidBody(b.body.get(), group, MaskFor(group));
            b.group = group;
            b.inWorld = true;
            b.appliedGravity = !rb->useGravity;  // addRigidBody sets world gravity; re-apply below
        }
        // Applied when the switch changed, or when the body uses gravity and the world's value is
        // no longer the one it was given.
        if (rb->useGravity != b.appliedGravity || (rb->useGravity && !(b.appliedGravityVector == gravity))) {
            int flags = b.body->getFlags();
            if (rb->useGravity) {
                b.body->setFlags(flags & ~BT_DISABLE_WORLD_GRAVITY);
                b.body->setGravity(ToBt(gravity));
            } else {
                // The flag keeps Bullet from putting world gravity back on this body when the
                // world's value is set or the body is added.
                b.body->setFlags(flags | BT_DISABLE_WORLD_GRAVITY);
                b.body->setGravity(btVector3(0, 0, 0));
            }
            b.appliedGravity = rb->useGravity;
            b.appliedGravityVector = gravity;
        }
        if (rebuilt) world.updateSingleAabb(b.body.get());
        b.state->body = b.body.get();

        // what game code asked before the body existed (or since the last step)
        BodyState& s = *b.state;
        // Velocities go first because they overwrite; impulses and forces then add to them.
        // Setting velocity (1, 0, 0) and adding an impulse in the same gap keeps both.
        if (s.hasPendingVelocity) b.body->setLinearVelocity(ToBt(s.pendingVelocity));
        if (s.hasPendingAngular) b.body->setAngularVelocity(ToBt(s.pendingAngular));
        if (!kinematic) {
            if (s.pendingForce.sqrMagnitude() > 0) b.body->applyCentralForce(ToBt(s.pendingForce));
            if (s.pendingImpulse.sqrMagnitude() > 0) b.body->applyCentralImpulse(ToBt(s.pendingImpulse));
            if (s.pendingTorque.sqrMagnitude() > 0) b.body->applyTorque(ToBt(s.pendingTorque));
            if (s.pendingTorqueImpulse.sqrMagnitude() > 0) b.body->applyTorqueImpulse(ToBt(s.pendingTorqueImpulse));
            // Bullet doesn't move a sleeping body, so a request that should move it has to wake
            // it.
            if (s.hasPendingVelocity || s.hasPendingAngular || s.pendingForce.sqrMagnitude() > 0 ||
                s.pendingImpulse.sqrMagnitude() > 0)
                b.body->activate(true);
        }
        // Comes after the other requests, so a request to sleep wins over velocities and forces
        // queued in the same gap.
        if (s.sleepRequested && !kinematic) {
            b.body->setLinearVelocity(btVector3(0, 0, 0));
            b.body->setAngularVelocity(btVector3(0, 0, 0));
            b.body->setActivationState(ISLAND_SLEEPING);
        }
        // Cleared also for a kinematic body, which ignores the forces, so they don't hit it later
        // when it turns dynamic.
        s.hasPendingVelocity = s.hasPendingAngular = s.sleepRequested = false;
        s.pendingForce = s.pendingImpulse = s.pendingTorque = s.pendingTorqueImpulse = Vector3();
    }

    Vector3 gravity;
    // Shapes replaced during this sync. They are held until the syncer ends, because a body's
    // compound may point at them until SyncBody has given it a new one.
    std::vector<std::unique_ptr<btCollisionShape>> graveyard;
    std::vector<std::unique_ptr<btTriangleIndexVertexArray>> meshGraveyard;
    // The buffers that replaced triangle shapes read through plain pointers, held as long as those
    // shapes.
    std::vector<std::vector<btScalar>> vertexGraveyard;
    std::vector<std::vector<int>> indexGraveyard;

    // The order matters. Records of lost components go first, so the later steps can use each
    // reference without a check. Bodies get their `live` flag before colliders ask for it, and all
    // colliders are visited before bodies, because a compound needs its full list of children with
    // finished shapes.
    void Run() {
        // 1. records whose component is gone
        for (size_t i = 0; i < im.colliders.size();) {
            // Forgetting erases the record at i and moves the next one there, so i advances only
            // when nothing was erased.
            if (!im.colliders[i]->ref) ForgetCollider(i);
            else ++i;
        }
        for (size_t i = 0; i < im.bodies.size();) {
            if (!im.bodies[i]->ref) ForgetBody(i);
            else ++i;
        }
        // 2. which bodies take part
        for (auto& b : im.bodies) {
            Rigidbody* rb = b->ref.get();
            GameObject* go = rb->gameObject();
            b->live = go && !go->isTemplate() && go->activeInHierarchy();
            // Filled again by step 3 in each sync, so a collider that left the body drops out by
            // itself.
            b->pendingChildren.clear();
        }
        // 3. colliders: standalone objects now, compound children collected per body
        for (auto& cp : im.colliders) {
            ColliderRec& c = *cp;
            if (c.settled) {
                if (StillSettled(c)) continue;
                c.settled = false;
            }
            Collider* col = c.ref.get();
            bool wasLive = c.live;
            c.live = col->IsLive();
            if (!c.live) {
                RemoveStandalone(c);
                // Pairs are dropped when the collider goes from live to not live, so switching it
                // off sends no exit event.
                if (wasLive) DropPairsOf(&c);
                c.body = nullptr;
                continue;
            }
            GameObject* go = col->gameObject();
            Transform* t = go->transform();
            c.layer = go->layer();
            c.trigger = col->isTrigger;
            // the world pose is read again only when the object or a parent has moved
            const uint64_t stamp = t->chainStamp();
            const bool stoodStill = stamp == c.poseStamp;
            if (!stoodStill) {
                c.worldPos = t->position();
                c.worldRot = t->rotation();
                c.worldScale = t->lossyScale();
                c.poseStamp = stamp;
                c.poseFinite = Finite(c.worldPos) && Finite(c.worldScale);
            }
            // A NaN or infinite pose would give Bullet a useless box and could upset its search
            // tree, so the collider sits out until its pose is finite again.
            if (!c.poseFinite) {
                RemoveStandalone(c);
                c.live = false;
                continue;
            }
            BodyRec* body = FoundBody(c, *col, c.poseStamp);
            if (body && !body->live) body = nullptr;
            c.body = body;
            // Contact response is a flag of a whole Bullet object. A trigger inside the compound
            // would make the solid parts stop pushing too, so triggers keep their own object even
            // on a body.
            const bool child = body && !c.trigger;
            bool keptShape = false;
            if (!EnsureShape(c, *col, child, keptShape)) {
                RemoveStandalone(c);
                c.live = false;
                continue;
            }
            if (child) {
                RemoveStandalone(c);
                body->pendingChildren.push_back(&c);
            } else {
                // A solid here has no live body and is static. A trigger depends on its body: with
                // one it is kBodyTrigger and also sees static solids, without one it is
                // kStaticTrigger and doesn't.
                PlaceStandalone(c, *col, c.trigger ? (body ? kBodyTrigger : kStaticTrigger) : kStaticSolid);
                // static (no rigidbody above it at all), its shape kept from the fields it has
                // now and its object placed from the pose it has now: a visit under the same
                // inputs does nothing. Only one that stood still since the last visit settles:
                // one that moves each step would only fail the check each time.
                if (stoodStill && !c.foundBody && keptShape && c.built.kind != ColliderShape::Mesh && c.inWorld &&
                    c.placedSteady && c.placedStamp == c.poseStamp && c.placedShape == c.shapeBuilds) {
                    c.settled = true;
                    c.col = col;
                    c.go = col->gameObject();
                    c.tr = c.go->transform();
                }
            }
        }
        // 4. bodies
        for (auto& bp : im.bodies) {
            BodyRec& b = *bp;
            if (!b.live) {
                if (b.inWorld) {
                    // The body is removed before its pairs are dropped, and no exit is sent for
                    // them. Its Bullet body is kept for when the object becomes active again.
                    RemoveBody(b);
                    DropPairsOfBody(b);
                }
                // forget the compound: its child shapes may be rebuilt while the body sleeps out
                if (b.body) b.body->setCollisionShape(b.placeholder.get());
                b.compound.reset();
                b.children.clear();
                b.childShapes.clear();
                b.childLocal.clear();
                continue;
            }
            SyncBody(b, b.pendingChildren);
        }
    }

    /// Whether a visit of a settled collider would find what the visit that settled it found,
    /// bit for bit: still live, the same layer, trigger flag, chain stamp (so the same pose
    /// and world scale), shape field bits (so the same shape) and no rigidbody above it (the
    /// same set of bodies and the same chain). Such a visit reads the same, keeps the shape,
    /// gives the object the same flags and leaves it where it is: no call into the library
    /// changes anything, so passing it by leaves every state as the visit would. Records of
    /// destroyed components are gone by now (step 1), so the pointers are good.
    bool StillSettled(const ColliderRec& c) const {
        const Collider& col = *c.col;
        const GameObject& go = *c.go;
        return c.tr->chainStamp() == c.poseStamp && col.enabled && go.activeInHierarchy() && !go.isTemplate() &&
               go.layer() == c.layer && col.isTrigger == c.trigger && c.foundVersion == im.bodiesVersion &&
               c.inWorld && SameFieldBits(col, c.built);
    }

    std::map<const Rigidbody*, BodyRec*> byComponent;  ///< filled on the first search of a sync

    /// The record of the rigidbody a live collider moves with. The search result is kept
    /// until a rigidbody joins or leaves the world or the collider's parent chain changes
    /// (a live collider's parents are all active, so activity never changes the answer).
    /// `chainStamp` is the transform's chain stamp now: a new parent anywhere along the chain
    /// touches the reparented transform, so an unchanged chain stamp means an unchanged chain.
    BodyRec* FoundBody(ColliderRec& c, const Collider& col, uint64_t chainStamp) {
        // The usual way out: the same set of bodies and an untouched parent chain give the same
        // answer.
        if (c.foundVersion == im.bodiesVersion && c.foundStamp == chainStamp) return c.foundBody;
        const Transform* t = col.transform();
        c.foundStamp = chainStamp;
        // A moved object has a new stamp but often the same parents. Comparing the stored chain is
        // enough then, and the search through components is saved.
        if (c.foundVersion == im.bodiesVersion) {
            // the same chain: the transform and all its parents are the ones kept, in order
            const Transform* const* chain = c.bodyChain.data();
            const size_t size = c.bodyChain.size();
            const Transform* p = t;
            size_t n = 0;
            while (p && n < size && chain[n] == p) {
                p = p->parent();
                ++n;
            }
            // Both have to end together: a chain that grew leaves p set, and one that got shorter
            // leaves n below size.
            if (!p && n == size) return c.foundBody;
        }
        c.bodyChain.clear();
        for (const Transform* p = t; p; p = p->parent()) c.bodyChain.push_back(p);
        // Stored before the search, so finding no body is remembered as well.
        c.foundVersion = im.bodiesVersion;
        c.foundBody = nullptr;
        if (Rigidbody* rb = col.attachedRigidbody()) {
            // Built once per sync at most, and only if some collider has to search. ForgetBody
            // clears it, because its entries point at records.
            if (byComponent.empty())
                for (auto& b : im.bodies) byComponent[b->ref.get()] = b.get();
            auto it = byComponent.find(rb);
            if (it != byComponent.end()) c.foundBody = it->second;
        }
        return c.foundBody;
    }

    /// Takes a collider out of the world and out of any compound, and drops its record.
    void ForgetCollider(size_t i) {
        ColliderRec& c = *im.colliders[i];
        RemoveStandalone(c);
        DropPairsOf(&c);
        // Looks at the children from the last sync. A body that had this collider loses its whole
        // compound, and the next sync builds it again from those that are left.
        for (auto& b : im.bodies) {
            auto it = std::find(b->children.begin(), b->children.end(), &c);
            if (it == b->children.end()) continue;
            // the compound still points at the shape: take the body out until it is rebuilt
            if (b->inWorld) {
                world.removeRigidBody(b->body.get());
                b->inWorld = false;
            }
            DropPairsOfBody(*b);
            if (b->body) b->body->setCollisionShape(b->placeholder.get());
            b->compound.reset();
            b->children.clear();
            b->childShapes.clear();
            b->childLocal.clear();
        }
        im.colliders.erase(im.colliders.begin() + static_cast<long>(i));
    }

    /// Takes a body out of the world and drops its record; its colliders become static
    /// until the next sync says otherwise.
    void ForgetBody(size_t i) {
        BodyRec& b = *im.bodies[i];
        RemoveBody(b);
        // Pairs are found through each collider's `body` pointer, so they must be dropped before
        // the loop below clears it.
        DropPairsOfBody(b);
        for (auto& c : im.colliders)
            if (c->body == &b) c->body = nullptr;
        // Colliders also remember the record in `foundBody`. The new version stops them from using
        // it once the record is freed.
        ++im.bodiesVersion;
        byComponent.clear();
        im.bodies.erase(im.bodies.begin() + static_cast<long>(i));
    }

    // Also drops pairs of this body's triggers, which have their own object but point at the same
    // body record.
    void DropPairsOfBody(BodyRec& b) {
        for (auto it = im.touching.begin(); it != im.touching.end();) {
            if (it->second.a->body == &b || it->second.b->body == &b) it = im.touching.erase(it);
            else ++it;
        }
    }
};

}  // namespace

// The syncer ends with this call, and the replaced shapes it holds are freed after every body has
// its new compound. The frame and step counts then mark the world as fresh.
void PhysicsWorld::SyncTransforms() {
    Syncer s(*impl_);
    s.gravity = gravity_;
    s.Run();
    if (Engine* e = engine()) {
        syncedFrame_ = e->frameCount();
        syncedStep_ = e->physicsStepCount();
    }
}

void PhysicsWorld::SyncIfStale() {
    Engine* e = engine();
    // Two queries in one frame with no step between them sync once, so a transform moved between
    // them isn't seen by the second unless SyncTransforms is called. Without an engine there is
    // nothing to compare, and each query syncs.
    if (!e || syncedFrame_ != e->frameCount() || syncedStep_ != e->physicsStepCount()) SyncTransforms();
}

// The record is looked up by the component's address, and the search stops after the erase because
// the list has moved.
void PhysicsWorld::OnComponentDestroyed(Component& comp) {
    // the component is freed right after this: nothing of the world may point at it then
    Syncer s(*impl_);
    if (auto* col = dynamic_cast<Collider*>(&comp)) {
        for (size_t i = 0; i < impl_->colliders.size(); ++i)
            if (impl_->colliders[i]->ref.get() == col) {
                s.ForgetCollider(i);
                break;
            }
    } else if (auto* rb = dynamic_cast<Rigidbody*>(&comp)) {
        for (size_t i = 0; i < impl_->bodies.size(); ++i)
            if (impl_->bodies[i]->ref.get() == rb) {
                s.ForgetBody(i);
                break;
            }
    }
}

void PhysicsWorld::OnObjectDestroyed(GameObject&) {}

// ---------------------------------------------------------------- step and contacts

namespace {

// Finds the collider behind a Bullet object. A standalone object names it in its tag, and the
// index is ignored there, since for a mesh it may be a triangle number. For a body the index
// selects the child of the compound.
ColliderRec* Resolve(const btCollisionObject* obj, int childIndex) {
    auto* tag = static_cast<ObjectTag*>(obj->getUserPointer());
    if (!tag) return nullptr;
    if (tag->collider) return tag->collider;
    if (tag->body) {
        const auto& kids = tag->body->children;
        if (childIndex >= 0 && childIndex < static_cast<int>(kids.size())) return kids[static_cast<size_t>(childIndex)];
        // With a single child the answer is clear even when Bullet gives no usable index.
        if (kids.size() == 1) return kids[0];
    }
    return nullptr;
}

// The velocity before the step, because the solver has already changed the current one by the time
// contacts are read. A collider without a body counts as standing still.
Vector3 VelocityOf(const ColliderRec* c) {
    return c->body ? c->body->preStepVelocity : Vector3();
}

bool Sleeping(const ColliderRec* c) {
    if (!c->body || !c->body->body) return true;  // static: never awake by itself
    // A kinematic body doesn't count as asleep, because its deactivation is switched off.
    return c->body->body->getActivationState() == ISLAND_SLEEPING;
}

/// The objects that hear about a collider's contacts: its own and its body's.
std::vector<Ref<GameObject>> Receivers(const ColliderRec* c) {
    std::vector<Ref<GameObject>> out;
    Collider* col = c->ref.get();
    if (!col) return out;
    // The objects are held as references and not plain pointers, since a handler may destroy one
    // before its turn comes.
    out.emplace_back(col->gameObject());
    if (c->body) {
        if (Rigidbody* rb = c->body->ref.get())
            if (rb->gameObject() != col->gameObject()) out.emplace_back(rb->gameObject());
    }
    return out;
}

enum class Phase { Enter, Stay, Exit };

// Calls f for each behaviour on the receiving objects. The list is copied into references first,
// because a handler may add, destroy or switch off components. Before each call the behaviour is
// looked up again and the object's activity is checked, so deactivating it stops the remaining
// calls.
template <class F>
void ForEachReceiver(const ColliderRec* self, F&& f) {
    for (const Ref<GameObject>& g : Receivers(self)) {
        GameObject* go = g.get();
        if (!go || !go->activeInHierarchy()) continue;
        std::vector<Ref<Behaviour>> bs;
        for (Behaviour* b : go->GetComponents<Behaviour>()) bs.emplace_back(b);
        for (const Ref<Behaviour>& b : bs)
            if (Behaviour* be = b.get())
                if (go->activeInHierarchy()) f(*be);
    }
}

// Sends one event to both sides. A trigger pair passes just the other collider, while a solid pair
// passes a Collision seen from the receiver. An exit carries the contacts and velocities of the
// last step in which the two touched.
void Deliver(const PairInfo& p, Phase phase) {
    Ref<Collider> ca(p.a->ref.get()), cb(p.b->ref.get());
    if (!ca || !cb) return;
    if (p.trigger) {
        auto send = [phase](Behaviour& b, Collider& other) {
            if (phase == Phase::Enter) b.OnTriggerEnter(other);
            else if (phase == Phase::Stay) b.OnTriggerStay(other);
            else b.OnTriggerExit(other);
        };
        ForEachReceiver(p.a, [&](Behaviour& b) {
            if (Collider* o = cb.get()) send(b, *o);
        });
        ForEachReceiver(p.b, [&](Behaviour& b) {
            if (Collider* o = ca.get()) send(b, *o);
        });
        return;
    }
    auto send = [phase](Behaviour& b, const Collision& c) {
        if (phase == Phase::Enter) b.OnCollisionEnter(c);
        else if (phase == Phase::Stay) b.OnCollisionStay(c);
        else b.OnCollisionExit(c);
    };
    Collision forA;
    forA.collider = cb.get();
    forA.gameObject = cb->gameObject();
    forA.contacts = p.contactsForA;
    // The other side's velocity minus the receiver's own. If A moves at (2, 0, 0) into a static B,
    // A is told (-2, 0, 0) and B is told (2, 0, 0).
    forA.relativeVelocity = p.velocityB - p.velocityA;
    Collision forB;
    forB.collider = ca.get();
    forB.gameObject = ca->gameObject();
    forB.contacts = p.contactsForA;
    // Contacts are stored once, with normals pointing toward A, so they are turned round for B.
    for (auto& c : forB.contacts) c.normal = -c.normal;
    forB.relativeVelocity = p.velocityA - p.velocityB;
    ForEachReceiver(p.a, [&](Behaviour& b) {
        if (cb) send(b, forA);
    });
    ForEachReceiver(p.b, [&](Behaviour& b) {
        if (ca) send(b, forB);
    });
}

}  // namespace

// One step: sync the scene in, set damping, simulate, write poses back, then find and report
// contacts. Handlers run last, when transforms and the pair table already show the new state.
void PhysicsWorld::OnPhysicsStep(float dt) {
    SyncTransforms();
    Impl& im = *impl_;
    // damping per step from the drag values (the velocity loses about drag × dt of itself)
    for (auto& b : im.bodies) {
        if (!b->live || !b->body) continue;
        Rigidbody* rb = b->ref.get();
        // Bullet multiplies velocity by (1 - damping)^dt, so the wanted factor keep is raised to
        // 1/dt to undo that power. Drag 1 at dt 0.02 gives keep = 1/1.02 = 0.980 and damping = 1 -
        // 0.980^50, about 0.63; Bullet then gets back to 0.980 for the step. Dividing this way
        // also keeps a large drag from reversing the velocity.
        auto damping = [dt](float drag) {
            if (drag <= 0 || dt <= 0) return 0.0f;
            float keep = 1.0f / (1.0f + drag * dt);
            return Mathf::Clamp01(1.0f - std::pow(keep, 1.0f / dt));
        };
        b->body->setDamping(damping(rb->drag), damping(rb->angularDrag));
        // Read after the sync, so it includes velocities that game code just set, and before the
        // simulation changes them.
        b->preStepVelocity = ToAsh(b->body->getLinearVelocity());
    }
    // With zero substeps allowed, Bullet does one step of exactly dt and doesn't save up time or
    // interpolate.
    im.world.stepSimulation(dt, 0, dt);

    // moved bodies back into the scene
    for (auto& b : im.bodies) {
        // A kinematic body follows its transform, so nothing is written back for it.
        if (!b->live || !b->inWorld || b->appliedKinematic) continue;
        // A sleeping body hasn't moved. Skipping it leaves its transform untouched, so the
        // colliders below it keep their stamps.
        if (!b->body->isActive()) continue;
        Rigidbody* rb = b->ref.get();
        const btTransform& t = b->body->getWorldTransform();
        Transform* tr = rb->transform();
        tr->SetPosition(ToAsh(t.getOrigin()));
        tr->SetRotation(ToAsh(t.getRotation()));
        // Read back from the transform, because passing through a parent's space can change the
        // last digits. Storing Bullet's values instead could look like a move by game code at the
        // next sync.
        b->lastPos = tr->position();
        b->lastRot = tr->rotation();
    }

    // touching pairs now
    std::map<std::pair<uint64_t, uint64_t>, PairInfo> now;
    const int nm = im.dispatcher.getNumManifolds();
    for (int i = 0; i < nm; ++i) {
        btPersistentManifold* m = im.dispatcher.getManifoldByIndexInternal(i);
        const btCollisionObject* o0 = m->getBody0();
        const btCollisionObject* o1 = m->getBody1();
        for (int k = 0; k < m->getNumContacts(); ++k) {
            const btManifoldPoint& pt = m->getContactPoint(k);
            // The distance is negative when the shapes overlap and positive for a gap: 0.005 still
            // counts as touching, 0.02 doesn't.
            if (pt.getDistance() > kTouchSlop) continue;
            ColliderRec* r0 = Resolve(o0, pt.m_index0);
            ColliderRec* r1 = Resolve(o1, pt.m_index1);
            if (!r0 || !r1 || r0 == r1 || !r0->live || !r1->live) continue;
            if (r0->body && r0->body == r1->body) continue;  // parts of one body never report each other
            // Bullet may list two objects in either order, so the lower id goes first. Ids 9 and 4
            // give the key (4, 9) both ways, and the pair is found again in the next step.
            bool swap = r0->id > r1->id;
            ColliderRec* a = swap ? r1 : r0;
            ColliderRec* b = swap ? r0 : r1;
            auto key = std::make_pair(a->id, b->id);
            // A pair can have several points and, with compounds, several manifolds. The first
            // point fills in the pair and the later ones only add contacts.
            auto [it, fresh] = now.try_emplace(key);
            PairInfo& p = it->second;
            if (fresh) {
                p.a = a;
                p.b = b;
                p.trigger = a->trigger || b->trigger;
                p.velocityA = VelocityOf(a);
                p.velocityB = VelocityOf(b);
            }
            // Trigger pairs keep no contact points, as their events pass just the other collider.
            if (!p.trigger) {
                // Bullet's normal points from object 1 toward object 0
                Vector3 n = ToAsh(pt.m_normalWorldOnB);
                // The stored normal must point toward `a`. After a swap `a` is object 1, so
                // Bullet's direction is reversed.
                if (swap) n = -n;
                ContactPoint cp;
                // The two surface points differ by the gap or the overlap, so the middle is
                // reported.
                cp.point = ToAsh((pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5f);
                cp.normal = n;
                cp.separation = static_cast<float>(pt.getDistance());
                p.contactsForA.push_back(cp);
            }
        }
    }

    // enter / stay / exit in key order; exits first for pairs that ended
    struct Event {
        PairInfo info;
        Phase phase;
    };
    std::vector<Event> events;
    auto prev = im.touching.begin();
    auto cur = now.begin();
    // Walks the two sorted maps side by side. With (1,2), (1,5) before and (1,3), (1,5) now, it
    // gives exit for (1,2), enter for (1,3) and stay for (1,5).
    while (prev != im.touching.end() || cur != now.end()) {
        if (cur == now.end() || (prev != im.touching.end() && prev->first < cur->first)) {
            // No exit is sent when either collider has stopped being live.
            if (prev->second.a->live && prev->second.b->live) events.push_back({prev->second, Phase::Exit});
            ++prev;
        } else if (prev == im.touching.end() || cur->first < prev->first) {
            events.push_back({cur->second, Phase::Enter});
            ++cur;
        } else {
            // Two sleeping sides send no stay, but the pair remains in the table, so waking up
            // doesn't send a new enter.
            if (!(Sleeping(cur->second.a) && Sleeping(cur->second.b))) events.push_back({cur->second, Phase::Stay});
            ++prev;
            ++cur;
        }
    }
    // Replaced before any handler runs. If a handler destroys a collider, its pairs are then
    // dropped from the new table and don't come back.
    im.touching = std::move(now);
    for (const Event& e : events) Deliver(e.info, e.phase);
}

// ---------------------------------------------------------------- queries

namespace {

/// Whether `p` lies inside the collider's shape (rays starting inside do not hit it).
bool Inside(const ColliderRec& r, const Vector3& p) {
    Collider* c = r.ref.get();
    if (!c) return false;
    const Vector3 s = r.worldScale;
    const Vector3 center = r.worldPos + CenterOffset(*c, r.worldRot, s);
    // The point is brought into the shape's own axes but not its scale, so the sizes below are in
    // world units.
    const Vector3 local = r.worldRot.Inverse() * (p - center);
    switch (c->shape()) {
        case ColliderShape::Box: {
            Vector3 half = Abs(Vector3::Scale(static_cast<BoxCollider*>(c)->size, s)) * 0.5f;
            // The comparison is strict: a ray that starts exactly on the surface isn't inside and
            // can still hit.
            return std::fabs(local.x) < half.x && std::fabs(local.y) < half.y && std::fabs(local.z) < half.z;
        }
        case ColliderShape::Sphere: {
            float rad = std::fabs(static_cast<SphereCollider*>(c)->radius) * MaxAbs(s);
            return local.sqrMagnitude() < rad * rad;
        }
        case ColliderShape::Capsule: {
            float rad, h;
            int axis;
            CapsuleDims(*static_cast<CapsuleCollider*>(c), s, rad, h, axis);
            float half = h * 0.5f - rad;
            float along = axis == 0 ? local.x : (axis == 1 ? local.y : local.z);
            // The nearest point of the core segment is found by clamping, and the point is inside
            // when it is closer to that than the radius. Height 2 and radius 0.5 give a segment
            // from -0.5 to 0.5.
            along = Mathf::Clamp(along, -half, half);
            Vector3 onAxis = axis == 0 ? Vector3(along, 0, 0) : (axis == 1 ? Vector3(0, along, 0) : Vector3(0, 0, along));
            return (local - onAxis).sqrMagnitude() < rad * rad;
        }
        case ColliderShape::Mesh: return false;
    }
    return false;
}

// Collects what Bullet reports along a ray, in one of two modes: the nearest hit, or one hit for
// each collider. Filters run twice: per object in needsCollision, where it saves the exact test,
// and per collider in addSingleResult, since the children of one body can differ in layer.
struct RayCallback : btCollisionWorld::RayResultCallback {
    btVector3 from, to;
    Vector3 origin;
    float length;
    uint32_t mask;
    bool hitTriggers;
    bool all;
    struct Hit {
        ColliderRec* rec;
        btScalar fraction;
        btVector3 normal;
    };
    std::vector<Hit> hits;  // all: one per collider; closest: at most one
    std::vector<std::pair<ColliderRec*, bool>> insideCache;

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        // Group 0 is a body without colliders. Its placeholder sphere must not stop rays.
        if (proxy->m_collisionFilterGroup == 0) return false;
        auto* obj = static_cast<btCollisionObject*>(proxy->m_clientObject);
        auto* tag = obj ? static_cast<ObjectTag*>(obj->getUserPointer()) : nullptr;
        // Only a standalone object can be judged here. A body is let through, and its children are
        // checked one by one when they are hit.
        if (tag && tag->collider) {
            const ColliderRec& r = *tag->collider;
            if (!LayerMask::Contains(mask, r.layer) || (r.trigger && !hitTriggers)) return false;
        }
        return true;
    }

    // A collider may be reported more than once for a ray, so the answer is kept for the rest of
    // the query. The origin is the same for all of them.
    bool StartsInside(ColliderRec* r) {
        for (auto& e : insideCache)
            if (e.first == r) return e.second;
        bool in = Inside(*r, origin);
        insideCache.emplace_back(r, in);
        return in;
    }

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& res, bool normalInWorldSpace) override {
        int child = -1;
        // For a compound, Bullet gives part -1 and puts the child number into the triangle index.
        // With any other part the index is a real triangle and must not be taken for a child.
        if (res.m_localShapeInfo && res.m_localShapeInfo->m_shapePart == -1) child = res.m_localShapeInfo->m_triangleIndex;
        ColliderRec* rec = Resolve(res.m_collisionObject, child);
        // Returning the unchanged fraction ignores this hit without shortening the ray, so
        // colliders behind it can still be found.
        if (!rec || !rec->live) return m_closestHitFraction;
        if (!LayerMask::Contains(mask, rec->layer)) return m_closestHitFraction;
        if (rec->trigger && !hitTriggers) return m_closestHitFraction;
        if (StartsInside(rec)) return m_closestHitFraction;
        // Bullet says whether the normal is already in world axes; if not, the object's rotation
        // is applied.
        btVector3 n = normalInWorldSpace ? res.m_hitNormalLocal
                                         : res.m_collisionObject->getWorldTransform().getBasis() * res.m_hitNormalLocal;
        if (all) {
            for (Hit& h : hits)
                if (h.rec == rec) {
                    // A later report for the same collider replaces the first only when it is
                    // nearer, so each collider keeps its nearest hit.
                    if (res.m_hitFraction < h.fraction) {
                        h.fraction = res.m_hitFraction;
                        h.normal = n;
                    }
                    return m_closestHitFraction;
                }
            hits.push_back({rec, res.m_hitFraction, n});
            m_collisionObject = res.m_collisionObject;
            return m_closestHitFraction;  // keep going: every hit counts
        }
        if (hits.empty() || res.m_hitFraction < hits[0].fraction) {
            hits.assign(1, {rec, res.m_hitFraction, n});
        }
        // Shortens the ray to this hit, so Bullet can pass over whatever lies farther away.
        m_closestHitFraction = res.m_hitFraction;
        m_collisionObject = res.m_collisionObject;
        return res.m_hitFraction;
    }
};

// Turns a fraction of the ray into world values. Fraction 0.25 on a ray of length 40 gives
// distance 10 and a point 10 units along `dir`, which therefore must have length 1.
RaycastHit MakeHit(const RayCallback::Hit& h, const Vector3& origin, const Vector3& dir, float length) {
    RaycastHit out;
    out.distance = static_cast<float>(h.fraction) * length;
    out.point = origin + dir * out.distance;
    btVector3 n = h.normal;
    // A zero normal is left as it is, since normalizing it would divide by zero.
    if (n.length2() > 0) n.normalize();
    out.normal = ToAsh(n);
    out.collider = h.rec->ref.get();
    if (out.collider) {
        out.gameObject = out.collider->gameObject();
        out.transform = out.gameObject->transform();
    }
    out.rigidbody = h.rec->body ? h.rec->body->ref.get() : nullptr;
    return out;
}

}  // namespace

// Checks the input, fills the callback and runs the ray; false means bad input or no hit. `dirOut`
// and `lenOut` are set only after the ray has run, and MakeHit needs them to turn fractions into
// distances.
static bool RunRay(PhysicsWorld::Impl& im, bool hitTriggers, const Vector3& origin, const Vector3& direction,
                   float maxDistance, uint32_t mask, bool all, RayCallback& cb, Vector3& dirOut, float& lenOut) {
    // An infinite `maxDistance` is accepted and cut to the limit below, while NaN, zero and
    // negative ones count as a miss. Bullet needs finite end points.
    if (!Finite(origin) || !Finite(direction) || std::isnan(maxDistance) || maxDistance <= 0) return false;
    // A direction shorter than 1e-6 is too short to normalize reliably and is treated as a miss.
    if (direction.sqrMagnitude() < 1e-12f) return false;
    Vector3 dir = direction.normalized();
    float len = std::min(maxDistance, PhysicsWorld::kMaxRayLength);
    cb.origin = origin;
    cb.length = len;
    cb.mask = mask;
    cb.hitTriggers = hitTriggers;
    cb.all = all;
    cb.from = ToBt(origin);
    cb.to = ToBt(origin + dir * len);
    cb.m_collisionFilterGroup = -1;
    cb.m_collisionFilterMask = -1;
    // Back faces of triangles are skipped, so a static mesh is hit from the front only. The other
    // flag selects Bullet's GJK cast for convex shapes.
    cb.m_flags = btTriangleRaycastCallback::kF_FilterBackfaces | btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
    im.world.rayTest(cb.from, cb.to, cb);
    dirOut = dir;
    lenOut = len;
    return !cb.hits.empty();
}

bool PhysicsWorld::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit* hit, float maxDistance,
                           uint32_t layerMask, QueryTriggerInteraction triggers) {
    // Must come before the ray, so that colliders added or moved before this frame's first query
    // are seen.
    SyncIfStale();
    bool hitTriggers = triggers == QueryTriggerInteraction::UseGlobal ? queriesHitTriggers
                                                                         : triggers == QueryTriggerInteraction::Collide;
    RayCallback cb;
    Vector3 dir;
    float len = 0;
    if (!RunRay(*impl_, hitTriggers, origin, direction, maxDistance, layerMask, false, cb, dir, len)) return false;
    // On a miss `hit` isn't touched; a caller that wants it cleared does so beforehand.
    if (hit) *hit = MakeHit(cb.hits[0], origin, dir, len);
    return true;
}

std::vector<RaycastHit> PhysicsWorld::RaycastAll(const Vector3& origin, const Vector3& direction, float maxDistance,
                                                 uint32_t layerMask, QueryTriggerInteraction triggers) {
    SyncIfStale();
    bool hitTriggers = triggers == QueryTriggerInteraction::UseGlobal ? queriesHitTriggers
                                                                         : triggers == QueryTriggerInteraction::Collide;
    RayCallback cb;
    Vector3 dir;
    float len = 0;
    std::vector<RaycastHit> out;
    if (!RunRay(*impl_, hitTriggers, origin, direction, maxDistance, layerMask, true, cb, dir, len)) return out;
    // Bullet reports hits in the order of its own search. Equal fractions are ordered by id, so
    // the same scene gives the same list each time.
    std::sort(cb.hits.begin(), cb.hits.end(), [](const RayCallback::Hit& a, const RayCallback::Hit& b) {
        if (a.fraction != b.fraction) return a.fraction < b.fraction;
        return a.rec->id < b.rec->id;
    });
    for (const auto& h : cb.hits) out.push_back(MakeHit(h, origin, dir, len));
    return out;
}

// ---------------------------------------------------------------- dump

void PhysicsWorld::Dump(nlohmann::json& out) const {
    // Shows the world as the last sync or step left it: bodies whose component is gone or whose
    // object was inactive then are left out, and the collider count covers live ones only.
    nlohmann::json bodies = nlohmann::json::array();
    for (const auto& b : impl_->bodies) {
        Rigidbody* rb = b->ref.get();
        if (!rb || !b->live) continue;
        nlohmann::json j;
        j["object"] = rb->gameObject()->Path();
        Vector3 p = rb->position(), v = rb->velocity();
        j["position"] = {p.x, p.y, p.z};
        j["velocity"] = {v.x, v.y, v.z};
        j["sleeping"] = rb->IsSleeping();
        j["kinematic"] = rb->isKinematic;
        bodies.push_back(std::move(j));
    }
    out["bodies"] = std::move(bodies);
    out["colliders"] = liveColliderCount();
    out["touching"] = impl_->touching.size();
}

}  // namespace ash
