#pragma once
/// The plain building or tool: an ordinary craft item that may show a construction site
/// before its first level and refreshes the walkable area around it once built.

#include <memory>

#include "craft/ItemImprovement.h"
#include "economy/RequiredResourcesSO.h"

namespace ash {

class SimpleCraftItem : public ItemImprovement {
    ASH_COMPONENT(SimpleCraftItem)
public:
    /// The item's designer data: what its levels cost and how long they take.
    std::shared_ptr<RequiredResourcesSO> SOData;
    /// Show the construction-site look ("Level 0") before the first level.
    bool isShowLevelStudies = false;

    template <class F>
    static void Describe(F& f) {
        ItemImprovement::Describe(f);
        f.Field("SOData", &SimpleCraftItem::SOData);
        f.Field("isShowLevelStudies", &SimpleCraftItem::isShowLevelStudies);
    }

    std::shared_ptr<IScriptableObjectData> GetSOData() override { return SOData; }
    bool CanIImproveLevel(Object* obj) override { return level < 0; }
    /// While unbuilt and isShowLevelStudies: the "Level 0" look with "CraftStage"
    /// (resources arriving) or "PreCraftStage" (`none`: the order was just placed);
    /// children tagged "DontHideOnStart" stay as they are.
    void ImproveLevelWithResource(ResourceType resourceType) override;
    /// The delivered resources are consumed, then the navigation mesh takes the new
    /// building into account.
    void OnAssemblingCompleteProcedure() override;
};

}  // namespace ash
