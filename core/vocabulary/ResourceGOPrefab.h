#pragma once
/// The template to copy for a resource type (loot drops, golden airdrops).

#include "core/vocabulary/EnumParse.h"
#include "platform/scene/GameObject.h"

namespace ash {

class ResourceGOPrefab {
public:
    ResourceType resourceType = ResourceType::none;
    Ref<GameObject> gameObject;  ///< a template ("template:Name" in scene files)

    template <class F>
    static void Describe(F& f) {
        f.Field("resourceType", &ResourceGOPrefab::resourceType);
        f.Field("gameObject", &ResourceGOPrefab::gameObject);
    }
};

}  // namespace ash
