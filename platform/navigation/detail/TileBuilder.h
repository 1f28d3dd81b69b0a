#pragma once
/// Internal to the navigation seam: turns build sources into the compressed walkable
/// layers of mesh tiles. Tiles sit on a fixed world grid (tile (0, 0) starts at the world
/// origin), so a later refresh finds the same tiles again. A tile's result depends only on
/// the sources touching it, the settings and the build volume; its hash says whether a
/// refresh must rebuild it. Everything here may run on a worker thread: it reads only the
/// copied shapes.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/navigation/NavMeshTypes.h"

namespace ash::navdetail {

struct TileKey {
    int x = 0;
    int z = 0;
    auto operator<=>(const TileKey&) const = default;
};

/// A build source reduced to plain geometry, safe to hand to another thread.
struct BuildShape {
    NavMeshBuildSourceShape shape = NavMeshBuildSourceShape::Box;
    Vector3 position;
    Quaternion rotation;
    Vector3 scale = Vector3::one();
    Vector3 size = Vector3::one();
    std::shared_ptr<const NavMeshSourceMesh> mesh;
    unsigned char areaId = 1;  ///< area id in the voxel grid (0 = solid, not walkable)
    Bounds bounds;
    uint64_t hash = 0;
};

/// Voxel grid measures derived from the settings.
struct TileGrid {
    float cs = 0.1666667f;  ///< cell size, metres
    float ch = 0.0833333f;  ///< cell height, metres
    int tileSize = 64;      ///< cells per tile side
    int border = 6;         ///< cells of extra border rasterised around a tile
    int walkableHeight = 24;
    int walkableClimb = 9;
    int walkableRadius = 3;
    float walkableSlopeCos = 0.7071f;
    float tileWorld = 10.6666667f;  ///< metres per tile side

    static TileGrid From(const NavMeshBuildSettings& s);
    /// The tile holding a world point.
    TileKey TileAt(float x, float z) const;
};

/// The area id in the voxel grid of a designer area (Not Walkable gives solid).
unsigned char AreaToVoxel(int area);
/// The designer area of a voxel area id.
int VoxelToArea(unsigned char id);

/// Copies a source into a shape (and computes its bounds and hash).
BuildShape MakeShape(const NavMeshBuildSource& src);

/// Frees a Detour mesh tile's data (dtFree).
void FreeMeshData(unsigned char* data);

/// A Detour mesh tile made on a worker from one of a tile's layers, as the tile cache makes
/// it from that layer when no obstacle is cut into it.
struct LayerMesh {
    enum class State { Failed, Empty, Built };
    State state = State::Failed;  ///< Empty: the layer has no polygon (no mesh tile)
    std::unique_ptr<unsigned char, void (*)(unsigned char*)> data{nullptr, &FreeMeshData};  ///< Built only
    int size = 0;  ///< bytes of `data`
};

/// One tile's result: its hash, and its compressed layers when it was (re)built.
struct TileOutput {
    TileKey key;
    uint64_t hash = 0;
    bool rebuilt = false;
    std::vector<std::vector<unsigned char>> layers;
    /// The mesh tile of each layer (same index) when the workers made them; else empty.
    std::vector<LayerMesh> meshes;
};

/// Everything a build needs, copied on the main thread; Run fills `tiles`.
struct BuildJob {
    NavMeshBuildSettings settings;
    Bounds volume;  ///< the world volume the mesh covers
    std::vector<BuildShape> shapes;
    /// Tile hashes of the mesh being refreshed; a tile whose hash is unchanged is kept.
    std::map<TileKey, uint64_t> previous;
    std::vector<TileOutput> tiles;  ///< every tile of the volume, in key order
    int rebuiltTiles = 0;
    std::vector<std::string> errors;
    int threads = 0;  ///< worker threads for the tiles (0 = as many as the process may use, at most 8)
};

/// A job for these sources (copied now), without previous hashes.
std::unique_ptr<BuildJob> PlanJob(const NavMeshBuildSettings& settings, const std::vector<NavMeshBuildSource>& sources,
                                  const Bounds& bounds);

/// The volume used for a build: `bounds` itself, or (when it has no size) the box around
/// all shapes.
Bounds ResolveVolume(const Bounds& bounds, const std::vector<BuildShape>& shapes);

/// Builds every tile of the job whose hash changed. Deterministic: the result does not
/// depend on the thread count.
void RunJob(BuildJob& job);

/// Builds, on the calling thread, the tiles a finished job kept because their hash matched
/// the mesh as it stood when the job was planned, but that no longer match `current` (the
/// mesh was changed in between).
void BuildStaleTiles(BuildJob& job, const std::map<TileKey, uint64_t>& current);

}  // namespace ash::navdetail
