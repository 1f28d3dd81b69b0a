#pragma once
/// The writer's identifier tables: object address → id and string value → id, as open
/// addressing tables in one array each (no allocation per entry, cleared in one go), since
/// a big save looks up hundreds of thousands of objects and strings. Only looked up, never
/// walked, so their order cannot change what is written.

#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

namespace ash::nrbf {

template <typename Key, typename Traits>
class IdTable {
public:
    struct Found {
        int32_t id;       ///< the id stored for the key
        bool inserted;    ///< the key was new and took the given id
        Key storedKey;    ///< the key as first inserted
    };
    /// The id stored for `key`, or `id` stored for it now.
    Found TryEmplace(const Key& key, int32_t id) {
        if ((size_ + 1) * 4 > slots_.size() * 3) Grow();
        const uint64_t h = Traits::Hash(key);
        size_t mask = slots_.size() - 1;
        for (size_t i = static_cast<size_t>(h) & mask;; i = (i + 1) & mask) {
            Slot& s = slots_[i];
            if (!s.used) {
                s = Slot{key, h, id, true};
                ++size_;
                return {id, true, key};
            }
            if (s.hash == h && Traits::Equal(s.key, key)) return {s.id, false, s.key};
        }
    }
    void clear() {
        slots_.assign(slots_.size(), Slot{});
        size_ = 0;
    }

private:
    struct Slot {
        Key key{};
        uint64_t hash = 0;
        int32_t id = 0;
        bool used = false;
    };
    void Grow() {
        std::vector<Slot> old;
        old.swap(slots_);
        slots_.assign(old.empty() ? 1024 : old.size() * 2, Slot{});
        size_t mask = slots_.size() - 1;
        for (const Slot& s : old) {
            if (!s.used) continue;
            size_t i = static_cast<size_t>(s.hash) & mask;
            while (slots_[i].used) i = (i + 1) & mask;
            slots_[i] = s;
        }
    }
    std::vector<Slot> slots_;
    size_t size_ = 0;
};

struct AddressTraits {
    static uint64_t Hash(const void* p) {
        // addresses are aligned: mix the bits so that the low ones index the table
        uint64_t x = static_cast<uint64_t>(reinterpret_cast<uintptr_t>(p));
        x ^= x >> 33;
        x *= 0xff51afd7ed558ccdULL;
        x ^= x >> 33;
        return x;
    }
    static bool Equal(const void* a, const void* b) { return a == b; }
};

struct StringTraits {
    static uint64_t Hash(std::string_view s) { return std::hash<std::string_view>{}(s); }
    static bool Equal(std::string_view a, std::string_view b) { return a == b; }
};

using ObjectIdTable = IdTable<const void*, AddressTraits>;
using StringIdTable = IdTable<std::string_view, StringTraits>;

}  // namespace ash::nrbf
