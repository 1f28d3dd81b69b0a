/*
 * Turns build settings into voxel grid sizes, compares build sources by value and measures paths.
 */
#include "platform/navigation/NavMeshTypes.h"

#include <algorithm>

#include "platform/navigation/detail/TileBuilder.h"

namespace ash {

float NavMeshBuildSettings::CellSize() const {
    // The default radius of 0.5 gives cells of about 0.167 m, so a 64-cell tile spans about 10.7
    // m.
    float cs = overrideVoxelSize ? voxelSize : agentRadius / 3.0f;
    // below a centimetre the grid only costs memory
    return std::max(cs, 0.01f);
}

int NavMeshBuildSettings::TileSizeCells() const { return overrideTileSize ? std::clamp(tileSize, 16, 128) : 64; }

Bounds NavMeshBuildSource::WorldBounds() const { return navdetail::MakeShape(*this).bounds; }

bool NavMeshBuildSource::operator==(const NavMeshBuildSource& o) const {
    if (shape != o.shape || !(position == o.position) || !(rotation == o.rotation) || !(scale == o.scale) ||
        !(size == o.size) || area != o.area || !(component == o.component))
        return false;
    // One shared mesh, or none on both sides, matches without comparing vertices.
    if (mesh == o.mesh) return true;
    if (!mesh || !o.mesh) return false;
    return *mesh == *o.mesh;
}

float NavMeshPath::Length() const {
    float d = 0;
    // Starting at 1 leaves an empty or one-corner path at length 0.
    for (size_t i = 1; i < corners.size(); ++i) d += Vector3::Distance(corners[i - 1], corners[i]);
    return d;
}

}  // namespace ash
