/*
 * Plain value types that the engine copies freely, with the arithmetic defined inline. Scalar
 * helpers in Mathf feed the vector, quaternion and colour blends, and quaternions turn vectors
 * through cross products. Angles are degrees at the interface and become radians only inside the
 * trigonometric calls. Rotating a vector and comparing or blending rotations assume unit
 * quaternions, which AngleAxis gives for a non-zero axis. Degenerate input to the normalising
 * methods yields a zero vector or the identity instead of NaN.
 */
#pragma once
/// Vectors, quaternions, colours and bounds in the engine's conventions: left-handed,
/// y up, z forward; Euler angles in degrees applied z, then x, then y.

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace ash {

struct Mathf {
    static constexpr float PI = 3.14159265358979323846f;
    static constexpr float Deg2Rad = PI / 180.0f;
    static constexpr float Rad2Deg = 180.0f / PI;
    // The smallest normal float, not the spacing of floats near 1, so it is far too small as a
    // general tolerance.
    static constexpr float Epsilon = 1.17549435e-38f;

    // A NaN fails both comparisons and comes back unchanged. Needs lo <= hi.
    static float Clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
    static float Clamp01(float v) { return Clamp(v, 0.0f, 1.0f); }
    static float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
    static float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
    // The result must fit an int: converting a float outside that range is undefined. The same
    // holds for the two other conversions below.
    static int CeilToInt(float v) { return static_cast<int>(std::ceil(v)); }
    static int FloorToInt(float v) { return static_cast<int>(std::floor(v)); }
    /// Rounds to the nearest integer; halves go to the even neighbour.
    static float Round(float v) { return std::nearbyint(v); }
    // With the default rounding mode 2.5 gives 2 and 3.5 gives 4, unlike std::round.
    static int RoundToInt(float v) { return static_cast<int>(std::nearbyint(v)); }
    /// The engine's float comparison: equal within a tolerance scaled to the operands.
    static bool Approximately(float a, float b) {
        // Around 1000 the tolerance is 0.001. The Epsilon term is a floor for operands at or near
        // 0; without it the strict comparison would call two zeros different.
        return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), Epsilon * 8.0f);
    }
    /// The shortest signed turn from `current` to `target`, degrees in (-180, 180].
    static float DeltaAngle(float current, float target) {
        // fmod keeps the sign of the difference and stays within 360 either way, so one correction
        // is enough. From 350 to 10 the difference is -340, which becomes 20.
        float d = std::fmod(target - current, 360.0f);
        if (d > 180.0f) d -= 360.0f;
        else if (d <= -180.0f) d += 360.0f;
        return d;
    }
    /// `current` turned towards `target` by at most `maxDelta` degrees, the short way.
    static float MoveTowardsAngle(float current, float target, float maxDelta) {
        const float d = DeltaAngle(current, target);
        if (-maxDelta < d && d < maxDelta) return target;
        // Aims at the target's equivalent nearest to `current`, so the result is not wrapped: from
        // 350 towards 10 by at most 15 gives 365.
        return MoveTowards(current, current + d, maxDelta);
    }
    // Never overshoots for maxDelta >= 0. A negative maxDelta fails the arrival test and steps
    // away from the target.
    static float MoveTowards(float current, float target, float maxDelta) {
        if (std::fabs(target - current) <= maxDelta) return target;
        return current + (target > current ? maxDelta : -maxDelta);
    }
};

struct Vector2 {
    float x = 0, y = 0;
    constexpr Vector2() = default;
    constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}
    Vector2 operator+(const Vector2& o) const { return {x + o.x, y + o.y}; }
    Vector2 operator-(const Vector2& o) const { return {x - o.x, y - o.y}; }
    Vector2 operator*(float s) const { return {x * s, y * s}; }
    bool operator==(const Vector2& o) const = default;
    float magnitude() const { return std::sqrt(x * x + y * y); }
};

