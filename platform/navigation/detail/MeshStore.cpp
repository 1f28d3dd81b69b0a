/*
 * Turns finished build jobs into a live Detour mesh, cuts obstacles into it and answers
 * nearest-polygon and path queries. Apply merges a job's layers into tiles_, then either sets
 * everything up again through Init or swaps just the changed columns with ClearColumn and
 * AddColumn, and ends by cutting the carves again. Carve changes are queued in the tile cache and
 * reach the mesh when FlushCarves runs. Steps that alter tiles raise tileChanges_, which
 * FindNearest passes to its memo so that no answer outlives the mesh it came from. MakeLayerMesh
 * uses nothing of the store, so its results can be prepared beforehand and adopted by AddColumn.
 */
#include "platform/navigation/detail/MeshStore.h"

#include <DetourAlloc.h>
#include <DetourCommon.h>
#include <DetourNavMeshBuilder.h>
#include <DetourTileCacheBuilder.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <set>

#include "platform/navigation/detail/LayerCompressor.h"

namespace ash::navdetail {

// Area 3 gives 0x0008, while areas 15 and 20 both give 0x8000, so a filter cannot tell those two
// apart by flag. A negative area gives 0, which no include mask matches.
unsigned short AreaFlag(int area) {
    if (area < 0) return 0;
    return static_cast<unsigned short>(area < 15 ? (1u << area) : 0x8000u);
}

// Folds bits 15 and up into the shared flag: mask 0x10005 (areas 0, 2 and 16) becomes 0x8005,
// which lets area 15 through as well. A mask of -1 becomes 0xffff.
unsigned short MaskToFlags(int areaMask) {
    auto m = static_cast<unsigned int>(areaMask);
    unsigned short f = static_cast<unsigned short>(m & 0x7fffu);
    if (m >> 15) f |= 0x8000u;
    return f;
}

dtQueryFilter MakeFilter(int areaMask, const AreaCosts& costs) {
    dtQueryFilter f;
    f.setIncludeFlags(MaskToFlags(areaMask));
    f.setExcludeFlags(0);
    // Costs are looked up by the area number stored in the polygon, not by its flag, so areas that
    // share the top flag still keep separate costs.
    for (int a = 0; a < NavMeshAreas::Count; ++a) f.setAreaCost(AreaToVoxel(a), costs[static_cast<size_t>(a)]);
    return f;
}

Bounds CarveShape::WorldBounds() const {
    if (box) {
        // The absolute values make the upright box cover the turned one whichever way it turns.
        // Half extents of 2 in x and 1 in z, turned by 90 degrees, give 1 in x and 2 in z.
        float c = std::fabs(std::cos(yRadians)), s = std::fabs(std::sin(yRadians));
        Vector3 ext(halfExtents.x * c + halfExtents.z * s, halfExtents.y, halfExtents.x * s + halfExtents.z * c);
        return Bounds(center, ext * 2.0f);
    }
    // The centre is that of the base, so it is raised by half the height: a cylinder of height 2
    // standing at y = 0 spans 0 to 2.
    return Bounds(center + Vector3(0, height * 0.5f, 0), Vector3(radius * 2, height, radius * 2));
}

namespace {

/// Gives each mesh polygon the flag of its area.
void FlagPolys(const dtNavMeshCreateParams& params, const unsigned char* polyAreas, unsigned short* polyFlags) {
    for (int i = 0; i < params.polyCount; ++i) {
        // The null area is tested first because it stands for no designer area; with flag 0 such a
        // polygon passes no filter.
        polyFlags[i] = polyAreas[i] == DT_TILECACHE_NULL_AREA ? 0 : AreaFlag(VoxelToArea(polyAreas[i]));
    }
}

}  // namespace

// The tile cache calls this for each mesh tile it builds itself, which gives those polygons the
// same flags that MakeLayerMesh sets on its own.
struct MeshStore::MeshProcess final : dtTileCacheMeshProcess {
    void process(dtNavMeshCreateParams* params, unsigned char* polyAreas, unsigned short* polyFlags) override {
        FlagPolys(*params, polyAreas, polyFlags);
    }
};

// Detour allocates mesh data with dtAlloc, so it has to go back through dtFree and not through
// delete.
void FreeMeshData(unsigned char* data) { dtFree(data); }

dtTileCacheParams CacheParams(const NavMeshBuildSettings& settings) {
    const TileGrid grid = TileGrid::From(settings);
    dtTileCacheParams tp;
    // Fields not set below stay zero, among them the grid's origin and the tile and obstacle
    // limits, which Init fills in.
    std::memset(&tp, 0, sizeof tp);
    tp.cs = grid.cs;
    tp.ch = grid.ch;
    tp.width = grid.tileSize;
    tp.height = grid.tileSize;
    tp.walkableHeight = settings.agentHeight;
    tp.walkableRadius = settings.agentRadius;
    tp.walkableClimb = settings.agentClimb;
    // Init and MakeLayerMesh both take this value from here, so outlines are simplified alike
    // whichever of them leads to the mesh tile.
    tp.maxSimplificationError = 1.3f;
    return tp;
}

LayerMesh MakeLayerMesh(const NavMeshBuildSettings& settings, const std::vector<unsigned char>& layer) {
    LayerMesh out;
    // The header is read straight from these bytes further down, so a buffer too short to hold one
    // ends here.
    if (layer.size() < sizeof(dtTileCacheLayerHeader)) return out;
    const dtTileCacheParams p = CacheParams(settings);
    dtTileCacheAlloc alloc;
    // Frees the intermediate results on each return path. It is declared after alloc, so its
    // destructor runs while the allocator still exists.
    struct Parts {
        dtTileCacheAlloc* alloc;
        dtTileCacheLayer* layer = nullptr;
        dtTileCacheContourSet* contours = nullptr;
        dtTileCachePolyMesh* mesh = nullptr;
        ~Parts() {
            dtFreeTileCacheLayer(alloc, layer);
            dtFreeTileCacheContourSet(alloc, contours);
            dtFreeTileCachePolyMesh(alloc, mesh);
        }
    } parts{&alloc};
    // Rounds down to whole cells, so a step higher than the agent's climb is not let in: a climb
    // of 0.9 with cells 0.2 high gives 4, not 5.
    const int walkableClimbVx = static_cast<int>(p.walkableClimb / p.ch);
    // the decompression only reads the bytes
    auto* bytes = const_cast<unsigned char*>(layer.data());
    if (dtStatusFailed(dtDecompressTileCacheLayer(&alloc, LayerCompressor(), bytes, static_cast<int>(layer.size()),
                                                  &parts.layer)))
        return out;
    if (dtStatusFailed(dtBuildTileCacheRegions(&alloc, *parts.layer, walkableClimbVx))) return out;
    parts.contours = dtAllocTileCacheContourSet(&alloc);
    if (!parts.contours ||
        dtStatusFailed(dtBuildTileCacheContours(&alloc, *parts.layer, walkableClimbVx, p.maxSimplificationError,
                                                *parts.contours)))
        return out;
    parts.mesh = dtAllocTileCachePolyMesh(&alloc);
    if (!parts.mesh || dtStatusFailed(dtBuildTileCachePolyMesh(&alloc, *parts.contours, *parts.mesh))) return out;
    // No polygons is a valid outcome, told apart from a failure: AddColumn goes on to the next
    // layer after an Empty one but stops at a Failed one.
    if (!parts.mesh->npolys) {
        out.state = LayerMesh::State::Empty;
        return out;
    }
    const auto* header = reinterpret_cast<const dtTileCacheLayerHeader*>(layer.data());
    dtNavMeshCreateParams params;
    // The detail mesh and off-mesh link fields stay null. Detour then makes plain detail triangles
    // from the polygons themselves.
    std::memset(&params, 0, sizeof params);
    params.verts = parts.mesh->verts;
    params.vertCount = parts.mesh->nverts;
    params.polys = parts.mesh->polys;
    params.polyAreas = parts.mesh->areas;
    params.polyFlags = parts.mesh->flags;
    params.polyCount = parts.mesh->npolys;
    params.nvp = DT_VERTS_PER_POLYGON;
    params.walkableHeight = p.walkableHeight;
    params.walkableRadius = p.walkableRadius;
    params.walkableClimb = p.walkableClimb;
    // The tile's place comes from the layer's own header, the same three numbers AddColumn uses to
    // find the mesh tile it has to replace.
    params.tileX = header->tx;
    params.tileY = header->ty;
    params.tileLayer = header->tlayer;
    params.cs = p.cs;
    params.ch = p.ch;
    // Without the tree, box queries test the tile's polygons one after another.
    params.buildBvTree = false;
    dtVcopy(params.bmin, header->bmin);
    dtVcopy(params.bmax, header->bmax);
    // Has to come before dtCreateNavMeshData, which copies the flags into the finished tile.
    FlagPolys(params, parts.mesh->areas, parts.mesh->flags);
    unsigned char* data = nullptr;
    int size = 0;
    if (!dtCreateNavMeshData(&params, &data, &size)) return out;
    // The result owns the buffer from here on, until AddColumn releases it to the mesh.
    out.data.reset(data);
    out.size = size;
    out.state = data ? LayerMesh::State::Built : LayerMesh::State::Empty;
    return out;
}

MeshStore::~MeshStore() { Release(); }

// Frees in order of use: the query object works on the mesh and the cache calls process_, so each
// user goes before what it points to. Also serves to undo a half-finished Init.
void MeshStore::Release() {
    ++tileChanges_;  // the query object goes: nothing found on it holds any more
    dtFreeNavMeshQuery(query_);
    dtFreeTileCache(cache_);
    dtFreeNavMesh(nav_);
    delete process_;
    query_ = nullptr;
    cache_ = nullptr;
    nav_ = nullptr;
    process_ = nullptr;
    pendingRequests_ = 0;
    // The shapes stay so that ReapplyCarves can cut them into the next cache. The references
    // belong to the freed one and must not be handed to another.
    for (auto& [id, c] : carves_) c.ref = 0;
}

int MeshStore::tileCount() const {
    int n = 0;
    // A tile without layers still has a record, whose hash takes part in the next refresh, but it
    // does not count as a tile here.
    for (const auto& [k, t] : tiles_)
        if (!t.layers.empty()) ++n;
    return n;
}

int MeshStore::layerCount() const {
    int n = 0;
    for (const auto& [k, t] : tiles_) n += static_cast<int>(t.layers.size());
    return n;
}

uint64_t MeshStore::ContentHash() const {
    uint64_t h = 1469598103934665603ull;
    // Each byte is mixed in before the multiplication, so the order of the bytes matters as well
    // as their values.
    auto bytes = [&h](const void* p, size_t n) {
        const auto* b = static_cast<const unsigned char*>(p);
        for (size_t i = 0; i < n; ++i) {
            h ^= b[i];
            h *= 1099511628211ull;
        }
    };
    for (const auto& [k, t] : tiles_) {
        bytes(&k, sizeof k);
        bytes(&t.hash, sizeof t.hash);
        for (const auto& layer : t.layers) bytes(layer.data(), layer.size());
    }
    if (!nav_) return h;
    for (int i = 0; i < nav_->getMaxTiles(); ++i) {
        // The cast picks the const overload of getTile, since Detour keeps the other one private.
        const dtMeshTile* tile = static_cast<const dtNavMesh*>(nav_)->getTile(i);
        if (!tile || !tile->header) continue;
        // Slot and salt are part of a polygon reference, so two meshes with equal tiles in other
        // slots, or in slots reused a different number of times, hash differently.
        bytes(&i, sizeof i);
        bytes(&tile->salt, sizeof tile->salt);
        bytes(tile->data, static_cast<size_t>(tile->dataSize));
    }
    return h;
}

std::map<TileKey, uint64_t> MeshStore::HashesFor(const NavMeshBuildSettings& s) const {
    std::map<TileKey, uint64_t> out;
    if (!nav_ || !(s == settings_)) return out;
    for (const auto& [k, t] : tiles_) out.emplace(k, t.hash);
    return out;
}

bool MeshStore::Init(int capacity, std::string& error) {
    Release();
    // Finds the smallest power of two that holds the capacity: 100 layers need 7 bits, which makes
    // room for 128.
    int tileBits = 0;
    while ((1 << tileBits) < capacity) ++tileBits;
    if (tileBits > 14) {
        error = "the mesh needs more than 16384 tile layers";
        return false;
    }
    // Tile and polygon indices share 22 bits, which in a 32-bit reference leaves the 10 salt bits
    // Detour asks for. With 7 tile bits, 15 remain, or 32768 polygons a tile; at the limit of 14
    // tile bits there are 8, or 256 polygons.
    const int polyBits = 22 - tileBits;

    process_ = new MeshProcess();
    cache_ = dtAllocTileCache();
    nav_ = dtAllocNavMesh();
    query_ = dtAllocNavMeshQuery();
    if (!cache_ || !nav_ || !query_) {
        error = "out of memory for the mesh";
        Release();
        return false;
    }

    dtTileCacheParams tp = CacheParams(settings_);
    tp.maxTiles = 1 << tileBits;
    tp.maxObstacles = 4096;
    // The cache keeps this pointer for as long as it lives, so the allocator is static and
    // outlives each store's cache.
    static dtTileCacheAlloc alloc;
    if (dtStatusFailed(cache_->init(&tp, &alloc, LayerCompressor(), process_))) {
        error = "could not set up the tile cache";
        Release();
        return false;
    }

    dtNavMeshParams np;
    std::memset(&np, 0, sizeof np);
    np.tileWidth = grid_.tileWorld;
    np.tileHeight = grid_.tileWorld;
    np.maxTiles = 1 << tileBits;
    np.maxPolys = 1 << polyBits;
    if (dtStatusFailed(nav_->init(&np)) || dtStatusFailed(query_->init(nav_, 8192))) {
        error = "could not set up the mesh";
        Release();
        return false;
    }
    // Keeps the rounded-up size, not the requested one, because Apply compares against the room
    // that really exists.
    capacity_ = 1 << tileBits;
    ++generation_;
    ++tileChanges_;
    return true;
}

// Empties one grid cell in both the cache and the mesh. Detour refuses to add a tile where one
// already sits, so this has to run before AddColumn on a column in use.
void MeshStore::ClearColumn(const TileKey& k) {
    ++tileChanges_;
    dtCompressedTileRef refs[64];
    int n = cache_->getTilesAt(k.x, k.z, refs, 64);
    // The null outputs are fine because AddColumn hands tiles over with the free-data flag, so
    // Detour frees the bytes itself.
    for (int i = 0; i < n; ++i) cache_->removeTile(refs[i], nullptr, nullptr);
    const dtMeshTile* tiles[64];
    int m = nav_->getTilesAt(k.x, k.z, tiles, 64);
    std::vector<dtTileRef> trefs;
    // References are taken for the whole column first, so the removal loop no longer reads slots
    // it has already given up.
    for (int i = 0; i < m; ++i) trefs.push_back(nav_->getTileRef(tiles[i]));
    for (dtTileRef r : trefs) nav_->removeTile(r, nullptr, nullptr);
}

bool MeshStore::Carved(dtCompressedTileRef ref) const {
    for (int i = 0; i < cache_->getObstacleCount(); ++i) {
        const dtTileCacheObstacle* ob = cache_->getObstacle(i);
        // These slots no longer cut anything, though their touched lists may still hold old
        // references.
        if (ob->state == DT_OBSTACLE_EMPTY || ob->state == DT_OBSTACLE_REMOVING) continue;
        for (int j = 0; j < ob->ntouched; ++j)
            if (ob->touched[j] == ref) return true;
    }
    return false;
}

bool MeshStore::AddColumn(const TileKey& k, const std::vector<std::vector<unsigned char>>& layers,
                          std::vector<LayerMesh>* made) {
    ++tileChanges_;
    bool ok = true;
    std::vector<dtCompressedTileRef> added(layers.size(), 0);
    for (size_t i = 0; i < layers.size(); ++i) {
        const auto& layer = layers[i];
        // The cache frees its tile data with its own allocator calls, so it gets a copy, and the
        // bytes in tiles_ stay the store's own.
        auto* data = static_cast<unsigned char*>(dtAlloc(layer.size(), DT_ALLOC_PERM));
        if (!data) return false;
        std::memcpy(data, layer.data(), layer.size());
        if (dtStatusFailed(cache_->addTile(data, static_cast<int>(layer.size()), DT_COMPRESSEDTILE_FREE_DATA, &added[i]))) {
            // A refused tile was not taken over, so the copy is still ours to free. The zero left
            // in its place matches no valid reference in the lookup below.
            dtFree(data);
            added[i] = 0;
            ok = false;
        }
    }
    if (layers.empty()) return ok;
    // Ready-made tiles are paired with layers by index, so a differing count makes them unusable
    // and the cache builds the column.
    if (!made || made->size() != layers.size()) {
        cache_->buildNavMeshTilesAt(k.x, k.z, nav_);
        return ok;
    }
    // What the tile cache's buildNavMeshTilesAt does, with the mesh tiles the workers made:
    // the column's layers in the cache's order, each one's old mesh tile replaced, stopping
    // at the first failure. A layer an obstacle is cut into is left to the cache itself.
    dtCompressedTileRef refs[32];
    const int n = cache_->getTilesAt(k.x, k.z, refs, 32);
    for (int i = 0; i < n; ++i) {
        // The cache may list the layers in another order than they were added, so each reference
        // is traced back to its index in `layers`.
        auto at = std::find(added.begin(), added.end(), refs[i]);
        if (at == added.end() || Carved(refs[i])) {
            if (dtStatusFailed(cache_->buildNavMeshTile(refs[i], nav_))) break;
            continue;
        }
        LayerMesh& m = (*made)[static_cast<size_t>(at - added.begin())];
        if (m.state == LayerMesh::State::Failed) break;
        const dtTileCacheLayerHeader* h = cache_->getTileByRef(refs[i])->header;
        // Comes before the Empty check, so a layer that no longer has polygons also loses its old
        // mesh tile. When there is none the reference is 0 and Detour turns the call down without
        // effect.
        nav_->removeTile(nav_->getTileRefAt(h->tx, h->ty, h->tlayer), nullptr, nullptr);
        if (m.state == LayerMesh::State::Empty) continue;
        // On success the mesh owns the buffer and frees it with the tile. On failure it took
        // nothing, hence the dtFree below.
        unsigned char* data = m.data.release();
        if (dtStatusFailed(nav_->addTile(data, m.size, DT_TILE_FREE_DATA, 0, nullptr))) {
            dtFree(data);
            break;
        }
    }
    return ok;
}

bool MeshStore::Apply(BuildJob& job, std::string& error) {
    // Has to run while tiles_ and settings_ still describe the mesh in place, since the hashes
    // handed over are read from them.
    BuildStaleTiles(job, HashesFor(job.settings));
    // Worked out before settings_ is overwritten below. Layers made with other settings cannot be
    // mixed with the new ones, so all records go.
    const bool fresh = !nav_ || !(job.settings == settings_);
    if (fresh) tiles_.clear();

    std::set<TileKey> inVolume;
    for (const TileOutput& t : job.tiles) inVolume.insert(t.key);
    std::vector<TileKey> changed;
    for (auto it = tiles_.begin(); it != tiles_.end();) {
        if (!inVolume.count(it->first)) {
            // Dropped tiles are listed as changed too: the loop further down clears their column
            // and, finding no record, puts nothing back.
            changed.push_back(it->first);
            it = tiles_.erase(it);
        } else {
            ++it;
        }
    }
    // Points into job.tiles, so that vector must not grow or shrink until the last AddColumn is
    // done.
    std::map<TileKey, std::vector<LayerMesh>*> made;  // mesh tiles the workers made, by tile
    for (TileOutput& t : job.tiles) {
        // A tile that was not rebuilt is skipped just when a record for it exists; otherwise its
        // output is taken over like a new one.
        if (!t.rebuilt && tiles_.count(t.key)) continue;
        TileRecord& r = tiles_[t.key];
        r.hash = t.hash;
        r.layers = std::move(t.layers);
        if (!t.meshes.empty()) made[t.key] = &t.meshes;
        changed.push_back(t.key);
    }
    auto madeFor = [&made](const TileKey& k) {
        auto it = made.find(k);
        return it == made.end() ? nullptr : it->second;
    };

    settings_ = job.settings;
    grid_ = TileGrid::From(settings_);
    volume_ = job.volume;
    lastRebuilt_ = job.rebuiltTiles;
    const int needed = layerCount();

    bool ok = true;
    if (fresh || needed > capacity_) {
        // Leaves room for at least twice the layers, so later refreshes can swap columns without a
        // full setup. With 100 layers the size goes from 64 through 128 to 256.
        int cap = 64;
        while (cap < needed * 2) cap *= 2;
        if (!Init(cap, error)) {
            // Without a mesh the records would describe nothing, so they go as well and the next
            // Apply starts afresh.
            tiles_.clear();
            return false;
        }
        // AddColumn stands left of the && so that it still runs for the remaining tiles after one
        // has failed. Tiles kept from before have no ready-made meshes and are built by the cache.
        for (const auto& [k, t] : tiles_) ok = AddColumn(k, t.layers, madeFor(k)) && ok;
        if (!ok) error = "some tile layers could not be added";
        ReapplyCarves(nullptr);
        return ok;
    }
    for (const TileKey& k : changed) {
        ClearColumn(k);
        auto it = tiles_.find(k);
        if (it != tiles_.end()) ok = AddColumn(k, it->second.layers, madeFor(k)) && ok;
    }
    if (!ok) error = "some tile layers could not be added";
    ReapplyCarves(&changed);
    return ok;
}

// ---------------------------------------------------------------- carving

bool MeshStore::QueueCarve(uint64_t id) {
    auto it = carves_.find(id);
    // Before the first mesh exists the shape just waits in carves_; the full setup in Apply queues
    // it through ReapplyCarves.
    if (it == carves_.end() || !cache_) return false;
    // the tile cache takes a few requests at a time and rebuilds at most 64 tiles per batch
    if (pendingRequests_ >= 8) FlushCarves();
    const CarveShape& s = it->second.shape;
    dtObstacleRef ref = 0;
    dtStatus st;
    if (s.box) {
        float c[3] = {s.center.x, s.center.y, s.center.z};
        float h[3] = {s.halfExtents.x, s.halfExtents.y, s.halfExtents.z};
        st = cache_->addBoxObstacle(c, h, s.yRadians, &ref);
    } else {
        float p[3] = {s.center.x, s.center.y, s.center.z};
        st = cache_->addObstacle(p, s.radius, s.height, &ref);
    }
    // Counted even when the cache refuses the request, which at worst brings the next flush
    // forward.
    ++pendingRequests_;
    // A zero reference marks the carve as not cut, so a later SetCarve with the same shape tries
    // again instead of returning early.
    it->second.ref = dtStatusFailed(st) ? 0 : ref;
    return !dtStatusFailed(st);
}

void MeshStore::SetCarve(uint64_t id, const CarveShape& shape) {
    auto it = carves_.find(id);
    if (it != carves_.end()) {
        if (it->second.shape == shape && it->second.ref) return;
        // Obstacles in the cache cannot be moved, so a new shape costs two requests: one to remove
        // the old obstacle and one to add the new.
        if (it->second.ref && cache_) {
            if (pendingRequests_ >= 8) FlushCarves();
            cache_->removeObstacle(it->second.ref);
            ++pendingRequests_;
        }
        it->second.ref = 0;
        it->second.shape = shape;
    } else {
        carves_[id].shape = shape;
    }
    QueueCarve(id);
}

void MeshStore::RemoveCarve(uint64_t id) {
    auto it = carves_.find(id);
    if (it == carves_.end()) return;
    if (it->second.ref && cache_) {
        if (pendingRequests_ >= 8) FlushCarves();
        cache_->removeObstacle(it->second.ref);
        ++pendingRequests_;
    }
    // The record goes at once, but the hole stays in the mesh until the queued removal is
    // processed by FlushCarves.
    carves_.erase(it);
}

void MeshStore::FlushCarves() {
    if (!cache_) return;
    ++tileChanges_;
    // One update call rebuilds at most one tile, so it is repeated until the cache reports nothing
    // left. The limit keeps the loop finite if that never happens.
    for (int i = 0; i < 100000; ++i) {
        bool upToDate = false;
        cache_->update(0.0f, nav_, &upToDate);
        if (upToDate) break;
    }
    pendingRequests_ = 0;
}

void MeshStore::ReapplyCarves(const std::vector<TileKey>* changed) {
    // Rebuilt tiles come without the obstacles cut into them: cut them again.
    for (auto& [id, c] : carves_) {
        // Null stands for a mesh that was set up anew, where no obstacle is cut yet and each carve
        // has to be queued.
        bool touches = changed == nullptr;
        if (!touches) {
            Bounds b = c.shape.WorldBounds();
            // A tile is built with a border of cells beyond its edge, so an obstacle just outside
            // can still shape it. With a border of 4 cells of 0.25, the carve's bounds grow by 1
            // on each side before the tiles are looked up.
            float reach = static_cast<float>(grid_.border) * grid_.cs;
            TileKey a = grid_.TileAt(b.min().x - reach, b.min().z - reach);
            TileKey z = grid_.TileAt(b.max().x + reach, b.max().z + reach);
            for (const TileKey& k : *changed)
                if (k.x >= a.x && k.x <= z.x && k.z >= a.z && k.z <= z.z) {
                    touches = true;
                    break;
                }
        }
        if (!touches) continue;
        // The old obstacle is still known to the cache after its tiles were replaced; without this
        // removal the carve would end up in there twice.
        if (c.ref && cache_) {
            if (pendingRequests_ >= 8) FlushCarves();
            cache_->removeObstacle(c.ref);
            ++pendingRequests_;
        }
        c.ref = 0;
        QueueCarve(id);
    }
    FlushCarves();
}

// ---------------------------------------------------------------- queries

dtPolyRef MeshStore::FindNearest(const Vector3& p, const Vector3& halfExtents, const dtQueryFilter& f,
                                 Vector3& onMesh) const {
    if (!query_) return 0;
    float c[3] = {p.x, p.y, p.z}, e[3] = {halfExtents.x, halfExtents.y, halfExtents.z}, out[3] = {p.x, p.y, p.z};
    // the search reads the point, the box, the filter and the mesh's tiles, nothing else
    const NearestMemo::Key key = NearestMemo::KeyOf(c, e, f);
    // Misses are kept as well: a stored reference of 0 answers at once and leaves onMesh alone,
    // just as a fresh search would.
    if (const NearestMemo::Answer* kept = nearest_.Find(tileChanges_, key)) {
        ++nearestKept_;
        if (kept->ref) onMesh = {kept->point[0], kept->point[1], kept->point[2]};
        return kept->ref;
    }
    dtPolyRef ref = 0;
    // A failed search counts as finding nothing and is remembered that way until tileChanges_
    // moves on.
    if (dtStatusFailed(query_->findNearestPoly(c, e, &f, &ref, out))) ref = 0;
    nearest_.Keep(tileChanges_, key, {ref, {out[0], out[1], out[2]}});
    if (ref) onMesh = {out[0], out[1], out[2]};
    return ref;
}

int MeshStore::AreaOf(dtPolyRef ref) const {
    if (!nav_) return -1;
    const dtMeshTile* tile = nullptr;
    const dtPoly* poly = nullptr;
    // Detour checks the salt in the reference, so one whose tile has since been removed gives -1,
    // as does 0.
    if (dtStatusFailed(nav_->getTileAndPolyByRef(ref, &tile, &poly)) || !poly) return -1;
    return VoxelToArea(poly->getArea());
}

// Works in two stages: a search for the chain of polygons from start to end, then a straight path
// pulled tight through that chain, whose turning points become the corners. On PathInvalid the
// corners are left empty.
NavMeshPathStatus MeshStore::FindPath(dtPolyRef startRef, const Vector3& start, dtPolyRef endRef, const Vector3& end,
                                      const dtQueryFilter& f, std::vector<Vector3>& corners) const {
    corners.clear();
    if (!query_ || !startRef || !endRef) return NavMeshPathStatus::PathInvalid;
    static constexpr int kMaxPolys = 4096;
    std::vector<dtPolyRef> polys(kMaxPolys);
    int npolys = 0;
    float s[3] = {start.x, start.y, start.z}, e[3] = {end.x, end.y, end.z};
    dtStatus st = query_->findPath(startRef, endRef, s, e, &f, polys.data(), &npolys, kMaxPolys);
    if (dtStatusFailed(st) || npolys == 0) return NavMeshPathStatus::PathInvalid;
    // If the end cannot be reached, the chain leads to the polygon the search found nearest to it,
    // so its last entry differs from endRef.
    bool partial = dtStatusDetail(st, DT_PARTIAL_RESULT) || polys[static_cast<size_t>(npolys - 1)] != endRef;
    float target[3] = {e[0], e[1], e[2]};
    // The straight path has to end inside the chain, so an unreachable end is replaced by the
    // closest point on the last polygon.
    if (polys[static_cast<size_t>(npolys - 1)] != endRef)
        query_->closestPointOnPoly(polys[static_cast<size_t>(npolys - 1)], e, target, nullptr);
    static constexpr int kMaxCorners = 2048;
    std::vector<float> pts(kMaxCorners * 3);
    int n = 0;
    st = query_->findStraightPath(s, target, polys.data(), npolys, pts.data(), nullptr, nullptr, &n, kMaxCorners, 0);
    if (dtStatusFailed(st) || n == 0) return NavMeshPathStatus::PathInvalid;
    corners.reserve(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) corners.emplace_back(pts[static_cast<size_t>(i) * 3], pts[static_cast<size_t>(i) * 3 + 1], pts[static_cast<size_t>(i) * 3 + 2]);
    return partial ? NavMeshPathStatus::PathPartial : NavMeshPathStatus::PathComplete;
}

}  // namespace ash::navdetail
