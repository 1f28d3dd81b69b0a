/*
 * Serves Recast's allocations from the arena active on the calling thread, or from the heap when
 * there is none. The first arena built installs the hooks for the whole process; a TileArenaScope
 * then only switches the thread's pointer. Blocks are filled front to back and kept over a Reset.
 */
#include "platform/navigation/detail/TileArena.h"

#include <RecastAlloc.h>

#include <cstdlib>
#include <mutex>

namespace ash::navdetail {

namespace {

constexpr size_t kBlockBytes = size_t{1} << 20;
constexpr size_t kAlign = 16;

thread_local TileArena* tActive = nullptr;

void* RecastAlloc(size_t size, rcAllocHint) { return tActive ? tActive->Alloc(size) : std::malloc(size); }

void RecastFree(void* p) {
    if (!p) return;
    // Memory taken within a scope must be freed before that scope ends, or it would reach
    // std::free.
    if (tActive && tActive->Owns(p)) return;
    std::free(p);
}

void InstallOnce() {
    static std::once_flag once;
    std::call_once(once, [] { rcAllocSetCustom(&RecastAlloc, &RecastFree); });
}

}  // namespace

TileArena::TileArena() { InstallOnce(); }
TileArena::~TileArena() = default;

void* TileArena::Alloc(size_t bytes) {
    bytes = (bytes + kAlign - 1) / kAlign * kAlign;
    // With 576 bytes left, a request of 600 (rounded to 608) moves on; the tail stays unused until
    // Reset.
    while (current_ < blocks_.size() && used_ + bytes > blocks_[current_].size) {
        ++current_;
        used_ = 0;
    }
    if (current_ == blocks_.size()) {
        Block b;
        b.size = bytes > kBlockBytes ? bytes : kBlockBytes;
        // new[] of unsigned char is aligned for any fundamental type (16 bytes here)
        b.data.reset(new unsigned char[b.size]);
        blocks_.push_back(std::move(b));
        used_ = 0;
    }
    void* p = blocks_[current_].data.get() + used_;
    used_ += bytes;
    return p;
}

bool TileArena::Owns(const void* p) const {
    const auto* c = static_cast<const unsigned char*>(p);
    for (const Block& b : blocks_)
        if (c >= b.data.get() && c < b.data.get() + b.size) return true;
    return false;
}

void TileArena::Reset() {
    current_ = 0;
    used_ = 0;
}

TileArenaScope::TileArenaScope(TileArena& arena) : previous_(tActive) {
    arena.Reset();
    tActive = &arena;
}

TileArenaScope::~TileArenaScope() { tActive = previous_; }

}  // namespace ash::navdetail
