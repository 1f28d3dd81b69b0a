/*
 * Turns build sources into compressed tile cache layers, one grid tile at a time. PlanJob reduces
 * the sources to shapes with world bounds and a content hash. RunJob sorts the shapes into tiles,
 * skips a tile whose hash equals the one in job.previous, and has worker threads build the others
 * through BuildTile, which runs Recast from triangles to layers. BuildStaleTiles comes after
 * RunJob and builds those skipped tiles whose hash the caller's current map does not hold.
 */
#include "platform/navigation/detail/TileBuilder.h"
#include "platform/navigation/detail/WorkerPool.h"

#include <Recast.h>
#include <DetourAlloc.h>
#include <DetourTileCacheBuilder.h>

#include <algorithm>
#include <atomic>
#include <barrier>
#include <cmath>
#include <cstring>
#include <thread>

#include "platform/navigation/detail/LayerCompressor.h"
#include "platform/navigation/detail/MeshStore.h"
#include "platform/navigation/detail/TileArena.h"

namespace ash::navdetail {

// ---------------------------------------------------------------- settings and areas

TileGrid TileGrid::From(const NavMeshBuildSettings& s) {
    TileGrid g;
    g.cs = s.CellSize();
    g.ch = s.CellHeight();
    // Height and radius round up and climb rounds down, so the voxel agent is never smaller or
    // more agile than the real one. With cells of 0.25 by 0.25, height 2 gives 8, climb 0.6 gives
    // 2 (from 2.4) and radius 0.6 gives 3.
    g.walkableHeight = std::max(3, static_cast<int>(std::ceil(s.agentHeight / g.ch)));
    g.walkableClimb = std::max(0, static_cast<int>(std::floor(s.agentClimb / g.ch)));
    g.walkableRadius = std::max(0, static_cast<int>(std::ceil(s.agentRadius / g.cs)));
    // The border must be wider than the radius, so that erosion near a tile's edge sees the
    // obstacles beyond it. Radius 3 gives border 6, which caps the tile at 255 - 12 = 243 cells.
    g.border = g.walkableRadius + 3;
    // a tile layer is at most 255 cells wide, border included
    g.tileSize = std::min(s.TileSizeCells(), 255 - 2 * g.border);
    g.tileSize = std::max(g.tileSize, 8);
    // The clamp keeps the cosine above zero, so a vertical wall, whose normal has y = 0, cannot
    // pass the slope test in TriangleSoup::Add.
    g.walkableSlopeCos = std::cos(Mathf::Clamp(s.agentSlope, 0.0f, 89.9f) * Mathf::Deg2Rad);
    g.tileWorld = g.cs * static_cast<float>(g.tileSize);
    return g;
}

TileKey TileGrid::TileAt(float x, float z) const {
    // Rounds down rather than towards zero: with tiles 16 wide, x = -1 lies in tile -1, where a
    // plain cast would put it in tile 0. A point on a shared edge belongs to the higher tile.
    return {static_cast<int>(std::floor(x / tileWorld)), static_cast<int>(std::floor(z / tileWorld))};
}

unsigned char AreaToVoxel(int area) {
    // Voxel id 0 is Recast's null area, so real areas are stored one higher: area 0 becomes 1.
    // Numbers out of range fall back to Walkable, and VoxelToArea undoes the shift.
    if (area == NavMeshAreas::NotWalkable) return RC_NULL_AREA;
    if (area < 0 || area >= NavMeshAreas::Count) area = NavMeshAreas::Walkable;
    return static_cast<unsigned char>(area + 1);
}

int VoxelToArea(unsigned char id) { return id == 0 ? NavMeshAreas::NotWalkable : static_cast<int>(id) - 1; }

// ---------------------------------------------------------------- hashing

namespace {

// Running hash over bytes in the order they are fed. Values go in field by field, so a struct's
// padding never reaches it, and integers are widened to 64 bits first. Changing the order or the
// set of values changes every tile hash compared with job.previous.
struct Hasher {
    uint64_t h = 1469598103934665603ull;
    void Bytes(const void* p, size_t n) {
        const auto* b = static_cast<const unsigned char*>(p);
        for (size_t i = 0; i < n; ++i) {
            h ^= b[i];
            h *= 1099511628211ull;
        }
    }
    void F(float v) {
        if (v == 0.0f) v = 0.0f;  // one hash for +0 and -0
        Bytes(&v, sizeof v);
    }
    void I(int64_t v) { Bytes(&v, sizeof v); }
    void V(const Vector3& v) {
        F(v.x);
        F(v.y);
        F(v.z);
    }
    void Q(const Quaternion& q) {
        F(q.x);
        F(q.y);
        F(q.z);
        F(q.w);
    }
};


// Bounds takes a centre and a full size, not two corners.
Bounds FromMinMax(const Vector3& lo, const Vector3& hi) { return Bounds((lo + hi) * 0.5f, hi - lo); }

/// World end points and radius of a capsule's core segment.
void CapsuleSegment(const BuildShape& s, Vector3& a, Vector3& b, float& r) {
    // Size x is the diameter and size y the full height, caps included. Size (1, 2) gives radius
    // 0.5 and a core reaching 0.5 either side of the centre. A height below the diameter leaves a
    // core of length 0, that is a sphere.
    r = std::max(0.0f, s.size.x * 0.5f);
    float half = std::max(0.0f, s.size.y * 0.5f - r);
    Vector3 axis = s.rotation * Vector3::up();
    a = s.position - axis * half;
    b = s.position + axis * half;
}

// Scale works along the mesh's own axes, before the turn and the move. The other shapes take their
// dimensions from size alone.
Vector3 MeshPoint(const BuildShape& s, const Vector3& v) { return s.position + s.rotation * Vector3::Scale(s.scale, v); }

}  // namespace

BuildShape MakeShape(const NavMeshBuildSource& src) {
    BuildShape s;
    s.shape = src.shape;
    s.position = src.position;
    // Unit length matters: the turned up, right and forward vectors serve as unit axes later, and
    // SolidColumns inverts this rotation.
    s.rotation = src.rotation.Normalized();
    s.scale = src.scale;
    s.size = Abs(src.size);
    s.mesh = src.mesh;
    s.areaId = AreaToVoxel(src.area);

    switch (s.shape) {
        case NavMeshBuildSourceShape::Box:
        case NavMeshBuildSourceShape::ModifierBox:
        case NavMeshBuildSourceShape::Terrain: {
            Vector3 h = s.size * 0.5f;
            // A turned box reaches, along each world axis, the sum of what its three half edges
            // reach there. Size (2, 2, 4) turned 90 degrees about y has half edges 1, 1 and 2 and
            // gives ext (2, 1, 1).
            Vector3 ext = Abs(s.rotation * Vector3(h.x, 0, 0)) + Abs(s.rotation * Vector3(0, h.y, 0)) +
                          Abs(s.rotation * Vector3(0, 0, h.z));
            s.bounds = Bounds(s.position, ext * 2.0f);
            break;
        }
        case NavMeshBuildSourceShape::Sphere:
            s.bounds = Bounds(s.position, Vector3(s.size.x, s.size.x, s.size.x));
            break;
        case NavMeshBuildSourceShape::Capsule: {
            Vector3 a, b;
            float r;
            CapsuleSegment(s, a, b, r);
            Vector3 rr(r, r, r);
            s.bounds = FromMinMax(Vector3::Min(a, b) - rr, Vector3::Max(a, b) + rr);
            break;
        }
        case NavMeshBuildSourceShape::Mesh: {
            bool any = false;
            Vector3 lo, hi;
            if (s.mesh)
                for (const Vector3& v : s.mesh->vertices) {
                    Vector3 w = MeshPoint(s, v);
                    lo = any ? Vector3::Min(lo, w) : w;
                    hi = any ? Vector3::Max(hi, w) : w;
                    any = true;
                }
            // A missing or empty mesh still gets bounds, a single point at its position, but
            // yields no triangles.
            s.bounds = any ? FromMinMax(lo, hi) : Bounds(s.position, Vector3::zero());
            break;
        }
    }

    // RunJob decides by this hash whether a tile can be skipped, so whatever alters a shape's
    // geometry or area must go in. Bounds are left out because they follow from the rest.
    Hasher h;
    h.I(static_cast<int>(s.shape));
    h.V(s.position);
    h.Q(s.rotation);
    h.V(s.scale);
    h.V(s.size);
    h.I(s.areaId);
    // The mesh is hashed by content rather than by address, so one edited in place counts as
    // changed. The counts go in as well, which marks where vertices end and triangles begin.
    if (s.shape == NavMeshBuildSourceShape::Mesh && s.mesh) {
        h.I(static_cast<int64_t>(s.mesh->vertices.size()));
        for (const Vector3& v : s.mesh->vertices) h.V(v);
        h.I(static_cast<int64_t>(s.mesh->triangles.size()));
        h.Bytes(s.mesh->triangles.data(), s.mesh->triangles.size() * sizeof(int));
    }
    s.hash = h.h;
    return s;
}

Bounds ResolveVolume(const Bounds& bounds, const std::vector<BuildShape>& shapes) {
    // One positive extent is enough for the caller's volume to be taken as it is; otherwise the
    // volume is the union of the shapes' bounds. With no shapes it stays a default Bounds.
    if (bounds.extents.x > 0 || bounds.extents.y > 0 || bounds.extents.z > 0) return bounds;
    bool any = false;
    Bounds out;
    for (const BuildShape& s : shapes) {
        if (!any) out = s.bounds;
        else out.Encapsulate(s.bounds);
        any = true;
    }
    if (any) {
        // room for the agent to stand on the highest surface
        out.Encapsulate(out.max() + Vector3(0, 4.0f, 0));
    }
    return out;
}

// ---------------------------------------------------------------- shape geometry

namespace {

// Triangles ready for rcRasterizeTriangles: entry i of areas belongs to the nine floats from
// verts[9 * i], so both arrays must grow and be cleared together.
struct TriangleSoup {
    std::vector<float> verts;  // 9 per triangle
    std::vector<unsigned char> areas;

