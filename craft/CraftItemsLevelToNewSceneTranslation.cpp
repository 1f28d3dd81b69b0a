/*
 * Resolves an item id to its craft type through Main's craft list, then looks that type up in the
 * designer rows.
 */
#include "craft/CraftItemsLevelToNewSceneTranslation.h"

#include "core/Main.h"
#include "craft/ItemImprovement.h"

namespace ash {

int CraftItemsLevelToNewSceneTranslation::GetCraftItemLevel(const std::string& id) {
    Main* m = main ? main.get() : Main::shared(*this);
    if (!m) return 0;
    for (const auto& ref : m->craftObjectsList) {
        ItemImprovement* item = ref.get();
        // The first item with this id decides the result; a later duplicate is not tried.
        if (!item || item->id != id) continue;
        auto so = item->GetSOData();
        if (!so) return 0;
        const ResourceType type = so->GetCraftItem();
        for (const DebugData& row : craftItemsLevels)
            if (row.type == type) return row.level;
        return 0;
    }
    return 0;
}

}  // namespace ash
