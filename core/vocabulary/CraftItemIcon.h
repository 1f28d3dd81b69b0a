#pragma once
/// The icon of a resource type and the icon of a path block kind.

#include "core/vocabulary/EnumParse.h"
#include "core/vocabulary/Sprite.h"

namespace ash {

class CraftItemIcon {
public:
    ResourceType resourceType = ResourceType::none;
    Sprite sprite;

    template <class F>
    static void Describe(F& f) {
        f.Field("resourceType", &CraftItemIcon::resourceType);
        f.Field("sprite", &CraftItemIcon::sprite);
    }
};

class PathBlockIcon {
public:
    PathBlockType blockType = PathBlockType::none;
    Sprite sprite;

    template <class F>
    static void Describe(F& f) {
        f.Field("blockType", &PathBlockIcon::blockType);
        f.Field("sprite", &PathBlockIcon::sprite);
    }
};

}  // namespace ash
