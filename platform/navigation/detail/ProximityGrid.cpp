#include "platform/navigation/detail/ProximityGrid.h"

#include <cmath>

namespace ash::navdetail {

void ProximityGrid::init(int poolSize, float cellSize) {
    invCellSize_ = 1.0f / cellSize;
    pool_.assign(static_cast<size_t>(poolSize > 0 ? poolSize : 0), Item{});
    int buckets = 1;
    while (buckets < poolSize) buckets *= 2;
    buckets_.assign(static_cast<size_t>(buckets), kNone);
    poolHead_ = 0;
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
}

void ProximityGrid::addItem(unsigned short id, float minx, float minz, float maxx, float maxz) {
    const int x0 = static_cast<int>(std::floor(minx * invCellSize_));
    const int z0 = static_cast<int>(std::floor(minz * invCellSize_));
    const int x1 = static_cast<int>(std::floor(maxx * invCellSize_));
    const int z1 = static_cast<int>(std::floor(maxz * invCellSize_));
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

int ProximityGrid::queryItems(float minx, float minz, float maxx, float maxz, unsigned short* ids, int maxIds) const {
    const int x0 = static_cast<int>(std::floor(minx * invCellSize_));
    const int z0 = static_cast<int>(std::floor(minz * invCellSize_));
    const int x1 = static_cast<int>(std::floor(maxx * invCellSize_));
    const int z1 = static_cast<int>(std::floor(maxz * invCellSize_));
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

}  // namespace ash::navdetail
