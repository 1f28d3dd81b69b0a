#pragma once
/// Changes how an object and everything below it enters a mesh build: under another area,
/// or not at all. Only modifiers that are enabled take part.

#include <vector>

#include "platform/navigation/NavMeshTypes.h"
#include "platform/scene/Behaviour.h"

namespace ash {

class NavMeshModifier : public Behaviour {
    ASH_COMPONENT(NavMeshModifier)
public:
    template <class F>
    static void Describe(F& f) {
        f.Field("overrideArea", &NavMeshModifier::overrideArea);
        f.Field("area", &NavMeshModifier::area);
        f.Field("ignoreFromBuild", &NavMeshModifier::ignoreFromBuild);
        f.Field("affectedAgents", &NavMeshModifier::affectedAgents);
    }

    bool overrideArea = false;
    int area = NavMeshAreas::Walkable;
    bool ignoreFromBuild = false;
    /// Agent types whose meshes it changes; -1 stands for every type.
    std::vector<int> affectedAgents{-1};

    bool AffectsAgentType(int agentTypeID) const;
    /// The enabled modifiers of the running scene, in the order they were enabled.
    static std::vector<NavMeshModifier*> activeModifiers();

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace ash
