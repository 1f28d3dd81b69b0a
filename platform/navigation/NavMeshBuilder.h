#pragma once
/// Collecting build sources from the scene and building mesh data from them.
///
/// Sources are the shapes of the colliders (box, sphere, capsule, mesh) on active objects,
/// in object creation order. A collider's object must be on a layer of the included mask;
/// disabled colliders are left out. A markup whose root is the collider's object or one of
/// its parents changes the source (the deepest such markup wins): it is left out, or takes
/// the markup's area.

#include <memory>
#include <vector>

#include "platform/navigation/AsyncOperation.h"
#include "platform/navigation/NavMeshData.h"
#include "platform/navigation/NavMeshTypes.h"

namespace ash {

class Collider;

struct NavMeshBuilder {
    /// Every source of the running scene (`root` = none), or of `root`'s subtree.
    /// `results` is replaced.
    static void CollectSources(Transform* root, int includedLayerMask, NavMeshCollectGeometry geometry, int defaultArea,
                               const std::vector<NavMeshBuildMarkup>& markups, std::vector<NavMeshBuildSource>& results);
    /// The sources of the running scene whose world box meets `includedWorldBounds`.
    static void CollectSources(const Bounds& includedWorldBounds, int includedLayerMask, NavMeshCollectGeometry geometry,
                               int defaultArea, const std::vector<NavMeshBuildMarkup>& markups,
                               std::vector<NavMeshBuildSource>& results);
    /// The source of one collider with the given area; false for a collider that gives none.
    static bool SourceOf(const Collider& collider, int area, NavMeshBuildSource& out);

    /// A new mesh for `settings` from `sources`, covering `bounds` (a box with no size =
    /// the box around all sources). Built at once.
    static std::shared_ptr<NavMeshData> BuildNavMeshData(const NavMeshBuildSettings& settings,
                                                          const std::vector<NavMeshBuildSource>& sources,
                                                          const Bounds& bounds);
    /// Rebuilds `data` in place at once: tiles outside `bounds` are dropped, tiles whose
    /// sources changed are rebuilt, the others kept. False on a build error (logged).
    static bool UpdateNavMeshData(NavMeshData& data, const NavMeshBuildSettings& settings,
                                  const std::vector<NavMeshBuildSource>& sources, const Bounds& bounds);
    /// The same in the background (the sources are copied now). The result is swapped in at
    /// a fixed frame boundary of the current engine; see AsyncOperation. Refreshes of one
    /// mesh take effect in the order they were started.
    static std::shared_ptr<AsyncOperation> UpdateNavMeshDataAsync(const std::shared_ptr<NavMeshData>& data,
                                                                  const NavMeshBuildSettings& settings,
                                                                  const std::vector<NavMeshBuildSource>& sources,
                                                                  const Bounds& bounds);
};

}  // namespace ash
