#include "platform/physics/AabbCachingWorld.h"

#include <cstring>
#include <typeinfo>

namespace ash::detail {

namespace {

bool SamePose(const btTransform& a, const btTransform& b) {
    // bit for bit: a box computed from these bits is the box computed from those
    return std::memcmp(&a, &b, sizeof(btTransform)) == 0;
}

bool SameVector(const btVector3& a, const btVector3& b) { return std::memcmp(&a, &b, sizeof(btVector3)) == 0; }

// The broadphase's stage lists are linked through links[0] (toward the head) and links[1]
// (toward the tail); a proxy joins a list at its head.
void Unlink(btDbvtProxy* item, btDbvtProxy*& head) {
    if (item->links[0]) item->links[0]->links[1] = item->links[1];
    else head = item->links[1];
    if (item->links[1]) item->links[1]->links[0] = item->links[0];
}

void PushFront(btDbvtProxy* item, btDbvtProxy*& head) {
    item->links[0] = nullptr;
    item->links[1] = head;
    if (head) head->links[0] = item;
    head = item;
}

}  // namespace

bool AabbCachingWorld::Keepable(const btCollisionObject& obj) {
    const btCollisionShape* shape = obj.getCollisionShape();
    return obj.isStaticObject() && shape && shape->getUserIndex2() > 0;
}

bool AabbCachingWorld::Holds(const KeptBox& k, const btCollisionObject& obj) {
    const btCollisionShape* shape = obj.getCollisionShape();
    return k.object == &obj && k.shape == shape && k.mark == shape->getUserIndex2() &&
           k.flags == obj.getCollisionFlags() && SamePose(k.pose, obj.getWorldTransform());
}

void AabbCachingWorld::Keep(KeptBox& k, btCollisionObject& obj) {
    const btCollisionShape* shape = obj.getCollisionShape();
    k.object = &obj;
    k.shape = shape;
    k.mark = shape->getUserIndex2();
    k.flags = obj.getCollisionFlags();
    k.pose = obj.getWorldTransform();
    m_broadphasePairCache->getAabb(obj.getBroadphaseHandle(), k.min, k.max);
}

void AabbCachingWorld::HandOver(btBroadphaseProxy* handle, const KeptBox& k) {
    // btDbvtBroadphase::setAabb of a proxy in the dynamic set, given the very box it holds
    // and whose tree leaf contains that box (as a leaf always does once the proxy has been
    // placed), does no more than this: the box meets the leaf, so the update of a moving
    // proxy is tried, and the tree's update returns at once (the leaf contains the box): no
    // tree change, no update counted as done, nothing to collide. It counts the call, takes
    // the proxy out of its stage list, writes back the box it holds, and puts it at the head
    // of the current stage's list. A NaN anywhere fails the tests (so does any other case):
    // the library call then does what it does.
    if (dbvt_ && handle) {
        auto* p = static_cast<btDbvtProxy*>(handle);
        if (p->stage >= 0 && p->stage < btDbvtBroadphase::STAGECOUNT && p->leaf && SameVector(p->m_aabbMin, k.min) &&
            SameVector(p->m_aabbMax, k.max)) {
            const btDbvtVolume box = btDbvtVolume::FromMM(k.min, k.max);
            if (Intersect(p->leaf->volume, box) && p->leaf->volume.Contain(box)) {
                btDbvtBroadphase& bp = *dbvt_;
                ++bp.m_updates_call;
                Unlink(p, bp.m_stageRoots[p->stage]);
                p->stage = bp.m_stageCurrent;
                PushFront(p, bp.m_stageRoots[bp.m_stageCurrent]);
                ++shortHandOvers_;
                return;
            }
        }
    }
    m_broadphasePairCache->setAabb(handle, k.min, k.max, m_dispatcher1);
}

void AabbCachingWorld::updateAabbs() {
    // only a plain btDbvtBroadphase's setAabb is known well enough to be done here; with
    // deferred collisions left to the library as well
    dbvt_ = nullptr;
    if (m_broadphasePairCache && typeid(*m_broadphasePairCache) == typeid(btDbvtBroadphase)) {
        auto* bp = static_cast<btDbvtBroadphase*>(m_broadphasePairCache);
        if (!bp->m_deferedcollide) dbvt_ = bp;
    }
    // the same walk as the library's: every object (or every active one), in list order
    const int n = m_collisionObjects.size();
    if (kept_.size() < static_cast<size_t>(n)) kept_.resize(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        btCollisionObject* obj = m_collisionObjects[i];
        if (!m_forceUpdateAllAabbs && !obj->isActive()) continue;
        KeptBox& k = kept_[static_cast<size_t>(i)];
        // a static object's box comes from its shape and pose only, and always goes to the
        // broadphase (moving objects also depend on their predicted pose: computed each time)
        const bool keepable = Keepable(*obj);
        if (keepable && Holds(k, *obj)) {
            HandOver(obj->getBroadphaseHandle(), k);
            continue;
        }
        updateSingleAabb(obj);
        if (keepable) Keep(k, *obj);
        else k.object = nullptr;
    }
}

void AabbCachingWorld::UpdateSingleAabbKept(btCollisionObject* obj) {
    updateSingleAabb(obj);
    const int i = obj->getWorldArrayIndex();
    if (!Keepable(*obj) || i < 0 || i >= m_collisionObjects.size() || m_collisionObjects[i] != obj) return;
    if (kept_.size() <= static_cast<size_t>(i)) kept_.resize(static_cast<size_t>(m_collisionObjects.size()));
    Keep(kept_[static_cast<size_t>(i)], *obj);
}

}  // namespace ash::detail
