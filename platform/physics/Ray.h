#pragma once
/// A ray: an origin and a unit direction (world units).

#include "platform/math/Math.h"

namespace ash {

struct Ray {
    Vector3 origin;
    Vector3 direction = Vector3::forward();
    Ray() = default;
    /// The direction is normalised (a zero direction stays zero).
    Ray(const Vector3& o, const Vector3& d) : origin(o), direction(d.normalized()) {}
    /// The point `distance` units along the ray.
    Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace ash