    void Add(const Vector3& a, const Vector3& b, const Vector3& c, unsigned char area, float slopeCos,
             const Vector3* inside) {
        Vector3 n = Vector3::Cross(b - a, c - a);
        float len = n.magnitude();
        // A triangle with next to no area has no usable normal, and dividing by its length would
        // spoil the slope test.
        if (len <= 1e-12f) return;
        Vector3 p0 = a, p1 = b, p2 = c;
        // With an inside point given, a triangle facing it is turned round, so hull code need not
        // care about winding. Meshes pass null: their own winding decides which side is up.
        if (inside && Vector3::Dot(n, (a + b + c) / 3.0f - *inside) < 0) {
            std::swap(p1, p2);
            n = -n;
        }
        float ny = n.y / len;
        for (const Vector3* p : {&p0, &p1, &p2}) {
            verts.push_back(p->x);
            verts.push_back(p->y);
            verts.push_back(p->z);
        }
        // Too steep a triangle is kept with the null area, since it must still stand in the way.
        // For a 45 degree limit (cosine about 0.707) a normal with y = 0.8 is walkable and one
        // with y = 0.6 is not.
        areas.push_back(ny > slopeCos ? area : RC_NULL_AREA);
    }
};

void AddBox(const BuildShape& s, float slopeCos, TriangleSoup& out) {
    Vector3 h = s.size * 0.5f;
    Vector3 c[8];
    for (int i = 0; i < 8; ++i) {
        Vector3 l((i & 1) ? h.x : -h.x, (i & 2) ? h.y : -h.y, (i & 4) ? h.z : -h.z);
        c[i] = s.position + s.rotation * l;
    }
    // Bits 0, 1 and 2 of a corner number choose the positive side in x, y and z, so corner 5 is
    // +x, -y, +z. Each row goes round its face, which lets the diagonal from its first to its
    // third corner split it into two triangles.
    static const int faces[6][4] = {{0, 1, 3, 2}, {4, 6, 7, 5}, {0, 4, 5, 1}, {2, 3, 7, 6}, {0, 2, 6, 4}, {1, 5, 7, 3}};
    for (const auto& f : faces) {
        out.Add(c[f[0]], c[f[1]], c[f[2]], s.areaId, slopeCos, &s.position);
        out.Add(c[f[0]], c[f[2]], c[f[3]], s.areaId, slopeCos, &s.position);
    }
}

/// A sphere-like hull: rings of `slices` points; the upper half is lifted by `lift` along
/// `axis` and the lower half lowered by it (a capsule when lift > 0).
void AddRoundHull(const BuildShape& s, const Vector3& centre, float r, float lift, float slopeCos, TriangleSoup& out) {
    if (r <= 0) return;
    const int stacks = 8, slices = 12;
    Vector3 axis = s.rotation * Vector3::up();
    Vector3 ax1 = s.rotation * Vector3::right();
    Vector3 ax2 = s.rotation * Vector3::forward();
    auto point = [&](int st, int sl) {
        float phi = Mathf::PI * static_cast<float>(st) / stacks;  // 0 at the top
        float th = 2.0f * Mathf::PI * static_cast<float>(sl) / slices;
        float y = std::cos(phi), rr = std::sin(phi);
        float off = (st <= stacks / 2) ? lift : -lift;
        return centre + axis * (y * r + off) + ax1 * (rr * std::cos(th) * r) + ax2 * (rr * std::sin(th) * r);
    };
    // the inner reference point of each triangle: the nearest point of the core segment
    auto inner = [&](const Vector3& p) {
        // With lift 0 the clamp always yields the centre, which is right for a sphere.
        float t = Mathf::Clamp(Vector3::Dot(p - centre, axis), -lift, lift);
        return centre + axis * t;
    };
    for (int st = 0; st < stacks; ++st) {
        for (int sl = 0; sl < slices; ++sl) {
            Vector3 a = point(st, sl), b = point(st, sl + 1), c = point(st + 1, sl + 1), d = point(st + 1, sl);
            Vector3 ref = inner((a + b + c + d) * 0.25f);
            // In the first row a and b are both the top pole, so this triangle has no area and Add
            // drops it.
            out.Add(a, b, c, s.areaId, slopeCos, &ref);
            out.Add(a, c, d, s.areaId, slopeCos, &ref);
        }
    }
    if (lift > 0) {
        // the cylinder between the two caps
        for (int sl = 0; sl < slices; ++sl) {
            float th0 = 2.0f * Mathf::PI * static_cast<float>(sl) / slices;
            float th1 = 2.0f * Mathf::PI * static_cast<float>(sl + 1) / slices;
            Vector3 r0 = ax1 * (std::cos(th0) * r) + ax2 * (std::sin(th0) * r);
            Vector3 r1 = ax1 * (std::cos(th1) * r) + ax2 * (std::sin(th1) * r);
            Vector3 a = centre + axis * lift + r0, b = centre + axis * lift + r1;
            Vector3 c = centre - axis * lift + r1, d = centre - axis * lift + r0;
            out.Add(a, b, c, s.areaId, slopeCos, &centre);
            out.Add(a, c, d, s.areaId, slopeCos, &centre);
        }
    }
}

void AddMesh(const BuildShape& s, float slopeCos, TriangleSoup& out) {
    if (!s.mesh) return;
    const auto& v = s.mesh->vertices;
    const auto& t = s.mesh->triangles;
    const int n = static_cast<int>(v.size());
    // One or two indices left over at the end are ignored, and below a triangle with an index
    // outside the vertex list is passed over, so broken mesh data costs triangles but reads
    // nothing out of range.
    for (size_t i = 0; i + 2 < t.size(); i += 3) {
        int a = t[i], b = t[i + 1], c = t[i + 2];
        if (a < 0 || b < 0 || c < 0 || a >= n || b >= n || c >= n) continue;
        out.Add(MeshPoint(s, v[a]), MeshPoint(s, v[b]), MeshPoint(s, v[c]), s.areaId, slopeCos, nullptr);
    }
}

// Appends to the soup without clearing it. Sphere and capsule share one hull routine; the
// capsule's lift is half the length of its core.
void ShapeTriangles(const BuildShape& s, float slopeCos, TriangleSoup& out) {
    switch (s.shape) {
        case NavMeshBuildSourceShape::Box:
        case NavMeshBuildSourceShape::Terrain:
            AddBox(s, slopeCos, out);
            break;
        case NavMeshBuildSourceShape::Sphere:
            AddRoundHull(s, s.position, s.size.x * 0.5f, 0.0f, slopeCos, out);
            break;
        case NavMeshBuildSourceShape::Capsule: {
            Vector3 a, b;
            float r;
            CapsuleSegment(s, a, b, r);
            AddRoundHull(s, s.position, r, Vector3::Distance(a, b) * 0.5f, slopeCos, out);
            break;
        }
        case NavMeshBuildSourceShape::Mesh:
            AddMesh(s, slopeCos, out);
            break;
        case NavMeshBuildSourceShape::ModifierBox:
            break;
    }
}

/// Where vertical lines run inside one solid shape. What does not depend on the line (the
/// box's inverse turn, the capsule's end points) is worked out once per shape, not once per
/// voxel column.
class SolidColumns {
public:
    // Holds a reference to the shape, which must outlive this object.
    explicit SolidColumns(const BuildShape& s) : s_(s) {
        switch (s.shape) {
            case NavMeshBuildSourceShape::Box:
            case NavMeshBuildSourceShape::Terrain:
                inv_ = s.rotation.Inverse();
                // World up as seen in the box's own axes; a vertical line runs along it there.
                d_ = inv_ * Vector3::up();
                h_ = s.size * 0.5f;
                unturned_ = inv_.x == 0 && inv_.y == 0 && inv_.z == 0 && inv_.w == 1 && Small(s.position);
                break;
            case NavMeshBuildSourceShape::Capsule:
                CapsuleSegment(s, a_, b_, r_);
                break;
            default:
                break;
        }
    }

