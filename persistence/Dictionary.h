#pragma once
/// A hash map that enumerates like the platform's generic dictionary: entries in the
/// order they were added, except that an entry added after a removal takes the slot the
/// most recently removed entry left. The save file keeps dictionaries in this order, and
/// the game walks them in it (backpack totals are delivered in it).

#include <cstdint>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

namespace ash {

template <typename K, typename V>
class Dictionary {
public:
    using value_type = std::pair<K, V>;

    /// Number of entries.
    int32_t Count() const { return static_cast<int32_t>(index_.size()); }
    bool empty() const { return index_.empty(); }

    bool ContainsKey(const K& key) const { return index_.count(key) != 0; }

    /// The value of `key`, or nothing.
    std::optional<V> TryGetValue(const K& key) const {
        auto it = index_.find(key);
        if (it == index_.end()) return std::nullopt;
        return slots_[it->second].entry.second;
    }

    /// Pointer to the value of `key` (valid until the next insertion), or null.
    V* Find(const K& key) {
        auto it = index_.find(key);
        return it == index_.end() ? nullptr : &slots_[it->second].entry.second;
    }
    const V* Find(const K& key) const {
        auto it = index_.find(key);
        return it == index_.end() ? nullptr : &slots_[it->second].entry.second;
    }

    /// Adds `key` with `value`; false (and nothing changes) when the key is present.
    bool Add(const K& key, const V& value) {
        if (index_.count(key)) return false;
        Insert(key, value);
        return true;
    }

    /// Sets the value of `key`, adding the key when it is missing (the indexer's set).
    void Set(const K& key, const V& value) {
        if (V* v = Find(key)) {
            *v = value;
            return;
        }
        Insert(key, value);
    }

    /// The value of `key`, added with V{} when missing.
    V& operator[](const K& key) {
        if (V* v = Find(key)) return *v;
        return slots_[Insert(key, V{})].entry.second;
    }

    /// Removes `key`; false when it was not present.
    bool Remove(const K& key) {
        auto it = index_.find(key);
        if (it == index_.end()) return false;
        size_t slot = it->second;
        index_.erase(it);
        slots_[slot].used = false;
        slots_[slot].entry = value_type{};
        free_.push_back(slot);
        return true;
    }

    void Clear() {
        slots_.clear();
        free_.clear();
        index_.clear();
    }

    /// Visits the entries in enumeration order.
    template <typename F>
    void ForEach(F&& f) const {
        for (const auto& s : slots_)
            if (s.used) f(s.entry.first, s.entry.second);
    }
    template <typename F>
    void ForEach(F&& f) {
        for (auto& s : slots_)
            if (s.used) f(s.entry.first, s.entry.second);
    }

    /// The entries in enumeration order.
    std::vector<value_type> Entries() const {
        std::vector<value_type> out;
        out.reserve(index_.size());
        ForEach([&](const K& k, const V& v) { out.emplace_back(k, v); });
        return out;
    }

    bool operator==(const Dictionary& o) const { return Entries() == o.Entries(); }

private:
    struct Slot {
        value_type entry{};
        bool used = false;
    };

    size_t Insert(const K& key, const V& value) {
        size_t slot;
        if (!free_.empty()) {
            slot = free_.back();
            free_.pop_back();
        } else {
            slot = slots_.size();
            slots_.emplace_back();
        }
        slots_[slot].entry = value_type{key, value};
        slots_[slot].used = true;
        index_.emplace(key, slot);
        return slot;
    }

    std::vector<Slot> slots_;
    std::vector<size_t> free_;  // most recently freed last
    // lookup only; never iterated, so its order cannot leak into behaviour
    std::unordered_map<K, size_t> index_;
};

}  // namespace ash
