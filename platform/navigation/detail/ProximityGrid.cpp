#include "platform/navigation/detail/ProximityGrid.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace ash::navdetail {

namespace {
bool Named(int v) { return v >= SHRT_MIN && v <= SHRT_MAX; }
}  // namespace

void ProximityGrid::init(int poolSize, float cellSize) {
    invCellSize_ = 1.0f / cellSize;
    pool_.assign(static_cast<size_t>(poolSize > 0 ? poolSize : 0), Item{});
    int buckets = 1;
    while (buckets < poolSize) buckets *= 2;
    buckets_.assign(static_cast<size_t>(buckets), kNone);
    poolHead_ = 0;
    indexed_ = false;
    chainsOnly_ = false;
}

int ProximityGrid::Bucket(int x, int z) const {
    // which bucket a cell falls in changes only the chains' lengths, never what a query
    // finds: a chain is filtered by cell and keeps each cell's items latest first
    const unsigned h = (static_cast<unsigned>(x) * 73856093u) ^ (static_cast<unsigned>(z) * 19349663u);
    return static_cast<int>(h & static_cast<unsigned>(buckets_.size() - 1));
}

void ProximityGrid::clear() {
    for (int i = 0; i < poolHead_; ++i) {
        const Item& it = pool_[static_cast<size_t>(i)];
        buckets_[static_cast<size_t>(Bucket(it.x, it.z))] = kNone;
    }
    poolHead_ = 0;
    indexed_ = false;
    chainsOnly_ = false;
    if (++round_ == 0) {  // the stamps wrapped: none may look entered in this round
        std::fill(enteredIn_.begin(), enteredIn_.end(), 0u);
        round_ = 1;
    }
}

void ProximityGrid::addItem(unsigned short id, float minx, float minz, float maxx, float maxz) {
    const int x0 = static_cast<int>(std::floor(minx * invCellSize_));
    const int z0 = static_cast<int>(std::floor(minz * invCellSize_));
    const int x1 = static_cast<int>(std::floor(maxx * invCellSize_));
    const int z1 = static_cast<int>(std::floor(maxz * invCellSize_));
    indexed_ = false;
    if (id >= enteredIn_.size()) {
        enteredIn_.resize(static_cast<size_t>(id) + 1, 0u);
        firstX_.resize(static_cast<size_t>(id) + 1, 0);
        firstZ_.resize(static_cast<size_t>(id) + 1, 0);
    }
    // an id entered twice, or a cell whose number wraps round in a short (it then matches
    // a query of the wrapped cell, as in Detour's grid): only the chains answer alike
    if (enteredIn_[id] == round_ || !Named(x0) || !Named(x1) || !Named(z0) || !Named(z1)) chainsOnly_ = true;
    enteredIn_[id] = round_;
    // the cells are entered row by row, so those a full pool drops come after every one
    // entered: the first cell of the box a query meets is the first one it finds the id in
    firstX_[id] = static_cast<short>(x0);
    firstZ_[id] = static_cast<short>(z0);
    for (int z = z0; z <= z1; ++z) {
        for (int x = x0; x <= x1; ++x) {
            if (poolHead_ >= static_cast<int>(pool_.size())) return;
            Item& it = pool_[static_cast<size_t>(poolHead_)];
            it.id = id;
            it.x = static_cast<short>(x);
            it.z = static_cast<short>(z);
            // the bucket is found from the stored cell, as clear() finds it again
            unsigned short& head = buckets_[static_cast<size_t>(Bucket(it.x, it.z))];
            it.next = head;
            head = static_cast<unsigned short>(poolHead_);
            ++poolHead_;
        }
    }
}