    /// Where the vertical line through (x, z) runs inside the shape: [y0, y1].
    bool Interval(float x, float z, float& y0, float& y1) const {
        const BuildShape& s = s_;
        switch (s.shape) {
            case NavMeshBuildSourceShape::Box:
            case NavMeshBuildSourceShape::Terrain: {
                // The line is followed from its point at y = 0 in steps of world height, so the
                // parameter found below is the height itself and needs no converting back.
                const Vector3 v = Vector3(x, 0, z) - s.position;
                // An unturned box: turning by the identity gives v itself (finite v; only the
                // sign of a zero may differ, which no comparison below and no span height
                // tells apart), so the turn is left out.
                const Vector3 a = unturned_ && std::fabs(x) < 1e30f && std::fabs(z) < 1e30f ? v : inv_ * v;
                const Vector3& d = d_;
                const Vector3& h = h_;
                float lo = -1e30f, hi = 1e30f;
                const float av[3] = {a.x, a.y, a.z}, dv[3] = {d.x, d.y, d.z}, hv[3] = {h.x, h.y, h.z};
                for (int i = 0; i < 3; ++i) {
                    // Along this axis the line runs level with the two faces: it is either between
                    // them all the way or misses the box. Dividing by so small a number would be
                    // useless.
                    if (std::fabs(dv[i]) < 1e-7f) {
                        if (std::fabs(av[i]) > hv[i]) return false;
                        continue;
                    }
                    // The box is the overlap of three slabs. For an unturned box centred at y = 5
                    // with height 2, av is -5, dv is 1 and hv is 1, so the line is inside from t =
                    // 4 to t = 6.
                    float t0 = (-hv[i] - av[i]) / dv[i], t1 = (hv[i] - av[i]) / dv[i];
                    if (t0 > t1) std::swap(t0, t1);
                    lo = std::max(lo, t0);
                    hi = std::min(hi, t1);
                    if (lo > hi) return false;
                }
                y0 = lo;
                y1 = hi;
                return true;
            }
            case NavMeshBuildSourceShape::Sphere: {
                float r = s.size.x * 0.5f;
                float dx = x - s.position.x, dz = z - s.position.z;
                float q = r * r - dx * dx - dz * dz;
                if (q < 0) return false;
                float w = std::sqrt(q);
                y0 = s.position.y - w;
                y1 = s.position.y + w;
                return true;
            }
            case NavMeshBuildSourceShape::Capsule: {
                const Vector3 &a = a_, &b = b_;
                const float r = r_;
                bool any = false;
                float lo = 0, hi = 0;
                // Joins the pieces from the two end balls and the tube. A capsule is convex, so
                // the line's part inside it is one run, and lowest start with highest end
                // describes it whole.
                auto take = [&](float l, float h) {
                    lo = any ? std::min(lo, l) : l;
                    hi = any ? std::max(hi, h) : h;
                    any = true;
                };
                for (const Vector3& c : {a, b}) {
                    float dx = x - c.x, dz = z - c.z;
                    float q = r * r - dx * dx - dz * dz;
                    if (q >= 0) take(c.y - std::sqrt(q), c.y + std::sqrt(q));
                }
                Vector3 ab = b - a;
                float len = ab.magnitude();
                if (len > 1e-6f) {
                    Vector3 u = ab / len;
                    Vector3 w0(x - a.x, -a.y, z - a.z);  // line point at y = 0, relative to a
                    float wu = Vector3::Dot(w0, u);
                    // Squared distance from the line's point at height t to the core's axis, less
                    // r squared, written as qa * t * t + qb * t + qc. The roots are where the line
                    // enters and leaves the endless tube; qa nears 0 as the axis nears the
                    // vertical.
                    float qa = 1.0f - u.y * u.y;
                    float qb = 2.0f * (w0.y - wu * u.y);
                    float qc = w0.sqrMagnitude() - wu * wu - r * r;
                    float t0, t1;
                    bool ok = true;
                    if (qa < 1e-6f) {
                        // axis vertical: inside the tube everywhere or nowhere
                        ok = qc <= 0;
                        t0 = -1e30f;
                        t1 = 1e30f;
                    } else {
                        float disc = qb * qb - 4 * qa * qc;
                        ok = disc >= 0;
                        if (ok) {
                            float sq = std::sqrt(disc);
                            t0 = (-qb - sq) / (2 * qa);
                            t1 = (-qb + sq) / (2 * qa);
                        }
                    }
                    if (ok) {
                        // keep the part whose projection falls between a and b
                        if (std::fabs(u.y) > 1e-7f) {
                            // Heights at which the projection on the axis passes a and b. For an
                            // upright core from y = 1 to y = 3, wu is -1 and len is 2, which gives
                            // 1 and 3; the end balls then add the caps.
                            float s0 = (0.0f - wu) / u.y, s1 = (len - wu) / u.y;
                            if (s0 > s1) std::swap(s0, s1);
                            t0 = std::max(t0, s0);
                            t1 = std::min(t1, s1);
                            ok = t0 <= t1;
                        } else {
                            // A level core: the projection is the same at every height, so one
                            // test settles it.
                            ok = wu >= 0 && wu <= len;
                        }
                        if (ok && t0 > -1e29f && t1 < 1e29f) take(t0, t1);
                    }
                }
                if (!any) return false;
                y0 = lo;
                y1 = hi;
                return true;
            }
            default:
                return false;
        }
    }

private:
    static bool Small(const Vector3& p) { return std::fabs(p.x) < 1e30f && std::fabs(p.y) < 1e30f && std::fabs(p.z) < 1e30f; }

