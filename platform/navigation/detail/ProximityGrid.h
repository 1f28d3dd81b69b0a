#pragma once
/// Internal to the navigation seam: the crowd's grid of agents by cell, for finding
/// neighbours. It answers a query exactly as Detour's dtProximityGrid does: cells row by
/// row (z outer, x inner), within a cell the latest added first, each id once, at most
/// `maxIds`. Clearing it costs the items it holds, not the whole table: a crowd with room
/// for 1024 agents cleared 4096 buckets every step, however few walked.
///
/// After the items of a round are in, index() lays them out cell by cell over the box of
/// occupied cells, so that a query reads each row's cells as one run and drops an id seen
/// before by where its box starts, instead of walking hash chains and comparing with every
/// id found so far. The answers are the same; without index() (or when the items are too
/// spread out, an id was entered twice or a cell number wrapped round) a query walks the
/// chains.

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
    /// Prepares the items entered since clear() for queries; adding more drops the index.
    void index();
    /// Whether the last index() took (false: queries walk the hash chains).
    bool indexed() const { return indexed_; }
    /// Ids in the cells the box touches; returns how many were written to `ids`.
    int queryItems(float minx, float minz, float maxx, float maxz, unsigned short* ids, int maxIds) const;

private:
    struct Item {
        unsigned short id;
        short x, z;  // as in Detour's grid, a cell beyond the short range is kept wrapped round
        unsigned short next;
    };
    // an item of the index: its cell's x and the first cell of its id's box that can match
    struct CellItem {
        unsigned short id;
        short x;
        short firstX, firstZ;
    };
    static constexpr unsigned short kNone = 0xffff;
    int Bucket(int x, int z) const;
    int QueryChains(int x0, int z0, int x1, int z1, unsigned short* ids, int maxIds) const;
    int QueryIndex(int x0, int z0, int x1, int z1, unsigned short* ids, int maxIds) const;

    float invCellSize_ = 1.0f;
    std::vector<Item> pool_;
    int poolHead_ = 0;
    std::vector<unsigned short> buckets_;  // first item of each bucket's chain, latest first

    // per id, for the round: its box's first cell that can match; when it was entered
    std::vector<short> firstX_, firstZ_;
    std::vector<unsigned> enteredIn_;
    unsigned round_ = 1;
    bool chainsOnly_ = false;  // the round cannot be indexed

    bool indexed_ = false;
    int minX_ = 0, minZ_ = 0, width_ = 0, height_ = 0;  // the box of occupied cells
    std::vector<int> cellStart_;  // width_ * height_ + 1 offsets into cellItems_, row by row
    std::vector<int> cursor_;
    std::vector<CellItem> cellItems_;
};

}  // namespace ash::navdetail
