#pragma once
/// A position or a set of Euler angles in a form the save file can hold (a value type),
/// and the two conversions to and from the engine vector. Nothing is rounded.

#include "platform/math/Math.h"

namespace ash {

struct Vector3Serialized {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    constexpr Vector3Serialized() = default;
    constexpr Vector3Serialized(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}

    bool operator==(const Vector3Serialized&) const = default;
};

struct ExtensionClasses {
    /// Copies x, y, z of an engine vector into a new record.
    static constexpr Vector3Serialized ConvertToVector3Serialized(const Vector3& vector) {
        return Vector3Serialized(vector.x, vector.y, vector.z);
    }
    /// The engine vector (x, y, z) of a record.
    static constexpr Vector3 ConvertToVector3(const Vector3Serialized& record) {
        return Vector3(record.x, record.y, record.z);
    }
};

}  // namespace ash
