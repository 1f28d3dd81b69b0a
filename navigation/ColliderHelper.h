#pragma once
/// Forwards the contacts of the colliders on its object to the first IColliderHelper on
/// that object or above it: trigger contacts without a collision record, collisions with
/// theirs. Without a receiver nothing is forwarded.

#include "core/MainRefs.h"
#include "core/vocabulary/IColliderHelper.h"

namespace ash {

class ColliderHelper : public MainRefs {
    ASH_COMPONENT(ColliderHelper)
public:
    /// The receiver found at the first frame, or none.
    Ref<IColliderHelper> colliderHelper;

    void Start() override;
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerStay(Collider& other) override;
    void OnTriggerExit(Collider& other) override;
    void OnCollisionEnter(const Collision& c) override;
    void OnCollisionStay(const Collision& c) override;
    void OnCollisionExit(const Collision& c) override;
};

}  // namespace ash
