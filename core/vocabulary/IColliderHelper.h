#pragma once
/// The receiver of contacts forwarded by a collider relay.

#include "platform/scene/Collision.h"

namespace ash {

class Collider;
class Transform;

class IColliderHelper {
public:
    virtual ~IColliderHelper() = default;
    /// 1. `contact` is none for trigger contacts.
    virtual void EnterCollider(Collider* collider, Transform* sender, const Collision* contact) = 0;
    /// 2.
    virtual void StayCollider(Collider* collider, Transform* sender, const Collision* contact) = 0;
    /// 3.
    virtual void ExitCollider(Collider* collider, Transform* sender, const Collision* contact) = 0;
};

}  // namespace ash
