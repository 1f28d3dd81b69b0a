/*
 * Remembers recent nearest-polygon answers in a fixed ring searched from front to back. A caller
 * builds a key with KeyOf, tries Find, and after a miss runs the search itself and hands the
 * result to Keep. Both calls compare the mesh state first, so answers from two states never sit
 * side by side.
 */
#include "platform/navigation/detail/NearestMemo.h"

#include <bit>

namespace ash::navdetail {

NearestMemo::Key NearestMemo::KeyOf(const float* point, const float* halfExtents, const dtQueryFilter& filter) {
    Key k;
    for (int i = 0; i < 3; ++i) {
        // Bits, not values, are compared: +0 and -0 differ, which costs one more search but gives
        // no wrong answer.
        k.point[static_cast<size_t>(i)] = std::bit_cast<uint32_t>(point[i]);
        k.extents[static_cast<size_t>(i)] = std::bit_cast<uint32_t>(halfExtents[i]);
    }
    k.flags = static_cast<uint32_t>(filter.getIncludeFlags()) << 16 | filter.getExcludeFlags();
    for (int a = 0; a < DT_MAX_AREAS; ++a) k.costs[static_cast<size_t>(a)] = std::bit_cast<uint32_t>(filter.getAreaCost(a));
    return k;
}

const NearestMemo::Answer* NearestMemo::Find(uint64_t meshState, const Key& key) {
    if (meshState != meshState_) {
        Clear();
        meshState_ = meshState;
        return nullptr;
    }
    // the key compares its point and box first: another point rejects an entry at once
    for (int i = 0; i < count_; ++i) {
        const Entry& e = entries_[static_cast<size_t>(i)];
        // Points into the ring, so a later Keep may overwrite it.
        if (e.key == key) return &e.answer;
    }
    return nullptr;
}

void NearestMemo::Keep(uint64_t meshState, const Key& key, const Answer& answer) {
    if (meshState != meshState_) {
        Clear();
        meshState_ = meshState;
    }
    Entry& e = entries_[static_cast<size_t>(next_)];
    e.key = key;
    e.answer = answer;
    next_ = (next_ + 1) % kEntries;
    if (count_ < kEntries) ++count_;
}

void NearestMemo::Clear() {
    count_ = 0;
    next_ = 0;
}

}  // namespace ash::navdetail
