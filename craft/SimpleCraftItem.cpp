/*
 * Shows the construction site only while the item is unbuilt and its flag asks for it, and updates
 * navigation once the base has completed the level.
 */
#include "craft/SimpleCraftItem.h"

#include "core/vocabulary/SceneConventions.h"
#include "craft/CraftNavigation.h"

namespace ash {

void SimpleCraftItem::ImproveLevelWithResource(ResourceType resourceType) {
    if (level > 0 || !isShowLevelStudies) return;
    ShowConstructionSite(resourceType, [](GameObject* child) { return child->CompareTag(kDontHideOnStartTag); });
}

void SimpleCraftItem::OnAssemblingCompleteProcedure() {
    ItemImprovement::OnAssemblingCompleteProcedure();
    UpdateNavigationAfterLevelUp(*this);
}

}  // namespace ash
