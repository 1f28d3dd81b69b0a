#pragma once
/// The built walkable mesh of one agent type: tiles on a fixed world grid. A surface owns
/// one; it becomes walkable for agents and queries once added to the navigation system
/// (NavMesh::AddNavMeshData or the surface's AddData). Refreshing it in place rebuilds only
/// the tiles whose sources changed.

#include <memory>
#include <string>

#include "platform/navigation/NavMeshTypes.h"

namespace ash {

namespace navdetail {
class MeshStore;
}

class NavMeshData {
public:
    explicit NavMeshData(int agentTypeID = 0);
    ~NavMeshData();
    NavMeshData(const NavMeshData&) = delete;
    NavMeshData& operator=(const NavMeshData&) = delete;

    std::string name;

    int agentTypeID() const;
    /// True once a build has produced the mesh (it may still have no walkable tile).
    bool isBuilt() const;
    /// The world volume the last build covered.
    Bounds sourceBounds() const;
    /// The settings of the last build.
    NavMeshBuildSettings buildSettings() const;
    /// Tiles holding walkable area.
    int tileCount() const;
    /// Tiles the last build or refresh actually rebuilt.
    int lastRebuiltTiles() const;

    navdetail::MeshStore& store() { return *store_; }
    const navdetail::MeshStore& store() const { return *store_; }

private:
    std::unique_ptr<navdetail::MeshStore> store_;
};

}  // namespace ash
