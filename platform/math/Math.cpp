/*
 * Converts between quaternions and the two other ways of giving a rotation, Euler angles and a
 * look direction, and blends two rotations. The formulas for angles assume the y * x * z order
 * that Quaternion::Euler() builds, so the two must change together. Inputs to Slerp are expected
 * to be of unit length; results are normalised again to take out rounding.
 */
#include "platform/math/Math.h"

namespace ash {

namespace {
float Wrap360(float deg) {
    float r = std::fmod(deg, 360.0f);
    if (r < 0) r += 360.0f;
    // A tiny negative remainder such as -1e-6 plus 360 rounds to exactly 360, which must become 0.
    if (r >= 360.0f) r -= 360.0f;
    return r;
}
}  // namespace

Vector3 Quaternion::eulerAngles() const {
    // inverse of Euler(): q = qy * qx * qz
    Quaternion q = Normalized();
    float sinx = 2.0f * (q.w * q.x - q.y * q.z);
    sinx = Mathf::Clamp(sinx, -1.0f, 1.0f);
    float ex, ey, ez;
    // Near straight up or down, yaw and roll turn about the same axis; beyond about 89.2 degrees
    // the pitch snaps to 90.
    if (std::fabs(sinx) > 0.9999f) {
        // gimbal lock: put all of the yaw/roll into y
        ex = std::copysign(90.0f, sinx);
        ey = std::atan2(-2.0f * (q.x * q.z - q.w * q.y), 1.0f - 2.0f * (q.y * q.y + q.z * q.z)) * Mathf::Rad2Deg;
        ez = 0.0f;
    } else {
        ex = std::asin(sinx) * Mathf::Rad2Deg;
        ey = std::atan2(2.0f * (q.x * q.z + q.w * q.y), 1.0f - 2.0f * (q.x * q.x + q.y * q.y)) * Mathf::Rad2Deg;
        ez = std::atan2(2.0f * (q.x * q.y + q.w * q.z), 1.0f - 2.0f * (q.x * q.x + q.z * q.z)) * Mathf::Rad2Deg;
    }
    return {Wrap360(ex), Wrap360(ey), Wrap360(ez)};
}

Quaternion Quaternion::Slerp(const Quaternion& a, const Quaternion& bIn, float t) {
    t = Mathf::Clamp01(t);
    Quaternion b = bIn;
    float d = Dot(a, b);
    // q and -q are the same rotation, so flipping one end takes the shorter arc.
    if (d < 0) {
        b = {-b.x, -b.y, -b.z, -b.w};
        d = -d;
    }
    // For nearly equal rotations sin(th) approaches 0 and the division below would lose precision.
    if (d > 0.9995f) {
        Quaternion r{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t};
        return r.Normalized();
    }
    float th = std::acos(d);
    float s = std::sin(th);
    float wa = std::sin((1 - t) * th) / s, wb = std::sin(t * th) / s;
    return Quaternion{a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb}.Normalized();
}

Quaternion Quaternion::LookRotation(const Vector3& forwardIn, const Vector3& upIn) {
    Vector3 f = forwardIn.normalized();
    if (f.sqrMagnitude() == 0) return identity();
    Vector3 r = Vector3::Cross(upIn, f).normalized();
    if (r.sqrMagnitude() == 0) r = Vector3::right();
    Vector3 u = Vector3::Cross(f, r);
    // rotation matrix columns r, u, f -> quaternion
    float m00 = r.x, m01 = u.x, m02 = f.x;
    float m10 = r.y, m11 = u.y, m12 = f.y;
    float m20 = r.z, m21 = u.z, m22 = f.z;
    float tr = m00 + m11 + m22;
    Quaternion q;
    // Each branch divides by four times a component known to be large, never one near zero.
    // Looking along +x gives a trace of 1, s = 2.83 and y = w = 0.707, a 90 degree yaw.
    if (tr > 0) {
        float s = std::sqrt(tr + 1.0f) * 2;
        q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
    } else if (m00 > m11 && m00 > m22) {
        float s = std::sqrt(1.0f + m00 - m11 - m22) * 2;
        q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
    } else if (m11 > m22) {
        float s = std::sqrt(1.0f + m11 - m00 - m22) * 2;
        q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
    } else {
        float s = std::sqrt(1.0f + m22 - m00 - m11) * 2;
        q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
    }
    return q.Normalized();
}

}  // namespace ash
