#pragma once
/// Sits on a scene object whose shape can change (a building that is built or upgraded, a
/// path block that opens, a heap that is cleared) and asks the scene's navigation mesh
/// updater to refresh the walkable area around it. The object carries a collider of its
/// own whose bounds enclose everything the object can become. Owners of such objects call
/// UpdateGeometry after the change.
///
/// The helper remembers the colliders it contributed at the last collection (those of the
/// active objects of its subtree, plus `includeCollidersList`, minus
/// `exceptCollidersList`): a refresh takes their sources out of the walkable area's build.

#include <vector>

#include "core/vocabulary/INavMeshGeometry.h"
#include "navigation/NavMeshUpdater.h"
#include "platform/physics/Collider.h"
#include "platform/scene/Behaviour.h"

namespace ash {

class GeometryHelperForNavMeshUpdater : public Behaviour, public INavMeshGeometry {
    ASH_COMPONENT(GeometryHelperForNavMeshUpdater)
public:
    // ---- fields, in declaration order ----
    /// Never counted as the object's geometry. Designer-set.
    std::vector<Ref<Collider>> exceptCollidersList;
    /// Counted although they lie elsewhere in the scene. Designer-set.
    std::vector<Ref<Collider>> includeCollidersList;
    /// What the object contributed at the last collection.
    std::vector<Ref<Collider>> collectedList;
    /// The scene's updater, found at the first frame.
    Ref<NavMeshUpdater> navMeshUpdater;

    template <class F>
    static void Describe(F& f) {
        f.Field("exceptCollidersList", &GeometryHelperForNavMeshUpdater::exceptCollidersList);
        f.Field("includeCollidersList", &GeometryHelperForNavMeshUpdater::includeCollidersList);
    }

    /// First frame: finds the updater; the colliders are collected at the end of that frame.
    void Start() override;
    void LateUpdate() override;

    /// The object's geometry has changed: its old sources leave the build and the walkable
    /// area is rebuilt (after the updater's delay). The collected list is then made again
    /// (`collectNewColliders`) or emptied at once; the refresh works on the old list.
    /// Without a collider on the object itself: "Bounds collider not set", nothing else.
    /// @param[in] collectNewColliders  true when the object still has (new) geometry that
    ///                                 agents must walk around, false when it is gone
    void UpdateGeometry(bool collectNewColliders) override;

    /// The colliders of the active objects of the subtree, plus the included ones, minus
    /// the excepted ones, into collectedList.
    void CollectColliders();

    void DumpState(nlohmann::json& out) const override;

private:
    bool collectPending_ = false;
};

}  // namespace ash
