/*
 * Passes trigger and collision callbacks on to one receiver, which Start looks up once and keeps
 * in a Ref. Each callback checks that Ref, so contacts that come before Start, or with no receiver
 * found, are dropped.
 */
#include "navigation/ColliderHelper.h"

#include "platform/scene/GameObject.h"

namespace ash {

void ColliderHelper::Start() {
    MainRefs::Start();
    colliderHelper = Ref<IColliderHelper>(gameObject()->GetComponentInParent<IColliderHelper>(true));
}

void ColliderHelper::OnTriggerEnter(Collider& other) {
    // A null third argument marks a trigger contact; the collision callbacks pass the address of
    // their record there, which a receiver should not keep after the call.
    if (IColliderHelper* r = colliderHelper.get()) r->EnterCollider(&other, transform(), nullptr);
}
void ColliderHelper::OnTriggerStay(Collider& other) {
    if (IColliderHelper* r = colliderHelper.get()) r->StayCollider(&other, transform(), nullptr);
}
void ColliderHelper::OnTriggerExit(Collider& other) {
    if (IColliderHelper* r = colliderHelper.get()) r->ExitCollider(&other, transform(), nullptr);
}
void ColliderHelper::OnCollisionEnter(const Collision& c) {
    if (IColliderHelper* r = colliderHelper.get()) r->EnterCollider(c.collider, transform(), &c);
}
void ColliderHelper::OnCollisionStay(const Collision& c) {
    if (IColliderHelper* r = colliderHelper.get()) r->StayCollider(c.collider, transform(), &c);
}
void ColliderHelper::OnCollisionExit(const Collision& c) {
    if (IColliderHelper* r = colliderHelper.get()) r->ExitCollider(c.collider, transform(), &c);
}

}  // namespace ash