struct Vector3 {
    float x = 0, y = 0, z = 0;
    constexpr Vector3() = default;
    constexpr Vector3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}

    static constexpr Vector3 zero() { return {0, 0, 0}; }
    static constexpr Vector3 one() { return {1, 1, 1}; }
    static constexpr Vector3 up() { return {0, 1, 0}; }
    static constexpr Vector3 down() { return {0, -1, 0}; }
    static constexpr Vector3 forward() { return {0, 0, 1}; }
    static constexpr Vector3 back() { return {0, 0, -1}; }
    static constexpr Vector3 right() { return {1, 0, 0}; }
    static constexpr Vector3 left() { return {-1, 0, 0}; }

    Vector3 operator+(const Vector3& o) const { return {x + o.x, y + o.y, z + o.z}; }
    Vector3 operator-(const Vector3& o) const { return {x - o.x, y - o.y, z - o.z}; }
    Vector3 operator-() const { return {-x, -y, -z}; }
    Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
    Vector3 operator/(float s) const { return {x / s, y / s, z / s}; }
    Vector3& operator+=(const Vector3& o) { x += o.x; y += o.y; z += o.z; return *this; }
    Vector3& operator-=(const Vector3& o) { x -= o.x; y -= o.y; z -= o.z; return *this; }
    Vector3& operator*=(float s) { x *= s; y *= s; z *= s; return *this; }
    /// Exact component equality (the game compares standing points this way).
    bool operator==(const Vector3& o) const = default;

    float sqrMagnitude() const { return x * x + y * y + z * z; }
    float magnitude() const { return std::sqrt(sqrMagnitude()); }
    // The result has length 1, or is exactly zero for vectors no longer than 1e-5. Callers can
    // therefore detect a missing direction by comparing sqrMagnitude() with 0, as LookRotation
    // does.
    Vector3 normalized() const {
        float m = magnitude();
        return m > 1e-5f ? *this / m : zero();
    }
    static float Dot(const Vector3& a, const Vector3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    // Order matters, since swapping the operands flips the sign. In these axes up x forward is
    // right: (0,1,0) x (0,0,1) = (1,0,0).
    static Vector3 Cross(const Vector3& a, const Vector3& b) {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    static float Distance(const Vector3& a, const Vector3& b) { return (a - b).magnitude(); }
    static Vector3 Scale(const Vector3& a, const Vector3& b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    static Vector3 Lerp(const Vector3& a, const Vector3& b, float t) {
        t = Mathf::Clamp01(t);
        return a + (b - a) * t;
    }
    static Vector3 LerpUnclamped(const Vector3& a, const Vector3& b, float t) { return a + (b - a) * t; }
    static Vector3 MoveTowards(const Vector3& current, const Vector3& target, float maxDelta) {
        Vector3 d = target - current;
        float m = d.magnitude();
        // The zero test matters when maxDelta is negative: the first test then fails even at the
        // target, and d / m would be 0 / 0.
        if (m <= maxDelta || m == 0.0f) return target;
        return current + d / m * maxDelta;
    }
    static Vector3 Min(const Vector3& a, const Vector3& b) {
        return {std::min(a.x, b.x), std::min(a.y, b.y), std::min(a.z, b.z)};
    }
    static Vector3 Max(const Vector3& a, const Vector3& b) {
        return {std::max(a.x, b.x), std::max(a.y, b.y), std::max(a.z, b.z)};
    }
};
inline Vector3 operator*(float s, const Vector3& v) { return v * s; }

/// Component-wise absolute value.
inline Vector3 Abs(const Vector3& v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }
/// The largest absolute component (a scale's reach on a sphere or capsule radius).
inline float MaxAbs(const Vector3& v) { return std::max({std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}); }

struct Quaternion {
    // The default is the identity rotation, hence w = 1; four zeros would not be a rotation.
    float x = 0, y = 0, z = 0, w = 1;
    constexpr Quaternion() = default;
    constexpr Quaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
    static constexpr Quaternion identity() { return {0, 0, 0, 1}; }

    // The right operand acts first: (a * b) * v equals a * (b * v). A child's rotation therefore
    // goes on the right of its parent's, and Euler() lists its factors in reverse order of
    // application.
    Quaternion operator*(const Quaternion& q) const {
        return {w * q.x + x * q.w + y * q.z - z * q.y,
                w * q.y + y * q.w + z * q.x - x * q.z,
                w * q.z + z * q.w + x * q.y - y * q.x,
                w * q.w - x * q.x - y * q.y - z * q.z};
    }
    Vector3 operator*(const Vector3& v) const {
        // v' = q v q*, expanded
        Vector3 u{x, y, z};
        // Two cross products replace two quaternion products, valid only at unit length. A 90
        // degree yaw has y = w = 0.707; for v = (0,0,1), t is (1.414,0,0), and the sum (0,0,1) +
        // (1,0,0) + (0,0,-1) is (1,0,0).
        Vector3 t = Vector3::Cross(u, v) * 2.0f;
        return v + t * w + Vector3::Cross(u, t);
    }
    // Compares components, so q and -q differ here although they turn vectors alike; Angle()
    // treats them as equal.
    bool operator==(const Quaternion& o) const = default;

    static Quaternion AngleAxis(float degrees, const Vector3& axis) {
        Vector3 n = axis.normalized();
        // Quaternions hold the sine and cosine of half the angle, because the rotation applies the
        // quaternion twice, once on each side of the vector.
        float h = degrees * Mathf::Deg2Rad * 0.5f;
        float s = std::sin(h);
        return {n.x * s, n.y * s, n.z * s, std::cos(h)};
    }
    /// Rotation by z degrees about z, then x about x, then y about y.
    static Quaternion Euler(float ex, float ey, float ez) {
        return AngleAxis(ey, Vector3::up()) * AngleAxis(ex, Vector3::right()) * AngleAxis(ez, Vector3::forward());
    }
    static Quaternion Euler(const Vector3& e) { return Euler(e.x, e.y, e.z); }
    Quaternion Inverse() const {
        float n = x * x + y * y + z * z + w * w;
        // Dividing by the squared length makes this a true inverse for quaternions that are not of
        // unit length too. A zero quaternion has none and gives the identity.
        if (n <= 0) return identity();
        return {-x / n, -y / n, -z / n, w / n};
    }
    Quaternion Normalized() const {
        float n = std::sqrt(x * x + y * y + z * z + w * w);
        if (n <= 1e-9f) return identity();
        return {x / n, y / n, z / n, w / n};
    }
    /// Euler angles in degrees, each in [0, 360).
    Vector3 eulerAngles() const;
    static float Dot(const Quaternion& a, const Quaternion& b) {
        return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    }
    static float Angle(const Quaternion& a, const Quaternion& b) {
        // The absolute value makes q and -q count as one rotation, and the cap keeps rounding from
        // pushing acos outside its domain.
        float d = std::min(std::fabs(Dot(a, b)), 1.0f);
        // Turns under about 0.16 degrees report 0, where acos would magnify rounding in the dot
        // product. For a 90 degree turn d is 0.707, acos gives 45 degrees, and doubling restores
        // 90.
        return d > 1.0f - 1e-6f ? 0.0f : std::acos(d) * 2.0f * Mathf::Rad2Deg;
    }
    static Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t);
    static Quaternion LookRotation(const Vector3& forward, const Vector3& up = Vector3::up());
};

struct Color {
    // Opaque black by default; alpha must be given as 0 for a transparent colour.
    float r = 0, g = 0, b = 0, a = 1;
    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}
    bool operator==(const Color& o) const = default;
    static constexpr Color white() { return {1, 1, 1, 1}; }
    static constexpr Color black() { return {0, 0, 0, 1}; }
    static constexpr Color red() { return {1, 0, 0, 1}; }
    static constexpr Color green() { return {0, 1, 0, 1}; }
    static constexpr Color yellow() { return {1, 0.92f, 0.016f, 1}; }
    static constexpr Color clear() { return {0, 0, 0, 0}; }
    static Color Lerp(const Color& a, const Color& b, float t) {
        t = Mathf::Clamp01(t);
        return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
    }
};