void ProximityGrid::index() {
    indexed_ = false;
    if (chainsOnly_) return;
    int minX = INT_MAX, minZ = INT_MAX, maxX = INT_MIN, maxZ = INT_MIN;
    for (int i = 0; i < poolHead_; ++i) {
        const Item& it = pool_[static_cast<size_t>(i)];
        minX = std::min(minX, static_cast<int>(it.x));
        maxX = std::max(maxX, static_cast<int>(it.x));
        minZ = std::min(minZ, static_cast<int>(it.z));
        maxZ = std::max(maxZ, static_cast<int>(it.z));
    }
    if (poolHead_ == 0) {  // nothing a query can find
        width_ = height_ = 0;
        cellStart_.assign(1, 0);
        cellItems_.clear();
        indexed_ = true;
        return;
    }
    const long long cells = static_cast<long long>(maxX - minX + 1) * (maxZ - minZ + 1);
    if (cells > std::max(16384LL, 16LL * poolHead_)) return;  // too spread out for a table
    minX_ = minX;
    minZ_ = minZ;
    width_ = maxX - minX + 1;
    height_ = maxZ - minZ + 1;
    auto cellOf = [&](const Item& it) { return (it.z - minZ_) * width_ + (it.x - minX_); };
    cellStart_.assign(static_cast<size_t>(cells) + 1, 0);
    for (int i = 0; i < poolHead_; ++i) {
        const Item& it = pool_[static_cast<size_t>(i)];
        ++cellStart_[static_cast<size_t>(cellOf(it)) + 1];
    }
    for (size_t c = 1; c < cellStart_.size(); ++c) cellStart_[c] += cellStart_[c - 1];
    cursor_.assign(cellStart_.begin(), cellStart_.end() - 1);
    cellItems_.resize(static_cast<size_t>(cellStart_.back()));
    // latest first within a cell, as the chains hold them
    for (int i = poolHead_ - 1; i >= 0; --i) {
        const Item& it = pool_[static_cast<size_t>(i)];
        const int at = cursor_[static_cast<size_t>(cellOf(it))]++;
        cellItems_[static_cast<size_t>(at)] = CellItem{it.id, it.x, firstX_[it.id], firstZ_[it.id]};
    }
    indexed_ = true;
}

int ProximityGrid::queryItems(float minx, float minz, float maxx, float maxz, unsigned short* ids, int maxIds) const {
    const int x0 = static_cast<int>(std::floor(minx * invCellSize_));
    const int z0 = static_cast<int>(std::floor(minz * invCellSize_));
    const int x1 = static_cast<int>(std::floor(maxx * invCellSize_));
    const int z1 = static_cast<int>(std::floor(maxz * invCellSize_));
    return indexed_ ? QueryIndex(x0, z0, x1, z1, ids, maxIds) : QueryChains(x0, z0, x1, z1, ids, maxIds);
}

int ProximityGrid::QueryChains(int x0, int z0, int x1, int z1, unsigned short* ids, int maxIds) const {
    int n = 0;
    for (int z = z0; z <= z1; ++z) {
        for (int x = x0; x <= x1; ++x) {
            const short sx = static_cast<short>(x), sz = static_cast<short>(z);
            for (unsigned short idx = buckets_[static_cast<size_t>(Bucket(sx, sz))]; idx != kNone;) {
                const Item& it = pool_[idx];
                if (it.x == x && it.z == z) {
                    bool seen = false;
                    for (int i = 0; i < n && !seen; ++i) seen = ids[i] == it.id;
                    if (!seen) {
                        if (n >= maxIds) return n;
                        ids[n++] = it.id;
                    }
                }
                idx = it.next;
            }
        }
    }
    return n;
}

int ProximityGrid::QueryIndex(int x0, int z0, int x1, int z1, unsigned short* ids, int maxIds) const {
    const int xs = std::max(x0, minX_), xe = std::min(x1, minX_ + width_ - 1);
    const int zs = std::max(z0, minZ_), ze = std::min(z1, minZ_ + height_ - 1);
    if (xs > xe) return 0;
    int n = 0;
    for (int z = zs; z <= ze; ++z) {
        // the row's cells from xs to xe lie side by side
        const int row = (z - minZ_) * width_ - minX_;
        const int end = cellStart_[static_cast<size_t>(row + xe + 1)];
        for (int k = cellStart_[static_cast<size_t>(row + xs)]; k < end; ++k) {
            const CellItem& it = cellItems_[static_cast<size_t>(k)];
            // found before unless this is where its box first meets the query's
            if (it.x != std::max(static_cast<int>(it.firstX), x0) || z != std::max(static_cast<int>(it.firstZ), z0)) continue;
            if (n >= maxIds) return n;
            ids[n++] = it.id;
        }
    }
    return n;
}

}  // namespace ash::navdetail
