#pragma once
/// The walkable area follows the buildings: after a craft item's level rose, the
/// navigation mesh around it is refreshed when the item's object carries a geometry helper.

namespace ash {

class ItemImprovement;

/// Calls UpdateGeometry(true) on the GeometryHelperForNavMeshUpdater of the item's object,
/// when there is one; items without one are left alone (not every building changes the
/// walkable area).
/// @return whether a refresh was asked for
bool UpdateNavigationAfterLevelUp(ItemImprovement& item);

}  // namespace ash
