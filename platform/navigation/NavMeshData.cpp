/*
 * Forwards questions about a navigation mesh to the tile store, which is created with the object
 * and owned by it.
 */
#include "platform/navigation/NavMeshData.h"

#include "platform/navigation/detail/MeshStore.h"

namespace ash {

NavMeshData::NavMeshData(int agentTypeID) : store_(std::make_unique<navdetail::MeshStore>(agentTypeID)) {}
// Defined here because destroying the unique_ptr needs the complete MeshStore type, which the
// header only forward declares.
NavMeshData::~NavMeshData() = default;

int NavMeshData::agentTypeID() const { return store_->agentTypeID(); }
bool NavMeshData::isBuilt() const { return store_->built(); }
Bounds NavMeshData::sourceBounds() const { return store_->volume(); }
NavMeshBuildSettings NavMeshData::buildSettings() const { return store_->settings(); }
int NavMeshData::tileCount() const { return store_->tileCount(); }
int NavMeshData::lastRebuiltTiles() const { return store_->lastRebuiltTiles(); }

}  // namespace ash
