#pragma once
/// Internal to the navigation seam: the crowd's grid of agents by cell, for finding
/// neighbours. It answers a query exactly as Detour's dtProximityGrid does: cells row by
/// row (z outer, x inner), within a cell the latest added first, each id once, at most
/// `maxIds`. Clearing it costs the items it holds, not the whole table: a crowd with room
/// for 1024 agents cleared 4096 buckets every step, however few walked.

#include <vector>

namespace ash::navdetail {

class ProximityGrid {
public:
    /// @param[in] poolSize  cell entries it holds at most (later ones are dropped)
    /// @param[in] cellSize  metres
    void init(int poolSize, float cellSize);
    void clear();
    /// Enters `id` in every cell the box [minx, maxx] × [minz, maxz] (metres) touches.
    void addItem(unsigned short id, float minx, float minz, float maxx, float maxz);
    /// Ids in the cells the box touches; returns how many were written to `ids`.
    int queryItems(float minx, float minz, float maxx, float maxz, unsigned short* ids, int maxIds) const;

private:
    struct Item {
        unsigned short id;
        short x, z;  // a cell beyond the short range never matches, as in Detour's grid
        unsigned short next;
    };
    static constexpr unsigned short kNone = 0xffff;
    int Bucket(int x, int z) const;

    float invCellSize_ = 1.0f;
    std::vector<Item> pool_;
    int poolHead_ = 0;
    std::vector<unsigned short> buckets_;  // first item of each bucket's chain, latest first
};

}  // namespace ash::navdetail
