// The arena a tile build's Recast memory comes from: aligned, non-overlapping blocks that a
// reset hands out again, and Recast's own calls routed to it only inside a scope.
#include <gtest/gtest.h>

#include <RecastAlloc.h>

#include <cstdint>
#include <cstring>

#include "platform/navigation/detail/TileArena.h"

namespace ash::navdetail {
namespace {

TEST(TileArenaTest, HandsOutAlignedSeparateMemoryAndReusesItAfterAReset) {
    TileArena arena;
    const size_t sizes[] = {1, 17, 4096, 3u << 20, 5};  // one larger than a block
    void* first[5];
    for (int i = 0; i < 5; ++i) {
        first[i] = arena.Alloc(sizes[i]);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(first[i]) % 16, 0u) << i;
        EXPECT_TRUE(arena.Owns(first[i])) << i;
        std::memset(first[i], i + 1, sizes[i]);  // each may be written in full
    }
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(*static_cast<unsigned char*>(first[i]), i + 1) << "block " << i << " overwritten by a later one";
    int local = 0;
    EXPECT_FALSE(arena.Owns(&local));

    arena.Reset();
    for (int i = 0; i < 5; ++i) EXPECT_EQ(arena.Alloc(sizes[i]), first[i]) << i;
}

TEST(TileArenaTest, RecastAllocatesFromTheArenaOnlyInsideAScope) {
    TileArena arena;
    void* before = rcAlloc(64, RC_ALLOC_TEMP);
    EXPECT_FALSE(arena.Owns(before));
    {
        TileArenaScope scope(arena);
        void* inside = rcAlloc(64, RC_ALLOC_TEMP);
        EXPECT_TRUE(arena.Owns(inside));
        rcFree(inside);   // nothing to do: the arena keeps it
        rcFree(before);   // heap memory is still freed to the heap
    }
    void* after = rcAlloc(64, RC_ALLOC_TEMP);
    EXPECT_FALSE(arena.Owns(after));
    rcFree(after);
}

}  // namespace
}  // namespace ash::navdetail
