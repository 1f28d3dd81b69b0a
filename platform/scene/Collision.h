#pragma once
/// What the physics step hands to behaviours in their collision callbacks.

#include <vector>

#include "platform/math/Math.h"

namespace ash {

class Collider;
class GameObject;

struct ContactPoint {
    Vector3 point;
    Vector3 normal;
    float separation = 0;
};

struct Collision {
    Collider* collider = nullptr;      ///< the other object's collider
    GameObject* gameObject = nullptr;  ///< the other object
    std::vector<ContactPoint> contacts;
    Vector3 relativeVelocity;
};

}  // namespace ash
