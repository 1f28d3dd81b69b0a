#include "craft/CraftNavigation.h"

#include "craft/ItemImprovement.h"
#include "navigation/GeometryHelperForNavMeshUpdater.h"

namespace ash {

bool UpdateNavigationAfterLevelUp(ItemImprovement& item) {
    GameObject* go = item.gameObject();
    if (!go) return false;
    auto* helper = go->GetComponent<GeometryHelperForNavMeshUpdater>();
    if (!helper) return false;
    helper->UpdateGeometry(true);
    return true;
}

}  // namespace ash
