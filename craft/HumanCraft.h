#pragma once
/// The survivor-upgrade item (craft type `human`). It is never built like the others: the
/// player raises one survivor skill at a time from the upgrade panel, paying food, and the
/// item holds the skill levels every survivor reads (assembling, opening and looting
/// times, movement speed). Its designer data also carries "levelCount" (how many levels
/// each skill has) and "maxMovementSpeed".

#include <memory>

#include "craft/ItemImprovement.h"
#include "economy/RequiredResourcesSO.h"
#include "persistence/SaveRecords.h"
#include "survivors/CollectorCraftDataOps.h"

namespace ash {

class HumanCraft : public ItemImprovement, public ICollectorCraftDataHolder {
    ASH_COMPONENT(HumanCraft)
public:
    HumanCraft() = default;
    /// A copy starts from its own copy of the skills, never sharing the original's record.
    HumanCraft(const HumanCraft& o);

    std::shared_ptr<RequiredResourcesSO> SOData;
    /// The survivors' skill levels; replaced whole by the saved record on load.
    std::shared_ptr<CollectorCraftData> collectorCraftData = std::make_shared<CollectorCraftData>();
    /// The level reached by the last upgrade.
    int32_t currentTypeLevel = 0;
    /// The skill of the last upgrade.
    CollectAnimationType currentActionType = CollectAnimationType::none;

    template <class F>
    static void Describe(F& f) {
        ItemImprovement::Describe(f);
        f.Field("SOData", &HumanCraft::SOData);
    }

    std::shared_ptr<IScriptableObjectData> GetSOData() override { return SOData; }
    std::shared_ptr<CollectorCraftData> GetCollectorCraftData() override { return collectorCraftData; }
    bool CanIImproveLevel(Object* obj) override { return false; }
    void ImproveLevelWithResource(ResourceType resourceType) override {}
    /// Upgrades run no assembling, so its start means nothing here.
    void OnAssemblingStartProcedure() override {}

    /// One skill upgrade: the skill matching `type` rises by one (other types raise
    /// nothing and count as level 0), the price of the old level is paid in food when
    /// `spendResources`, and the item reports itself crafted (OnAssemblingComplete, then
    /// OnAssemblingCompleteSendItem). Its own level does not change and no timer runs.
    void ImproveCollectorsLevel(CollectAnimationType type, bool spendResources);
    /// Takes the food price of `level` (this item's data, Main::GetCraftPrice) from the
    /// storage that keeps food. Nothing is taken (logged) when no storage keeps food.
    void ClearNeedResources(int level);

    /// The skills, the last upgrade, each skill's next food price and the base state.
    void DumpState(nlohmann::json& out) const override;
};

/// The skill field an action raises, or nullptr for actions without a skill.
int32_t* SkillField(CollectorCraftData& data, CollectAnimationType type);

}  // namespace ash
