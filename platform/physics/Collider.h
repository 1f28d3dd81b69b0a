#pragma once
/// Colliders: the physical shape of a scene object. A collider follows its object's
/// transform (position, rotation, world scale) and takes part in ray casts and contacts
/// while it is enabled and its object is active in the hierarchy. Colliders on an object
/// with a Rigidbody (or below one) move with that body; the others are static.
///
/// The shapes are plain data here; the physics world (PhysicsWorld) builds its own
/// library shapes from them, so game code and the navigation builder never see Bullet.

#include <vector>

#include "platform/math/Math.h"
#include "platform/scene/Component.h"

namespace ash {

class Rigidbody;

enum class ColliderShape { Box, Sphere, Capsule, Mesh };

class Collider : public Component {
public:
    Collider() = default;
    /// A copy keeps the designer fields only; the world registers the copy on its own.
    Collider(const Collider& o) : Component(o), enabled(o.enabled), isTrigger(o.isTrigger) {}

    template <class F>
    static void Describe(F& f) {
        f.Field("enabled", &Collider::enabled);
        f.Field("isTrigger", &Collider::isTrigger);
    }

    /// Off: no ray hits, no contacts. Designer-set; may be switched at any time.
    bool enabled = true;
    /// A trigger reports overlaps (OnTrigger…) and never pushes bodies.
    bool isTrigger = false;

    virtual ColliderShape shape() const = 0;

    /// Enabled and on an object active in the hierarchy (outside the template store).
    bool IsLive() const;

    /// World-space axis-aligned box around the shape (computed from the transform now).
    virtual Bounds bounds() const = 0;

    /// World-space triangles approximating the shape (boxes and meshes exactly, spheres
    /// and capsules as coarse polyhedra): appends to `vertices` and `indices` (three per
    /// triangle, indexing `vertices`, clockwise when seen from outside).
    virtual void GetWorldTriangles(std::vector<Vector3>& vertices, std::vector<int>& indices) const = 0;

    /// The Rigidbody this collider moves with: on its object or the nearest parent; none
    /// for a static collider.
    Rigidbody* attachedRigidbody() const;

    /// Registers with the physics world of the running scene.
    void OnAttached() override;
};

/// A box of `size` (local units) centred at `center` in the object's local space.
class BoxCollider : public Collider {
    ASH_COMPONENT(BoxCollider)
public:
    template <class F>
    static void Describe(F& f) {
        Collider::Describe(f);
        f.Field("center", &BoxCollider::center);
        f.Field("size", &BoxCollider::size);
    }
    ColliderShape shape() const override { return ColliderShape::Box; }
    Bounds bounds() const override;
    void GetWorldTriangles(std::vector<Vector3>& vertices, std::vector<int>& indices) const override;

    Vector3 center;
    Vector3 size = Vector3::one();
};

/// A sphere of `radius` (local units, scaled by the largest world scale axis).
class SphereCollider : public Collider {
    ASH_COMPONENT(SphereCollider)
public:
    template <class F>
    static void Describe(F& f) {
        Collider::Describe(f);
        f.Field("center", &SphereCollider::center);
        f.Field("radius", &SphereCollider::radius);
    }
    ColliderShape shape() const override { return ColliderShape::Sphere; }
    Bounds bounds() const override;
    void GetWorldTriangles(std::vector<Vector3>& vertices, std::vector<int>& indices) const override;

    Vector3 center;
    float radius = 0.5f;
};

/// A capsule along a local axis (`direction` 0 = x, 1 = y, 2 = z); `height` is the full
/// length including both caps (never less than two radii).
class CapsuleCollider : public Collider {
    ASH_COMPONENT(CapsuleCollider)
public:
    template <class F>
    static void Describe(F& f) {
        Collider::Describe(f);
        f.Field("center", &CapsuleCollider::center);
        f.Field("radius", &CapsuleCollider::radius);
        f.Field("height", &CapsuleCollider::height);
        f.Field("direction", &CapsuleCollider::direction);
    }
    ColliderShape shape() const override { return ColliderShape::Capsule; }
    Bounds bounds() const override;
    void GetWorldTriangles(std::vector<Vector3>& vertices, std::vector<int>& indices) const override;

    /// World radius and the world end points of the core segment (the cap centres).
    void WorldSegment(Vector3& a, Vector3& b, float& worldRadius) const;

    Vector3 center;
    float radius = 0.5f;
    float height = 2.0f;
    int direction = 1;
};

/// A triangle mesh in local space. Static meshes collide as triangles (ray hits on front
/// faces only); on a moving body the mesh collides as its convex hull.
class MeshCollider : public Collider {
    ASH_COMPONENT(MeshCollider)
public:
    template <class F>
    static void Describe(F& f) {
        Collider::Describe(f);
        f.Field("vertices", &MeshCollider::vertices);
        f.Field("triangles", &MeshCollider::triangles);
        f.Field("convex", &MeshCollider::convex);
    }
    ColliderShape shape() const override { return ColliderShape::Mesh; }
    Bounds bounds() const override;
    void GetWorldTriangles(std::vector<Vector3>& vertices, std::vector<int>& indices) const override;
    /// The triangles whose three indices are in range (bad ones are skipped and logged once
    /// by the physics world).
    bool HasValidTriangles() const;

    std::vector<Vector3> vertices;
    /// Three vertex indices per triangle.
    std::vector<int> triangles;
    /// Collide as the convex hull also when static.
    bool convex = false;
};

}  // namespace ash
