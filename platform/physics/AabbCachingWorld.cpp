#include <cstring>

#include "platform/physics/BulletPrivate.h"

namespace ash::detail {

namespace {

bool SamePose(const btTransform& a, const btTransform& b) {
    // bit for bit: a box computed from these bits is the box computed from those
    return std::memcmp(&a, &b, sizeof(btTransform)) == 0;
}

}  // namespace

void AabbCachingWorld::updateAabbs() {
    // the same walk as the library's: every object (or every active one), in list order
    const int n = m_collisionObjects.size();
    if (kept_.size() < static_cast<size_t>(n)) kept_.resize(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        btCollisionObject* obj = m_collisionObjects[i];
        if (!m_forceUpdateAllAabbs && !obj->isActive()) continue;
        KeptBox& k = kept_[static_cast<size_t>(i)];
        const btCollisionShape* shape = obj->getCollisionShape();
        // a static object's box comes from its shape and pose only, and always goes to the
        // broadphase (moving objects also depend on their predicted pose: computed each time)
        const bool keepable = obj->isStaticObject() && shape && shape->getUserIndex2() > 0;
        if (keepable && k.object == obj && k.shape == shape && k.mark == shape->getUserIndex2() &&
            k.flags == obj->getCollisionFlags() && SamePose(k.pose, obj->getWorldTransform())) {
            m_broadphasePairCache->setAabb(obj->getBroadphaseHandle(), k.min, k.max, m_dispatcher1);
            continue;
        }
        updateSingleAabb(obj);
        if (!keepable) {
            k.object = nullptr;
            continue;
        }
        k.object = obj;
        k.shape = shape;
        k.mark = shape->getUserIndex2();
        k.flags = obj->getCollisionFlags();
        k.pose = obj->getWorldTransform();
        m_broadphasePairCache->getAabb(obj->getBroadphaseHandle(), k.min, k.max);
    }
}

}  // namespace ash::detail
