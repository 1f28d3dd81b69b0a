/*
 * Lookup is a linear scan by type; removal empties the entry's reference but keeps the entry, so a
 * later registration refills the same slot.
 */
#include "platform/loop/ManagerRegistry.h"

namespace ash {

void ManagerRegistry::Put(std::type_index type, Ref<Object> obj) {
    for (auto& [t, o] : entries_)
        if (t == type) {
            o = std::move(obj);
            return;
        }
    entries_.emplace_back(type, std::move(obj));
}

Object* ManagerRegistry::FindObject(std::type_index type) const {
    for (const auto& [t, o] : entries_)
        if (t == type) return o.get();
    return nullptr;
}

}  // namespace ash
