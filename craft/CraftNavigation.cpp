/*
 * Finds a geometry helper on the item's own object and asks it to refresh; a missing object or
 * helper gives false.
 */
#include "craft/CraftNavigation.h"

#include "craft/ItemImprovement.h"
#include "core/vocabulary/INavMeshGeometry.h"

namespace ash {

bool UpdateNavigationAfterLevelUp(ItemImprovement& item) {
    GameObject* go = item.gameObject();
    if (!go) return false;
    auto* helper = go->GetComponent<INavMeshGeometry>();
    if (!helper) return false;
    helper->UpdateGeometry(true);
    return true;
}

}  // namespace ash
