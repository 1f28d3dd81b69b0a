/*
 * Turns enumeration values into text, for a resource type directly or for an enumeration known
 * only by its type name. Both paths look the member up with EnumName; only the resource path falls
 * back to the number's digits.
 */
#include "core/vocabulary/Enums.h"

#include <map>
#include <mutex>
#include <string>

namespace ash {

namespace {
// Texts for out-of-range resource types (a save file may carry any integer), interned on
// first use so that the returned views stay valid for the whole process.
std::string_view NumberText(int32_t value) {
    static std::mutex guard;
    static std::map<int32_t, std::string> texts;
    std::lock_guard lock(guard);
    // Map nodes never move, so later insertions leave the views already handed out intact; a
    // vector or a rehashing store of short strings could break them.
    auto [it, added] = texts.try_emplace(value);
    if (added) it->second = std::to_string(value);
    return it->second;
}

// True means the type name matched, not the value: "TimerMode" with 7 gives true and an empty
// `out`, which ends the search.
template <typename E>
bool MatchName(std::string_view enumTypeName, int32_t value, std::string_view& out) {
    if (enumTypeName != EnumTraits<E>::typeName) return false;
    out = EnumName(static_cast<E>(value));
    return true;
}
}  // namespace

std::string_view ToString(ResourceType type) {
    std::string_view name = EnumName(type);
    // 46 gives "unacceptable", 47 gives "47".
    return name.empty() ? NumberText(static_cast<int32_t>(type)) : name;
}

std::string_view EnumMemberName(std::string_view enumTypeName, int32_t value) {
    std::string_view out;
    (void)(MatchName<ResourceType>(enumTypeName, value, out) ||
           MatchName<CollectorActionType>(enumTypeName, value, out) ||
           MatchName<CollectAnimationType>(enumTypeName, value, out) ||
           MatchName<ResourceProducerType>(enumTypeName, value, out) ||
           MatchName<PathBlockType>(enumTypeName, value, out) ||
           MatchName<SoundType>(enumTypeName, value, out) ||
           MatchName<TimerMode>(enumTypeName, value, out) ||
           MatchName<AdsPlacementType>(enumTypeName, value, out) ||
           MatchName<TrasportTargetType>(enumTypeName, value, out) ||
           MatchName<TransportManagerType>(enumTypeName, value, out));
    return out;
}

}  // namespace ash