/// An axis-aligned box given by its centre and its half size.
struct Bounds {
    Vector3 center;
    Vector3 extents;
    Bounds() = default;
    // Takes the full size but stores half of it: a size of (2,2,2) gives extents of (1,1,1).
    Bounds(const Vector3& c, const Vector3& size) : center(c), extents(size * 0.5f) {}
    Vector3 size() const { return extents * 2.0f; }
    Vector3 min() const { return center - extents; }
    Vector3 max() const { return center + extents; }
    // Points on the faces count as inside.
    bool Contains(const Vector3& p) const {
        Vector3 lo = min(), hi = max();
        return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y && p.z >= lo.z && p.z <= hi.z;
    }
    bool Intersects(const Bounds& o) const {
        // Boxes overlap only if their ranges meet on all three axes; boxes that merely touch count
        // as intersecting.
        Vector3 a0 = min(), a1 = max(), b0 = o.min(), b1 = o.max();
        return a0.x <= b1.x && a1.x >= b0.x && a0.y <= b1.y && a1.y >= b0.y && a0.z <= b1.z && a1.z >= b0.z;
    }
    void Encapsulate(const Vector3& p) {
        // Both corners are taken before center and extents change, since min() and max() derive
        // from both. A default box is a point at the origin and keeps it: adding (4,0,0) gives
        // center (2,0,0) and extents (2,0,0). To enclose only a set of points, start from the
        // first one.
        Vector3 lo = Vector3::Min(min(), p), hi = Vector3::Max(max(), p);
        center = (lo + hi) * 0.5f;
        extents = (hi - lo) * 0.5f;
    }
    void Encapsulate(const Bounds& b) {
        // The two opposite corners are enough because both boxes are axis-aligned.
        Encapsulate(b.min());
        Encapsulate(b.max());
    }
};

}  // namespace ash
