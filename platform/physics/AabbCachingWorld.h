#pragma once
/// Private to the physics seam: the dynamics world that keeps the static objects' boxes.

#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>

#include <vector>

namespace ash::detail {

/// A dynamics world that keeps the bounding box it last computed for each static object,
/// with the shape and pose it came from, and hands the broadphase the kept box while
/// those stay the same. The broadphase gets the same calls, with the same boxes, in the same
/// order as when every box is computed afresh each step, so it grows the same tree and
/// finds the same pairs; only the recomputing is saved. Only shapes marked here are kept
/// (shapes never change after they are built; the mark tells a new shape from an old one
/// that had the same address).
///
/// A kept box that a plain btDbvtBroadphase already holds, inside the proxy's tree leaf,
/// is handed over without the library call (see HandOver): the proxy moves to the
/// broadphase's current stage list and the update is counted, exactly as the call does.
class AabbCachingWorld : public btDiscreteDynamicsWorld {
public:
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;
    void updateAabbs() override;
    /// Gives a newly built shape its own mark.
    void MarkShape(btCollisionShape& shape) { shape.setUserIndex2(++shapeMarks_); }
    /// updateSingleAabb for an object of this world that was just placed; a static one's new
    /// box is kept too, so the next step's walk hands it over without computing it again.
    void UpdateSingleAabbKept(btCollisionObject* obj);
    /// Kept boxes handed over without the library's setAabb so far.
    unsigned long long shortHandOvers() const { return shortHandOvers_; }

private:
    struct KeptBox {
        const btCollisionObject* object = nullptr;
        const btCollisionShape* shape = nullptr;
        int mark = 0;
        int flags = 0;
        btTransform pose;
        btVector3 min, max;
    };
    /// Whether the object's box could be kept at all: a static object with a marked shape.
    static bool Keepable(const btCollisionObject& obj);
    /// Whether `k` still holds the box of `obj` (same object, shape, mark, flags, pose bits).
    static bool Holds(const KeptBox& k, const btCollisionObject& obj);
    /// Keeps the box the broadphase now holds for `obj` (a keepable object) in `k`.
    void Keep(KeptBox& k, btCollisionObject& obj);
    /// setAabb(proxy, k.min, k.max) of the broadphase, in effect.
    void HandOver(btBroadphaseProxy* proxy, const KeptBox& k);

    std::vector<KeptBox> kept_;  ///< by the object's place in the world's object list
    int shapeMarks_ = 0;
    /// The broadphase of the running walk when it is a plain btDbvtBroadphase with collisions
    /// not deferred (null: every box goes through its setAabb).
    btDbvtBroadphase* dbvt_ = nullptr;
    unsigned long long shortHandOvers_ = 0;
};

}  // namespace ash::detail