    const BuildShape& s_;
    bool unturned_ = false;
    Quaternion inv_;
    Vector3 d_, h_, a_, b_;
    float r_ = 0;
};

bool IsSolid(const BuildShape& s) {
    // Must list the same shapes Interval has a case for. A mesh is not among them and contributes
    // its surface only.
    return s.shape == NavMeshBuildSourceShape::Box || s.shape == NavMeshBuildSourceShape::Terrain ||
           s.shape == NavMeshBuildSourceShape::Sphere || s.shape == NavMeshBuildSourceShape::Capsule;
}

// ---------------------------------------------------------------- one tile

struct TileScratch {
    rcHeightfield* hf = nullptr;
    rcCompactHeightfield* chf = nullptr;
    rcHeightfieldLayerSet* lset = nullptr;
    ~TileScratch() {
        rcFreeHeightField(hf);
        rcFreeCompactHeightfield(chf);
        rcFreeHeightfieldLayerSet(lset);
    }
};

/// A shape reaching a tile, with the triangles of its surface (worked out once per build,
/// not once per tile it reaches).
struct TileSource {
    const BuildShape* shape = nullptr;
    const TriangleSoup* soup = nullptr;
};

/// Appends the triangles of `in` that may touch the box [bmin, bmax], in their order. The
/// rasteriser passes over a triangle whose box lies wholly outside the heightfield's box
/// without adding a span (the same comparisons on the same floats as its own test), so the
/// ones left out change nothing and the rest keep their order.
void AppendTouching(const TriangleSoup& in, const float* bmin, const float* bmax, TriangleSoup& out) {
    const size_t n = in.areas.size();
    for (size_t i = 0; i < n; ++i) {
        const float* v = &in.verts[i * 9];
        bool outside = false;
        for (int a = 0; a < 3; ++a) {
            float lo = v[a], hi = v[a];
            lo = lo < v[3 + a] ? lo : v[3 + a];
            lo = lo < v[6 + a] ? lo : v[6 + a];
            hi = hi > v[3 + a] ? hi : v[3 + a];
            hi = hi > v[6 + a] ? hi : v[6 + a];
            // Strict comparisons: a triangle that only touches the box's face is kept.
            if (bmin[a] > hi || bmax[a] < lo) outside = true;
        }
        if (outside) continue;
        out.verts.insert(out.verts.end(), v, v + 9);
        out.areas.push_back(in.areas[i]);
    }
}

/// Builds one tile from the sources reaching it. `soup` is scratch space kept from tile to
/// tile (its contents on entry do not matter).
bool BuildTile(const TileGrid& g, const TileKey& key, const Bounds& volume, const std::vector<TileSource>& sources,
               TriangleSoup& soup, std::vector<std::vector<unsigned char>>& layers, std::string& error) {
    // True with no layers means the tile holds nothing to walk on; only false is a failure, and
    // then error says why. On failure layers may already hold some entries, so callers clear it.
    layers.clear();
    if (sources.empty()) return true;
    rcContext ctx(false);
    TileScratch t;

    const int w = g.tileSize + 2 * g.border;
    const float bcs = static_cast<float>(g.border) * g.cs;
    Vector3 vmin = volume.min(), vmax = volume.max();
    // The field covers the tile and its border sideways and the whole volume in height. With 64
    // cells of 0.25 and border 6, w is 76, tileWorld is 16, and tile x = 1 runs from 14.5 to 33.5.
    float bmin[3] = {static_cast<float>(key.x) * g.tileWorld - bcs, vmin.y, static_cast<float>(key.z) * g.tileWorld - bcs};
    float bmax[3] = {static_cast<float>(key.x + 1) * g.tileWorld + bcs, vmax.y,
                     static_cast<float>(key.z + 1) * g.tileWorld + bcs};
    // A volume without height has no room for spans, which counts as an empty tile and not as an
    // error.
    if (bmax[1] <= bmin[1]) return true;

    t.hf = rcAllocHeightfield();
    if (!t.hf || !rcCreateHeightfield(&ctx, *t.hf, w, w, bmin, bmax, g.cs, g.ch)) {
        error = "out of memory for a heightfield";
        return false;
    }

    // Clearing keeps the capacity, so the buffer settles at the size of the largest tile.
    soup.verts.clear();
    soup.areas.clear();
    for (const TileSource& src : sources) AppendTouching(*src.soup, t.hf->bmin, t.hf->bmax, soup);
    if (!soup.areas.empty() &&
        !rcRasterizeTriangles(&ctx, soup.verts.data(), soup.areas.data(), static_cast<int>(soup.areas.size()), *t.hf,
                              g.walkableClimb)) {
        error = "could not rasterise triangles";
        return false;
    }

    // solid shapes fill their inside, so that no floor is found within a wall or a box
    const float maxUnits = static_cast<float>(RC_SPAN_MAX_HEIGHT);
    // Top of the volume in height units, capped at the largest height a span can hold.
    const float spanTop = std::min(maxUnits, (bmax[1] - bmin[1]) / g.ch);
    for (const TileSource& src : sources) {
        const BuildShape* s = src.shape;
        if (!IsSolid(*s)) continue;
        const SolidColumns columns(*s);
        Vector3 lo = s->bounds.min(), hi = s->bounds.max();
        // Only cells under the shape's bounds are visited, cut to the field. A shape wholly beside
        // the field gives x0 > x1 or z0 > z1, and the loops do not run.
        int x0 = std::max(0, static_cast<int>(std::floor((lo.x - bmin[0]) / g.cs)));
        int x1 = std::min(w - 1, static_cast<int>(std::floor((hi.x - bmin[0]) / g.cs)));
        int z0 = std::max(0, static_cast<int>(std::floor((lo.z - bmin[2]) / g.cs)));
        int z1 = std::min(w - 1, static_cast<int>(std::floor((hi.z - bmin[2]) / g.cs)));
        for (int z = z0; z <= z1; ++z) {
            for (int x = x0; x <= x1; ++x) {
                // Each column is judged by the vertical line through its cell's centre.
                float cx = bmin[0] + (static_cast<float>(x) + 0.5f) * g.cs;
                float cz = bmin[2] + (static_cast<float>(z) + 0.5f) * g.cs;
                float y0, y1;
                if (!columns.Interval(cx, cz, y0, y1)) continue;
                float s0 = (y0 - bmin[1]) / g.ch, s1 = (y1 - bmin[1]) / g.ch;
                if (s1 < 0 || s0 > spanTop) continue;
                // Rounds outwards to whole units: 2.3 to 5.1 fills 2 to 6. A run with no height,
                // such as 4 to 4, is given one unit.
                int smin = static_cast<int>(std::floor(Mathf::Clamp(s0, 0.0f, spanTop)));
                int smax = static_cast<int>(std::ceil(Mathf::Clamp(s1, 0.0f, spanTop)));
                if (smax <= smin) smax = smin + 1;
                // At the very top the extra unit would pass the limit, so the span is moved down
                // by one instead of becoming empty.
                if (smax > RC_SPAN_MAX_HEIGHT) {
                    smax = RC_SPAN_MAX_HEIGHT;
                    if (smin >= smax) smin = smax - 1;
                }
                // Where spans merge and their tops differ by at most walkableClimb, Recast keeps
                // the larger area id. Null is the smallest, so the walkable top laid down by the
                // triangles survives the filling.
                if (!rcAddSpan(&ctx, *t.hf, x, z, static_cast<unsigned short>(smin), static_cast<unsigned short>(smax),
                               RC_NULL_AREA, g.walkableClimb)) {
                    error = "out of memory for spans";
                    return false;
                }
            }
        }
    }

    // Order matters: the first filter can make spans walkable again, while the next two only take
    // walkability away. Run last, it could bring back ledges and low spots they had cleared.
    rcFilterLowHangingWalkableObstacles(&ctx, g.walkableClimb, *t.hf);
    rcFilterLedgeSpans(&ctx, g.walkableHeight, g.walkableClimb, *t.hf);
    rcFilterWalkableLowHeightSpans(&ctx, g.walkableHeight, *t.hf);

    t.chf = rcAllocCompactHeightfield();
    if (!t.chf || !rcBuildCompactHeightfield(&ctx, g.walkableHeight, g.walkableClimb, *t.hf, *t.chf)) {
        error = "could not build the compact heightfield";
        return false;
    }
    // The compact field replaces this one. The pointer must be nulled, or TileScratch would free
    // it a second time.
    rcFreeHeightField(t.hf);
    t.hf = nullptr;

    // the mesh covers the build volume only
    for (int z = 0; z < w; ++z) {
        for (int x = 0; x < w; ++x) {
            float cx = bmin[0] + (static_cast<float>(x) + 0.5f) * g.cs;
            float cz = bmin[2] + (static_cast<float>(z) + 0.5f) * g.cs;
            // Runs before the erosion, so the edge of the volume counts as an obstacle and the
            // walkable area ends an agent's radius short of it.
            if (cx >= vmin.x && cx <= vmax.x && cz >= vmin.z && cz <= vmax.z) continue;
            const rcCompactCell& c = t.chf->cells[x + z * w];
            for (unsigned i = c.index, n = c.index + c.count; i < n; ++i) t.chf->areas[i] = RC_NULL_AREA;
        }
    }

    if (!rcErodeWalkableArea(&ctx, g.walkableRadius, *t.chf)) {
        error = "could not erode the walkable area";
        return false;
    }
    t.lset = rcAllocHeightfieldLayerSet();
    // The layers leave the border off again; it was there only so that filters and erosion could
    // see the neighbourhood.
    if (!t.lset || !rcBuildHeightfieldLayers(&ctx, *t.chf, g.border, g.walkableHeight, *t.lset)) {
        error = "could not split the tile into layers";
        return false;
    }

    for (int i = 0; i < t.lset->nlayers; ++i) {
        const rcHeightfieldLayer& L = t.lset->layers[i];
        dtTileCacheLayerHeader header;
        // Zeroed first, so that any padding stored along with the header has fixed bytes.
        std::memset(&header, 0, sizeof header);
        header.magic = DT_TILECACHE_MAGIC;
        header.version = DT_TILECACHE_VERSION;
        header.tx = key.x;
        // The tile cache calls its second ground axis y; here that is world z, also for height,
        // miny and maxy below.
        header.ty = key.z;
        header.tlayer = i;
        std::memcpy(header.bmin, L.bmin, sizeof header.bmin);
        std::memcpy(header.bmax, L.bmax, sizeof header.bmax);
        // TileGrid::From keeps a tile under 256 cells, so these fit in a byte.
        header.width = static_cast<unsigned char>(L.width);
        header.height = static_cast<unsigned char>(L.height);
        header.minx = static_cast<unsigned char>(L.minx);
        header.maxx = static_cast<unsigned char>(L.maxx);
        header.miny = static_cast<unsigned char>(L.miny);
        header.maxy = static_cast<unsigned char>(L.maxy);
        header.hmin = static_cast<unsigned short>(L.hmin);
        header.hmax = static_cast<unsigned short>(L.hmax);
        unsigned char* data = nullptr;
        int size = 0;
        dtStatus st = dtBuildTileCacheLayer(LayerCompressor(), &header, L.heights, L.areas, L.cons, &data, &size);
        if (dtStatusFailed(st) || !data) {
            error = "could not store a tile layer";
            return false;
        }
        // The layer is copied out because the buffer belongs to Detour's allocator and goes back
        // through dtFree.
        layers.emplace_back(data, data + size);
        dtFree(data);
    }
    return true;
}

}  // namespace

// ---------------------------------------------------------------- the job

std::unique_ptr<BuildJob> PlanJob(const NavMeshBuildSettings& settings, const std::vector<NavMeshBuildSource>& sources,
                                  const Bounds& bounds) {
    auto job = std::make_unique<BuildJob>();
    job->settings = settings;
    job->shapes.reserve(sources.size());
    for (const NavMeshBuildSource& src : sources) {
        // Left out before the volume is resolved, so such a box neither widens it nor reaches a
        // tile. Indices into job.shapes can therefore differ from those into sources.
        if (src.shape == NavMeshBuildSourceShape::ModifierBox) continue;
        job->shapes.push_back(MakeShape(src));
    }
    job->volume = ResolveVolume(bounds, job->shapes);
    return job;
}

void RunJob(BuildJob& job) {
    const TileGrid g = TileGrid::From(job.settings);
    job.tiles.clear();
    job.rebuiltTiles = 0;
    if (job.volume.extents.x <= 0 && job.volume.extents.z <= 0) return;

    Vector3 vmin = job.volume.min(), vmax = job.volume.max();
    TileKey t0 = g.TileAt(vmin.x, vmin.z);
    // The end is exclusive: with tiles 16 wide, a volume ending at 32 has last tile 1, where
    // TileAt would name tile 2 and add a strip of no width. For a volume of no width on a tile
    // edge this falls below t0, hence the max that follows.
    TileKey t1 = {static_cast<int>(std::ceil(vmax.x / g.tileWorld)) - 1, static_cast<int>(std::ceil(vmax.z / g.tileWorld)) - 1};
    t1.x = std::max(t1.x, t0.x);
    t1.z = std::max(t1.z, t0.z);
    const int nx = t1.x - t0.x + 1, nz = t1.z - t0.z + 1;
    // Multiplied in 64 bits, as the product of two ints may overflow, and checked before any
    // per-tile memory is taken.
    if (static_cast<long long>(nx) * nz > 1'000'000) {
        job.errors.push_back("the build volume needs more than a million tiles");
        return;
    }

    // which shapes reach which tile (a tile rasterises a border around itself)
    std::vector<std::vector<int>> bins(static_cast<size_t>(nx) * nz);
    const float reach = static_cast<float>(g.border) * g.cs;
    for (size_t i = 0; i < job.shapes.size(); ++i) {
        const Bounds& b = job.shapes[i].bounds;
        Vector3 lo = b.min(), hi = b.max();
        if (hi.y < vmin.y || lo.y > vmax.y) continue;
        // Shapes are widened by the border: with tiles 16 wide and a reach of 1.5, one ending at x
        // = 15 also goes to tile 1, whose field starts at 14.5.
        TileKey a = g.TileAt(lo.x - reach, lo.z - reach), c = g.TileAt(hi.x + reach, hi.z + reach);
        for (int z = std::max(a.z, t0.z); z <= std::min(c.z, t1.z); ++z)
            for (int x = std::max(a.x, t0.x); x <= std::min(c.x, t1.x); ++x)
                bins[static_cast<size_t>(z - t0.z) * nx + (x - t0.x)].push_back(static_cast<int>(i));
    }

    // Settings that shape a tile, shared by all hashes. Border and tile width are not listed since
    // they follow from the radius, cell size and tile size. A new setting that BuildTile reads
    // must be added here, or old tiles would pass as current.
    Hasher common;
    common.F(g.cs);
    common.F(g.ch);
    common.I(g.tileSize);
    common.I(g.walkableHeight);
    common.I(g.walkableClimb);
    common.I(g.walkableRadius);
    common.F(g.walkableSlopeCos);

    job.tiles.resize(bins.size());
    std::vector<size_t> todo;
    for (int z = 0; z < nz; ++z) {
        for (int x = 0; x < nx; ++x) {
            size_t idx = static_cast<size_t>(z) * nx + x;
            TileOutput& out = job.tiles[idx];
            out.key = {t0.x + x, t0.z + z};
            std::vector<uint64_t> hs;
            hs.reserve(bins[idx].size());
            for (int si : bins[idx]) hs.push_back(job.shapes[static_cast<size_t>(si)].hash);
            // Sorted so that listing the same sources in another order does not rebuild the tile.
            std::sort(hs.begin(), hs.end());
            Hasher h = common;
            // the part of the volume this tile sees
            float tx0 = static_cast<float>(out.key.x) * g.tileWorld - reach, tx1 = tx0 + g.tileWorld + 2 * reach;
            float tz0 = static_cast<float>(out.key.z) * g.tileWorld - reach, tz1 = tz0 + g.tileWorld + 2 * reach;
            // Sideways only the stretch of volume within the tile's field counts, so moving a far
            // edge leaves this tile's hash alone. The full height goes in, because spans are
            // measured from vmin.y.
            h.F(std::max(vmin.x, tx0));
            h.F(std::min(vmax.x, tx1));
            h.F(std::max(vmin.z, tz0));
            h.F(std::min(vmax.z, tz1));
            h.F(vmin.y);
            h.F(vmax.y);
            h.I(static_cast<int64_t>(hs.size()));
            h.Bytes(hs.data(), hs.size() * sizeof(uint64_t));
            out.hash = h.h;
            auto prev = job.previous.find(out.key);
            // Skipped tiles stay in job.tiles with their key and hash but without layers, and
            // rebuilt tells them apart.
            if (prev != job.previous.end() && prev->second == out.hash) continue;
            out.rebuilt = true;
            todo.push_back(idx);
        }
    }
    job.rebuiltTiles = static_cast<int>(todo.size());

    // the surface triangles of every shape a rebuilt tile reaches, worked out once each
    std::vector<char> needed(job.shapes.size(), 0);
    for (size_t idx : todo)
        for (int si : bins[idx]) needed[static_cast<size_t>(si)] = 1;
    std::vector<size_t> wanted;
    for (size_t i = 0; i < needed.size(); ++i)
        if (needed[i]) wanted.push_back(i);
    std::vector<TriangleSoup> soups(job.shapes.size());

    const unsigned cores = static_cast<unsigned>(UsableCores());
    // A positive job.threads wins; otherwise it is the usable cores, at most 8. More threads than
    // tiles would be idle: 16 cores and 3 tiles give 3. With nothing to do n is still 1.
    unsigned n = job.threads > 0 ? static_cast<unsigned>(job.threads) : std::min(cores, 8u);
    n = std::max(1u, std::min<unsigned>(n, static_cast<unsigned>(todo.size())));

    // One slot per tile to build, so workers can report without a lock.
    std::vector<std::string> errors(todo.size());
    std::atomic<size_t> nextShape{0}, nextTile{0};
    // Must count exactly the workers started below; with fewer arriving, the wait would not end.
    std::barrier soupsDone(static_cast<std::ptrdiff_t>(n));
    auto worker = [&] {
        // The counter hands each index to one worker, so no two write the same soup.
        for (size_t k; (k = nextShape.fetch_add(1)) < wanted.size();)
            ShapeTriangles(job.shapes[wanted[k]], g.walkableSlopeCos, soups[wanted[k]]);
        // A tile may need a soup another worker is making, so no tile starts before all soups are
        // done. From here on they are only read.
        soupsDone.arrive_and_wait();
        std::vector<TileSource> sources;
        TriangleSoup scratch;
        TileArena arena;
        for (size_t k; (k = nextTile.fetch_add(1)) < todo.size();) {
            size_t idx = todo[k];
            sources.clear();
            for (int si : bins[idx])
                sources.push_back({&job.shapes[static_cast<size_t>(si)], &soups[static_cast<size_t>(si)]});
            TileOutput& out = job.tiles[idx];
            bool built;
            {
                // Ends before the meshes are made, so only BuildTile's Recast memory comes from
                // the arena. The layers live in ordinary vectors and outlast it.
                TileArenaScope scope(arena);
                built = BuildTile(g, out.key, job.volume, sources, scratch, out.layers, errors[k]);
            }
            if (!built) {
                // Drops layers stored before the failure, so that half a tile is not taken for a
                // whole one. The tile stays marked as rebuilt.
                out.layers.clear();
                continue;
            }
            // the mesh tiles too, so the main thread only links them in
            out.meshes.clear();
            for (const auto& layer : out.layers) out.meshes.push_back(MakeLayerMesh(job.settings, layer));
        }
    };
    // A single worker runs on the calling thread, and the barrier of one lets it through at once.
    if (n <= 1) {
        worker();
    } else {
        std::vector<std::thread> pool;
        for (unsigned i = 0; i < n; ++i) pool.emplace_back(worker);
        for (auto& th : pool) th.join();
    }
    // Collected after the joins and in tile order, so the messages' order does not depend on the
    // threads.
    for (size_t k = 0; k < todo.size(); ++k)
        if (!errors[k].empty()) {
            const TileKey& key = job.tiles[todo[k]].key;
            job.errors.push_back("tile (" + std::to_string(key.x) + ", " + std::to_string(key.z) + "): " + errors[k]);
        }
}

void BuildStaleTiles(BuildJob& job, const std::map<TileKey, uint64_t>& current) {
    const TileGrid g = TileGrid::From(job.settings);
    const float reach = static_cast<float>(g.border) * g.cs;
    Vector3 vmin = job.volume.min(), vmax = job.volume.max();
    std::vector<const BuildShape*> shapes;
    std::vector<TriangleSoup> soups;
    std::vector<TileSource> sources;
    TriangleSoup scratch;
    for (TileOutput& t : job.tiles) {
        if (t.rebuilt) continue;
        auto it = current.find(t.key);
        // Tiles RunJob left out are fine as long as the current map still has their hash; one that
        // is gone or changed since needs its layers after all.
        if (it != current.end() && it->second == t.hash) continue;
        float x0 = static_cast<float>(t.key.x) * g.tileWorld - reach, x1 = x0 + g.tileWorld + 2 * reach;
        float z0 = static_cast<float>(t.key.z) * g.tileWorld - reach, z1 = z0 + g.tileWorld + 2 * reach;
        shapes.clear();
        for (const BuildShape& s : job.shapes) {
            Vector3 lo = s.bounds.min(), hi = s.bounds.max();
            if (hi.y < vmin.y || lo.y > vmax.y) continue;
            // The bins of RunJob are gone by now, so the shapes are found again by comparing
            // bounds with the tile's field, border included.
            if (hi.x < x0 || lo.x > x1 || hi.z < z0 || lo.z > z1) continue;
            shapes.push_back(&s);
        }
        // Sized before any address is taken: sources points into this vector, which must not grow
        // while BuildTile runs.
        soups.assign(shapes.size(), TriangleSoup{});
        sources.clear();
        for (size_t i = 0; i < shapes.size(); ++i) {
            ShapeTriangles(*shapes[i], g.walkableSlopeCos, soups[i]);
            sources.push_back({shapes[i], &soups[i]});
        }
        std::string error;
        // Set before the outcome is known, so a tile that fails counts as rebuilt with no layers,
        // as in RunJob. No arena is active here unless the caller opened one.
        t.rebuilt = true;
        ++job.rebuiltTiles;
        if (!BuildTile(g, t.key, job.volume, sources, scratch, t.layers, error)) {
            t.layers.clear();
            job.errors.push_back("tile (" + std::to_string(t.key.x) + ", " + std::to_string(t.key.z) + "): " + error);
        }
    }
}

}  // namespace ash::navdetail
