#pragma once
/// Internal to the navigation seam (includes Detour): the answers of a mesh's recent
/// nearest-polygon queries, handed back while the mesh stands still. The survivors ask
/// for the same few points again and again (the spots on a circle around what they stand
/// at), so a small memo spares most of Detour's box searches.
///
/// An answer is kept under everything the search reads, bit for bit: the point, the box's
/// half extents, the filter's whole state (area costs and include/exclude flags) and the
/// mesh's count of tile changes. When that count moves, every kept answer is dropped. The
/// memo holds at most kEntries answers; once full, the oldest is replaced (a fixed ring),
/// so what it keeps never depends on anything but the order of the queries.
/// Not thread safe: one memo belongs to one mesh, queried on the main thread only.

#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <array>
#include <cstdint>

namespace ash::navdetail {

class NearestMemo {
public:
    static constexpr int kEntries = 32;

    /// One query as the memo keys it (built from the search's inputs).
    struct Key {
        std::array<uint32_t, 3> point{};    ///< the searched point's bits
        std::array<uint32_t, 3> extents{};  ///< the box's half extents' bits
        uint32_t flags = 0;                 ///< include flags (high half), exclude flags (low half)
        std::array<uint32_t, DT_MAX_AREAS> costs{};  ///< the filter's area costs' bits
        bool operator==(const Key&) const = default;
    };
    /// What the search gave: the polygon (0 when none or on a failed search) and, when
    /// there is one, the nearest point on it.
    struct Answer {
        dtPolyRef ref = 0;
        std::array<float, 3> point{};
    };

    static Key KeyOf(const float* point, const float* halfExtents, const dtQueryFilter& filter);

    /// The answer kept for `key` while the mesh's tile changes are `meshState`, or null.
    /// A changed `meshState` drops every kept answer.
    const Answer* Find(uint64_t meshState, const Key& key);
    /// Keeps an answer found on the mesh as `meshState` has it (after a Find that missed).
    void Keep(uint64_t meshState, const Key& key, const Answer& answer);
    /// Drops every kept answer.
    void Clear();

    int size() const { return count_; }

private:
    struct Entry {
        Key key;
        Answer answer;
    };
    std::array<Entry, kEntries> entries_{};
    int count_ = 0;  ///< entries in use (the first count_)
    int next_ = 0;   ///< the entry the next answer goes to
    uint64_t meshState_ = 0;
};

}  // namespace ash::navdetail
