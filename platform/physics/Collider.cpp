/*
 * Gives box, sphere, capsule and mesh colliders their world-space bounds and triangles, and enters
 * a collider into the PhysicsWorld when it is attached. Each query reads the transform afresh
 * through PoseOf and scales, rotates and then translates the local shape. The triangle methods
 * append to the caller's buffers, so several colliders can share one pair. The convex shapes go
 * through AppendOutward, which settles their winding, while a mesh keeps its own.
 */
#include "platform/physics/Collider.h"

#include <cmath>

#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/GameObject.h"

namespace ash {

namespace {


struct Pose {
    Vector3 pos;
    Quaternion rot;
    Vector3 scale;
};

// A collider without a transform gets the default position and rotation and a scale of one, so its
// shape keeps its local size.
Pose PoseOf(const Collider& c) {
    const Transform* t = c.transform();
    if (!t) return {{}, {}, Vector3::one()};
    return {t->position(), t->rotation(), t->lossyScale()};
}

/// Appends a convex point cloud's hull faces given as index triples, turned so that each
/// face's normal cross(b - a, c - a) points away from `inside`.
void AppendOutward(const std::vector<Vector3>& pts, const std::vector<int>& tris, const Vector3& inside,
                   std::vector<Vector3>& vertices, std::vector<int>& indices) {
    // Taken before the insert, because the triples count from zero within pts. With 8 vertices
    // already in the buffer, the triple 0, 1, 3 is stored as 8, 9, 11.
    const int base = static_cast<int>(vertices.size());
    vertices.insert(vertices.end(), pts.begin(), pts.end());
    for (size_t i = 0; i + 2 < tris.size(); i += 3) {
        int a = tris[i], b = tris[i + 1], c = tris[i + 2];
        const Vector3& pa = pts[static_cast<size_t>(a)];
        const Vector3& pb = pts[static_cast<size_t>(b)];
        const Vector3& pc = pts[static_cast<size_t>(c)];
        Vector3 n = Vector3::Cross(pb - pa, pc - pa);
        Vector3 mid = (pa + pb + pc) / 3.0f;
        // In a convex shape the way from an inner point to a face's middle runs outward, so a
        // negative dot product means the normal points in, and swapping two corners reverses it. A
        // degenerate face has a zero normal and keeps its order.
        if (Vector3::Dot(n, mid - inside) < 0) std::swap(b, c);
        indices.insert(indices.end(), {base + a, base + b, base + c});
    }
}

/// A coarse sphere (or, with `halfCore` > 0, a capsule along local `axis`) in world space.
void RoundShape(const Vector3& center, const Quaternion& rot, float r, float halfCore, int axis,
                std::vector<Vector3>& vertices, std::vector<int>& indices) {
    constexpr int kSegments = 8, kRings = 4;  // rings per hemisphere
    std::vector<Vector3> pts;
    std::vector<int> tris;
    auto toWorld = [&](float ax, float u, float v) {
        // ax along the axis, (u, v) across it
        Vector3 l = axis == 0 ? Vector3(ax, u, v) : (axis == 1 ? Vector3(u, ax, v) : Vector3(u, v, ax));
        return center + rot * l;
    };
    // rows from the top pole (+axis) to the bottom pole
    std::vector<std::vector<int>> rows;
    // Each pole is a row of a single point, which the stitching below recognises by its size.
    pts.push_back(toWorld(halfCore + r, 0, 0));
    rows.push_back({0});
    for (int side = 0; side < 2; ++side) {
        for (int k = 1; k <= kRings; ++k) {
            // top hemisphere rings k = 1..kRings end at the equator; bottom mirrors
            int ring = side == 0 ? k : kRings - k + 1;
            if (side == 1 && k == 1 && halfCore <= 0) continue;  // a sphere shares its equator
            // Ring 4 gives a quarter turn, which is the equator with the full radius; ring 1 gives
            // 22.5 degrees, close to the pole.
            float phi = Mathf::PI * 0.5f * static_cast<float>(ring) / kRings;  // from the pole
            // Each hemisphere is pushed out by halfCore along the axis. A capsule therefore keeps
            // two equator rows, and the band stitched between them is its cylinder.
            float ax = std::cos(phi) * r * (side == 0 ? 1.0f : -1.0f) + (side == 0 ? halfCore : -halfCore);
            float rad = std::sin(phi) * r;
            std::vector<int> row;
            for (int s = 0; s < kSegments; ++s) {
                float th = 2.0f * Mathf::PI * static_cast<float>(s) / kSegments;
                row.push_back(static_cast<int>(pts.size()));
                pts.push_back(toWorld(ax, std::cos(th) * rad, std::sin(th) * rad));
            }
            rows.push_back(row);
        }
    }
    pts.push_back(toWorld(-halfCore - r, 0, 0));
    rows.push_back({static_cast<int>(pts.size()) - 1});
    // Neighbouring rows are joined by a fan at a pole and by two triangles per segment elsewhere.
    // The modulo closes each ring, and the order of corners is free here because AppendOutward
    // turns the faces afterwards.
    for (size_t i = 0; i + 1 < rows.size(); ++i) {
        const auto& a = rows[i];
        const auto& b = rows[i + 1];
        for (int s = 0; s < kSegments; ++s) {
            int s1 = (s + 1) % kSegments;
            if (a.size() == 1) {
                tris.insert(tris.end(), {a[0], b[static_cast<size_t>(s)], b[static_cast<size_t>(s1)]});
            } else if (b.size() == 1) {
                tris.insert(tris.end(), {a[static_cast<size_t>(s)], b[0], a[static_cast<size_t>(s1)]});
            } else {
                tris.insert(tris.end(), {a[static_cast<size_t>(s)], b[static_cast<size_t>(s)], b[static_cast<size_t>(s1)]});
                tris.insert(tris.end(), {a[static_cast<size_t>(s)], b[static_cast<size_t>(s1)], a[static_cast<size_t>(s1)]});
            }
        }
    }
    AppendOutward(pts, tris, center, vertices, indices);
}

}  // namespace

bool Collider::IsLive() const {
    const GameObject* go = gameObject();
    return enabled && IsAlive() && go && !go->isTemplate() && go->activeInHierarchy();
}

Rigidbody* Collider::attachedRigidbody() const {
    return gameObject() ? gameObject()->GetComponentInParent<Rigidbody>() : nullptr;
}

void Collider::OnAttached() {
    GameObject* go = gameObject();
    // Colliders on templates are not registered, in line with IsLive, which reports false for
    // them.
    if (!go || go->isTemplate()) return;
    engine().GetSystem<PhysicsWorld>().Register(this);
}

// ---- box ----

Bounds BoxCollider::bounds() const {
    Pose p = PoseOf(*this);
    // The absolute value keeps the half extents positive under a mirrored scale or a negative
    // size.
    Vector3 half = Abs(Vector3::Scale(size, p.scale)) * 0.5f;
    Vector3 c = p.pos + p.rot * Vector3::Scale(center, p.scale);
    Vector3 ax = p.rot * Vector3::right(), ay = p.rot * Vector3::up(), az = p.rot * Vector3::forward();
    // Each world axis collects the share of all three rotated half extents that falls on it. Half
    // extents (2, 1, 1) turned a quarter about z become (1, 2, 1).
    Vector3 ext{std::fabs(ax.x) * half.x + std::fabs(ay.x) * half.y + std::fabs(az.x) * half.z,
                std::fabs(ax.y) * half.x + std::fabs(ay.y) * half.y + std::fabs(az.y) * half.z,
                std::fabs(ax.z) * half.x + std::fabs(ay.z) * half.y + std::fabs(az.z) * half.z};
    return Bounds(c, ext * 2.0f);
}

void BoxCollider::GetWorldTriangles(std::vector<Vector3>& vertices, std::vector<int>& indices) const {
    Pose p = PoseOf(*this);
    Vector3 half = Abs(Vector3::Scale(size, p.scale)) * 0.5f;
    Vector3 c = p.pos + p.rot * Vector3::Scale(center, p.scale);
    std::vector<Vector3> pts;
    for (int i = 0; i < 8; ++i) {
        // Bits 0, 1 and 2 of the corner number choose the positive side of x, y and z, so corner 5
        // lies at +x, -y, +z. The table below depends on this numbering.
        Vector3 l{(i & 1) ? half.x : -half.x, (i & 2) ? half.y : -half.y, (i & 4) ? half.z : -half.z};
        pts.push_back(c + p.rot * l);
    }
    // Two triangles per face, in the order -z, +z, -y, +y, -x, +x.
    static const std::vector<int> kTris = {0, 1, 3, 0, 3, 2,  4, 6, 7, 4, 7, 5,  0, 4, 5, 0, 5, 1,
                                           2, 3, 7, 2, 7, 6,  0, 2, 6, 0, 6, 4,  1, 5, 7, 1, 7, 3};
    AppendOutward(pts, kTris, c, vertices, indices);
}

// ---- sphere ----

Bounds SphereCollider::bounds() const {
    Pose p = PoseOf(*this);
    // One radius serves all three axes, so an uneven scale does not turn the sphere into an
    // ellipsoid; GetWorldTriangles uses the same formula to match.
    float r = std::fabs(radius) * MaxAbs(p.scale);
    return Bounds(p.pos + p.rot * Vector3::Scale(center, p.scale), Vector3(r, r, r) * 2.0f);
}

void SphereCollider::GetWorldTriangles(std::vector<Vector3>& vertices, std::vector<int>& indices) const {
    Pose p = PoseOf(*this);
    float r = std::fabs(radius) * MaxAbs(p.scale);
    RoundShape(p.pos + p.rot * Vector3::Scale(center, p.scale), p.rot, r, 0.0f, 1, vertices, indices);
}

// ---- capsule ----

void CapsuleCollider::WorldSegment(Vector3& a, Vector3& b, float& worldRadius) const {
    Pose p = PoseOf(*this);
    // A direction outside 0 to 2 counts as the y axis. GetWorldTriangles repeats this rule and
    // must agree with it, or the mesh would lie along another axis than the segment.
    int axis = direction < 0 || direction > 2 ? 1 : direction;
    Vector3 s = Abs(p.scale);
    float along = axis == 0 ? s.x : (axis == 1 ? s.y : s.z);
    float radial = axis == 0 ? std::max(s.y, s.z) : (axis == 1 ? std::max(s.x, s.z) : std::max(s.x, s.y));
    worldRadius = std::fabs(radius) * radial;
    // The height includes both caps and is raised to at least two radii, so halfCore cannot go
    // negative. At unit scale, radius 0.5 with height 2 gives a halfCore of 0.5; with height 0.5
    // it gives 0, and both ends meet in a sphere.
    float h = std::max(std::fabs(height) * along, 2 * worldRadius);
    float halfCore = h * 0.5f - worldRadius;
    Vector3 dir = axis == 0 ? Vector3::right() : (axis == 1 ? Vector3::up() : Vector3::forward());
    Vector3 c = p.pos + p.rot * Vector3::Scale(center, p.scale);
    a = c + p.rot * (dir * halfCore);
    b = c - p.rot * (dir * halfCore);
}

Bounds CapsuleCollider::bounds() const {
    Vector3 a, b;
    float r;
    WorldSegment(a, b, r);
    // A capsule is its segment thickened by the radius, so growing the segment's box by r is exact
    // under any rotation.
    Vector3 lo = Vector3::Min(a, b) - Vector3(r, r, r);
    Vector3 hi = Vector3::Max(a, b) + Vector3(r, r, r);
    return Bounds((lo + hi) * 0.5f, hi - lo);
}

void CapsuleCollider::GetWorldTriangles(std::vector<Vector3>& vertices, std::vector<int>& indices) const {
    Vector3 a, b;
    float r;
    WorldSegment(a, b, r);
    Pose p = PoseOf(*this);
    int axis = direction < 0 || direction > 2 ? 1 : direction;
    // The centre and half length are recovered from the two ends; a length of zero makes
    // RoundShape build a plain sphere.
    RoundShape((a + b) * 0.5f, p.rot, r, (a - b).magnitude() * 0.5f, axis, vertices, indices);
}

// ---- mesh ----

bool MeshCollider::HasValidTriangles() const {
    if (triangles.empty() || triangles.size() % 3 != 0) return false;
    // An index must name an existing vertex; a single bad one rejects the whole mesh here, whereas
    // GetWorldTriangles drops just the triangle concerned.
    const int n = static_cast<int>(vertices.size());
    for (int i : triangles)
        if (i < 0 || i >= n) return false;
    return true;
}

Bounds MeshCollider::bounds() const {
    Pose p = PoseOf(*this);
    if (vertices.empty()) return Bounds(p.pos, Vector3());
    Vector3 first = p.pos + p.rot * Vector3::Scale(vertices[0], p.scale);
    // Starting from a real vertex keeps the world origin out of the box. Vertices that no triangle
    // uses still count.
    Bounds b(first, Vector3());
    for (const Vector3& v : vertices) b.Encapsulate(p.pos + p.rot * Vector3::Scale(v, p.scale));
    return b;
}

void MeshCollider::GetWorldTriangles(std::vector<Vector3>& out, std::vector<int>& indices) const {
    Pose p = PoseOf(*this);
    const int base = static_cast<int>(out.size());
    const int n = static_cast<int>(vertices.size());
    // Vertices are all copied, used or not, so that adding base is enough to translate an index.
    for (const Vector3& v : vertices) out.push_back(p.pos + p.rot * Vector3::Scale(v, p.scale));
    // An incomplete triple at the end is ignored: seven indices give two triangles.
    for (size_t i = 0; i + 2 < triangles.size(); i += 3) {
        int a = triangles[i], b = triangles[i + 1], c = triangles[i + 2];
        if (a < 0 || b < 0 || c < 0 || a >= n || b >= n || c >= n) continue;
        indices.insert(indices.end(), {base + a, base + b, base + c});
    }
}

}  // namespace ash
