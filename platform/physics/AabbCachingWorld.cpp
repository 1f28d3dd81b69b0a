#include "platform/physics/AabbCachingWorld.h"

#include <cstring>
#include <typeinfo>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace ash::detail {

namespace {

// The bit-for-bit comparisons of the kept pose and box, and the box tests of the
// broadphase's setAabb, done a 16-byte block at a time where the processor can.
#if defined(__SSE2__) && !defined(BT_USE_DOUBLE_PRECISION)
static_assert(sizeof(btVector3) == 16 && sizeof(btTransform) == 64);

__m128i Equal16(const void* a, const void* b) {
    return _mm_cmpeq_epi8(_mm_loadu_si128(static_cast<const __m128i*>(a)), _mm_loadu_si128(static_cast<const __m128i*>(b)));
}
bool All(__m128i m) { return _mm_movemask_epi8(m) == 0xFFFF; }

bool SamePose(const btTransform& a, const btTransform& b) {
    // bit for bit: a box computed from these bits is the box computed from those
    const auto* x = reinterpret_cast<const unsigned char*>(&a);
    const auto* y = reinterpret_cast<const unsigned char*>(&b);
    return All(_mm_and_si128(_mm_and_si128(Equal16(x, y), Equal16(x + 16, y + 16)),
                             _mm_and_si128(Equal16(x + 32, y + 32), Equal16(x + 48, y + 48))));
}

bool SameBox(const btVector3& min, const btVector3& max, const btVector3& keptMin, const btVector3& keptMax) {
    return All(_mm_and_si128(Equal16(&min, &keptMin), Equal16(&max, &keptMax)));
}

/// Whether the box (mi, mx) meets the volume (btDbvt's Intersect) and the volume contains
/// it (its Contain), on x, y and z; a NaN fails both. (When the volume contains the box
/// neither holds a NaN, and then this Intersect and the library's own agree.)
bool MeetsAndContains(const btDbvtVolume& v, const btVector3& mi, const btVector3& mx) {
    const __m128 vmi = _mm_loadu_ps(v.Mins().m_floats), vmx = _mm_loadu_ps(v.Maxs().m_floats);
    const __m128 bmi = _mm_loadu_ps(mi.m_floats), bmx = _mm_loadu_ps(mx.m_floats);
    const __m128 contains = _mm_and_ps(_mm_cmple_ps(vmi, bmi), _mm_cmple_ps(bmx, vmx));
    const __m128 meets = _mm_and_ps(_mm_cmple_ps(vmi, bmx), _mm_cmple_ps(bmi, vmx));
    return (_mm_movemask_ps(_mm_and_ps(contains, meets)) & 7) == 7;
}
#else
bool SamePose(const btTransform& a, const btTransform& b) { return std::memcmp(&a, &b, sizeof(btTransform)) == 0; }

bool SameBox(const btVector3& min, const btVector3& max, const btVector3& keptMin, const btVector3& keptMax) {
    return std::memcmp(&min, &keptMin, sizeof(btVector3)) == 0 && std::memcmp(&max, &keptMax, sizeof(btVector3)) == 0;
}

bool MeetsAndContains(const btDbvtVolume& v, const btVector3& mi, const btVector3& mx) {
    const btDbvtVolume box = btDbvtVolume::FromMM(mi, mx);
    return Intersect(v, box) && v.Contain(box);
}
#endif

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

inline bool AabbCachingWorld::Keepable(const btCollisionObject& obj) {
    const btCollisionShape* shape = obj.getCollisionShape();
    return obj.isStaticObject() && shape && shape->getUserIndex2() > 0;
}

inline bool AabbCachingWorld::Holds(const KeptBox& k, const btCollisionObject& obj) {
    // k.object is set only for a keepable object, with its shape, mark and flags: the same
    // shape, mark and flags now mean it is still keepable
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

inline void AabbCachingWorld::HandOver(btBroadphaseProxy* handle, const KeptBox& k) {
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
        if (p->stage >= 0 && p->stage < btDbvtBroadphase::STAGECOUNT && p->leaf &&
            SameBox(p->m_aabbMin, p->m_aabbMax, k.min, k.max) && MeetsAndContains(p->leaf->volume, k.min, k.max)) {
            btDbvtBroadphase& bp = *dbvt_;
            ++bp.m_updates_call;
            Unlink(p, bp.m_stageRoots[p->stage]);
            p->stage = bp.m_stageCurrent;
            PushFront(p, bp.m_stageRoots[bp.m_stageCurrent]);
            ++shortHandOvers_;
            return;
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
        if (Holds(k, *obj)) {
            HandOver(obj->getBroadphaseHandle(), k);
            continue;
        }
        updateSingleAabb(obj);
        if (Keepable(*obj)) Keep(k, *obj);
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
