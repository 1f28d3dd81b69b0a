#pragma once
/// Internal to the navigation seam (includes Detour): the live mesh behind a NavMeshData.
/// It keeps every tile's layers (the source of truth), a tile cache that turns layers plus
/// carving obstacles into mesh tiles, the Detour mesh itself and a query object. Main
/// thread only.

#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>
#include <DetourTileCache.h>

#include <array>
#include <map>
#include <string>
#include <vector>

#include "platform/navigation/detail/NearestMemo.h"
#include "platform/navigation/detail/TileBuilder.h"

namespace ash::navdetail {

/// Poly flag of a designer area: one bit each for areas 0–14, a shared bit for 15–31.
unsigned short AreaFlag(int area);
/// The poly flags an area mask lets through.
unsigned short MaskToFlags(int areaMask);

/// Travel cost per area (index = designer area).
using AreaCosts = std::array<float, NavMeshAreas::Count>;

/// A query filter for an area mask and the area costs.
dtQueryFilter MakeFilter(int areaMask, const AreaCosts& costs);

/// A carving obstacle as the tile cache sees it.
struct CarveShape {
    bool box = false;
    Vector3 center;       ///< box: centre; cylinder: centre of its base
    Vector3 halfExtents;  ///< box only
    float yRadians = 0;   ///< box only
    float radius = 0;     ///< cylinder only
    float height = 0;     ///< cylinder only
    bool operator==(const CarveShape&) const = default;
    Bounds WorldBounds() const;
};

/// The tile cache's parameters for these settings (no tile or obstacle room set).
dtTileCacheParams CacheParams(const NavMeshBuildSettings& settings);

/// Makes the Detour mesh tile of one stored layer (the bytes a tile build gives) the way the
/// tile cache does when no obstacle touches the layer: regions, contours, polygons, poly
/// flags by area. Reads only its arguments: safe on any thread.
LayerMesh MakeLayerMesh(const NavMeshBuildSettings& settings, const std::vector<unsigned char>& layer);

class MeshStore {
public:
    explicit MeshStore(int agentTypeID) : agentTypeID_(agentTypeID) {}
    ~MeshStore();
    MeshStore(const MeshStore&) = delete;

    int agentTypeID() const { return agentTypeID_; }
    bool built() const { return nav_ != nullptr; }
    const NavMeshBuildSettings& settings() const { return settings_; }
    const Bounds& volume() const { return volume_; }
    /// Changes whenever the Detour mesh object is replaced (agents must be placed again).
    uint64_t generation() const { return generation_; }
    /// Changes whenever tiles of the Detour mesh may have been removed, added or rebuilt,
    /// and whenever the mesh or its query object is set up again or let go: every change
    /// of what a query on the mesh reads.
    uint64_t tileChanges() const { return tileChanges_; }
    int tileCount() const;
    int layerCount() const;
    int lastRebuiltTiles() const { return lastRebuilt_; }
    /// A hash of every stored tile layer (in tile order) and of every Detour mesh tile's
    /// bytes (in slot order, links included): equal hashes mean meshes built alike.
    uint64_t ContentHash() const;

    /// Tile hashes to diff a refresh against (none when the settings differ).
    std::map<TileKey, uint64_t> HashesFor(const NavMeshBuildSettings& s) const;
    /// Swaps a finished job in. Tiles outside the job's volume are dropped, changed tiles
    /// replaced, unchanged ones kept. False (with `error`) when the mesh cannot hold it.
    bool Apply(BuildJob& job, std::string& error);

    // ---- carving obstacles (keyed by the obstacle's id) ----
    void SetCarve(uint64_t id, const CarveShape& shape);
    void RemoveCarve(uint64_t id);
    bool HasCarve(uint64_t id) const { return carves_.count(id) != 0; }
    /// Processes the queued obstacle changes until the mesh is up to date.
    void FlushCarves();

    // ---- queries ----
    dtNavMesh* nav() const { return nav_; }
    dtNavMeshQuery* query() const { return query_; }
    /// The nearest polygon within a box around `p` (metres); 0 when none. `onMesh` gets the
    /// nearest point on it, and is left as it was when there is none. Answers are kept
    /// while the mesh stands still (see NearestMemo): the same as a fresh search, bit for bit.
    dtPolyRef FindNearest(const Vector3& p, const Vector3& halfExtents, const dtQueryFilter& f, Vector3& onMesh) const;
    /// Nearest-polygon queries answered from the kept answers so far.
    uint64_t nearestKeptAnswers() const { return nearestKept_; }
    /// Designer area of a polygon (-1 for none).
    int AreaOf(dtPolyRef ref) const;
    /// Path between two points already on the mesh; returns the status.
    NavMeshPathStatus FindPath(dtPolyRef startRef, const Vector3& start, dtPolyRef endRef, const Vector3& end,
                               const dtQueryFilter& f, std::vector<Vector3>& corners) const;

private:
    bool Init(int capacity, std::string& error);
    void Release();
    void ClearColumn(const TileKey& k);
    /// Puts a tile's layers into the tile cache and their mesh tiles into the mesh; `made`
    /// holds the mesh tiles the workers made for them (null: the tile cache makes them).
    bool AddColumn(const TileKey& k, const std::vector<std::vector<unsigned char>>& layers,
                   std::vector<LayerMesh>* made);
    /// True when a live obstacle's list of touched layers holds `ref`.
    bool Carved(dtCompressedTileRef ref) const;
    bool QueueCarve(uint64_t id);
    void ReapplyCarves(const std::vector<TileKey>* changed);

    struct TileRecord {
        uint64_t hash = 0;
        std::vector<std::vector<unsigned char>> layers;
    };
    struct Carve {
        CarveShape shape;
        dtObstacleRef ref = 0;
    };

    int agentTypeID_;
    NavMeshBuildSettings settings_;
    TileGrid grid_;
    Bounds volume_;
    std::map<TileKey, TileRecord> tiles_;
    std::map<uint64_t, Carve> carves_;
    int pendingRequests_ = 0;
    int capacity_ = 0;
    uint64_t generation_ = 0;
    uint64_t tileChanges_ = 0;
    int lastRebuilt_ = 0;
    dtNavMesh* nav_ = nullptr;
    dtTileCache* cache_ = nullptr;
    dtNavMeshQuery* query_ = nullptr;
    struct MeshProcess;
    MeshProcess* process_ = nullptr;
    mutable NearestMemo nearest_;
    mutable uint64_t nearestKept_ = 0;
};

}  // namespace ash::navdetail
