/*
 * Hands each navigation component type to the registry as a template argument, with no name or
 * option given here; a further component type needs its own include and its own Register line.
 */
#include "navigation/RegisterComponents.h"

#include "core/vocabulary/EnumParse.h"
#include "navigation/ColliderHelper.h"
#include "navigation/FootStepPath.h"
#include "navigation/GatePathBlock.h"
#include "navigation/GeometryHelperForNavMeshUpdater.h"
#include "navigation/HidePathBlock.h"
#include "navigation/NavMeshUpdater.h"
#include "platform/scene/ComponentRegistry.h"

namespace ash {

void RegisterNavigationGameComponents(ComponentRegistry& reg) {
    reg.Register<NavMeshUpdater>();
    reg.Register<GeometryHelperForNavMeshUpdater>();
    reg.Register<GatePathBlock>();
    reg.Register<HidePathBlock>();
    reg.Register<FootStepPath>();
    reg.Register<ColliderHelper>();
}

}  // namespace ash
