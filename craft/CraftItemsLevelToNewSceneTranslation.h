#pragma once
/// The levels craft items keep when the player finishes this scene and the game moves on
/// to the next one: one row per craft type; a type without a row starts the next scene
/// unbuilt.

#include <string>
#include <vector>

#include "core/MainRefs.h"
#include "economy/DebugData.h"

namespace ash {

class CraftItemsLevelToNewSceneTranslation : public MainRefs {
    ASH_COMPONENT(CraftItemsLevelToNewSceneTranslation)
public:
    /// Designer-set rows (craft type, level); the first row of a type counts.
    std::vector<DebugData> craftItemsLevels;

    template <class F>
    static void Describe(F& f) {
        f.Field("craftItemsLevels", &CraftItemsLevelToNewSceneTranslation::craftItemsLevels);
    }

    /// The level the craft item with identifier `id` keeps in the next scene: the level
    /// of the first row of its craft type, 0 when there is none (or no such item).
    int GetCraftItemLevel(const std::string& id);
};

}  // namespace ash
