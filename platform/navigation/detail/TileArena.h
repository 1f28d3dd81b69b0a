#pragma once
/// Internal to the navigation seam: the memory Recast asks for while one tile is built.
/// A worker keeps one arena for all the tiles it builds; each tile takes its blocks from
/// the arena's start again, so a build does not grow and trim the heap once per tile.
/// Recast's frees of arena memory do nothing; the arena lets it go when it is destroyed.

#include <cstddef>
#include <memory>
#include <vector>

namespace ash::navdetail {

class TileArena {
public:
    TileArena();
    ~TileArena();
    TileArena(const TileArena&) = delete;
    TileArena& operator=(const TileArena&) = delete;

    /// `bytes` of memory aligned to 16, valid until the next Reset.
    void* Alloc(size_t bytes);
    /// True when `p` came from this arena.
    bool Owns(const void* p) const;
    /// Makes all memory handed out free for reuse.
    void Reset();

private:
    struct Block {
        std::unique_ptr<unsigned char[]> data;
        size_t size = 0;
    };
    std::vector<Block> blocks_;
    size_t current_ = 0;  ///< the block being handed out
    size_t used_ = 0;     ///< bytes of it handed out
};

/// While one lives, Recast's allocations on this thread come from `arena` (reset at the
/// start). Other threads, and this one before and after, use the heap.
class TileArenaScope {
public:
    explicit TileArenaScope(TileArena& arena);
    ~TileArenaScope();
    TileArenaScope(const TileArenaScope&) = delete;
    TileArenaScope& operator=(const TileArenaScope&) = delete;

private:
    TileArena* previous_;
};

}  // namespace ash::navdetail
