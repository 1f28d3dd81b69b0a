/*
 * Makes the designer's shared templates and icons reachable by type. Awake enters the object in
 * its engine's manager registry and announces it to Main, and OnDestroy takes it out of the
 * registry. The lookups scan their lists from the front, so with duplicate entries the first one
 * wins.
 */
#include "core/SharedObjects.h"

#include <string>

#include "core/Main.h"
#include "platform/log/DebugLog.h"

namespace ash {

void SharedObjects::Awake() {
    engine().managers().Set(this);
    Main::RegisterSharedObject(this);
}

void SharedObjects::OnDestroy() {
    engine().managers().Remove(this);
}

std::optional<Sprite> SharedObjects::GetResourceSprite(ResourceType type) const {
    for (const auto& icon : craftItemIcons)
        if (icon.resourceType == type) return icon.sprite;
    Debug::LogError("No icon for: " + std::string(ToString(type)));
    return std::nullopt;
}

std::optional<Sprite> SharedObjects::GetPathBlockSprite(PathBlockType type) const {
    for (const auto& icon : pathBlockIcons)
        if (icon.blockType == type) return icon.sprite;
    // A value without an enum name is logged as its number instead of as an empty text.
    std::string name(EnumName(type));
    if (name.empty()) name = std::to_string(static_cast<int>(type));
    Debug::LogError("No icon for: " + name);
    return std::nullopt;
}

GameObject* SharedObjects::GetAirdropPrefab(ResourceType type) const {
    for (const auto& p : goldenAirdropPrefabsList)
        if (p.resourceType == type) return p.gameObject.get();
    Debug::LogError("No object for: " + std::string(ToString(type)));
    return nullptr;
}

}  // namespace ash
