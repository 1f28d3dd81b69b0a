/*
 * Adds the navigation component types to the caller's registry, one template call per type, so a
 * further type needs its own line here.
 */
#include "platform/navigation/Registration.h"

#include "platform/navigation/NavMeshAgent.h"
#include "platform/navigation/NavMeshModifier.h"
#include "platform/navigation/NavMeshObstacle.h"
#include "platform/navigation/NavMeshSurface.h"
#include "platform/scene/ComponentRegistry.h"

namespace ash {

void RegisterNavigationComponents(ComponentRegistry& r) {
    r.Register<NavMeshSurface>();
    r.Register<NavMeshAgent>();
    r.Register<NavMeshObstacle>();
    r.Register<NavMeshModifier>();
}

}  // namespace ash
