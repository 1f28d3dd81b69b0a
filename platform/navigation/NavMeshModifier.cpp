/*
 * Enters a modifier in the navigation system's list while it is enabled, and decides which agent
 * types it applies to.
 */
#include "platform/navigation/NavMeshModifier.h"

#include <algorithm>

#include "platform/loop/Engine.h"
#include "platform/navigation/NavMeshSystem.h"

namespace ash {

bool NavMeshModifier::AffectsAgentType(int agentTypeID) const {
    // An empty list affects no agent type, while the default list, starting with -1, affects all
    // of them.
    if (affectedAgents.empty()) return false;
    if (affectedAgents[0] == -1) return true;
    return std::find(affectedAgents.begin(), affectedAgents.end(), agentTypeID) != affectedAgents.end();
}

std::vector<NavMeshModifier*> NavMeshModifier::activeModifiers() {
    NavMeshSystem* s = NavMeshSystem::Current();
    return s ? s->activeModifiers() : std::vector<NavMeshModifier*>{};
}

void NavMeshModifier::OnEnable() { engine().GetSystem<NavMeshSystem>().AddModifier(this); }

void NavMeshModifier::OnDisable() {
    if (auto* s = engine().FindSystem<NavMeshSystem>()) s->RemoveModifier(this);
}

}  // namespace ash
