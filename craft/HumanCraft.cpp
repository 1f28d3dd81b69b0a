/*
 * Raises survivor skills one at a time and charges food for them. An upgrade enters through
 * ImproveCollectorsLevel, which finds the counter through SkillField, raises it, has
 * ClearNeedResources charge the storage that keeps food, and then raises the completion events.
 * The inherited level and assembling timer take no part in this path. The dump uses the same
 * SkillField mapping to list the next prices.
 */
#include "craft/HumanCraft.h"

#include "core/Main.h"
#include "craft/AbstractStorage.h"
#include "platform/log/DebugLog.h"

namespace ash {

// The returned pointer leads into `data` itself, so a write through it changes the record, and it
// is valid only as long as that record lives. Callers must handle nullptr for an action without a
// case here.
int32_t* SkillField(CollectorCraftData& data, CollectAnimationType type) {
    switch (type) {
        case CollectAnimationType::Movement: return &data.movementLevel;
        case CollectAnimationType::Looting: return &data.lootingLevel;
        case CollectAnimationType::CrowbarWorking: return &data.crowbarWorkingLevel;
        case CollectAnimationType::Craft: return &data.craftLevel;
        case CollectAnimationType::ShovelWorking: return &data.shovelWorkingLevel;
        case CollectAnimationType::Expedition: return &data.expeditionLevel;
        case CollectAnimationType::PicklockWorking: return &data.picklockWorkingLevel;
        case CollectAnimationType::CanisterWorking: return &data.canisterWorkingLevel;
        default: return nullptr;
    }
}

// An original without a record gives the copy a default one, so the copy's pointer is set in
// either case.
HumanCraft::HumanCraft(const HumanCraft& o)
    : ItemImprovement(o),
      ICollectorCraftDataHolder(o),
      SOData(o.SOData),
      collectorCraftData(std::make_shared<CollectorCraftData>(o.collectorCraftData ? *o.collectorCraftData
                                                                                    : CollectorCraftData{})),
      currentTypeLevel(o.currentTypeLevel),
      currentActionType(o.currentActionType) {}

void HumanCraft::ImproveCollectorsLevel(CollectAnimationType type, bool spendResources) {
    currentActionType = type;
    // a record replaced by a broken save may be missing: start from no skills
    if (!collectorCraftData) collectorCraftData = std::make_shared<CollectorCraftData>();
    // Kept from before the increment because the price belongs to the level being left: a skill
    // going from 2 to 3 is charged for level 2. An action without a skill field is charged for
    // level 0.
    int oldLevel = 0;
    if (int32_t* skill = SkillField(*collectorCraftData, type)) {
        oldLevel = *skill;
        *skill += 1;
        currentTypeLevel = *skill;
    }
    if (spendResources) ClearNeedResources(oldLevel);
    // Raised after the payment step, so listeners see the new skill level and the stock as the
    // charge left it.
    OnAssemblingComplete.Raise();
    OnAssemblingCompleteSendItem.Raise(this);
}

void HumanCraft::ClearNeedResources(int lvl) {
    Main* m = main ? main.get() : Main::shared(*this);
    if (!m) {
        Debug::LogError("HumanCraft: no Main in the scene, the upgrade's food is not taken");
        return;
    }
    AbstractStorage* storage = m->GetStorageWithThisResource(ResourceType::food);
    if (!storage) {
        Debug::LogError("HumanCraft: no storage keeps food, the upgrade's food is not taken");
        return;
    }
    // Passes a level and the item's data rather than an amount; the storage works out the price
    // from them.
    storage->SpendResource(ResourceType::food, lvl, SOData.get());
}

void HumanCraft::DumpState(nlohmann::json& out) const {
    ItemImprovement::DumpState(out);
    // Stays JSON null when there is no record, which tells a missing record apart from one whose
    // skills are all 0.
    nlohmann::json skills = nullptr;
    if (const CollectorCraftData* d = collectorCraftData.get())
        skills = {{"movementLevel", d->movementLevel},
                  {"craftLevel", d->craftLevel},
                  {"lootingLevel", d->lootingLevel},
                  {"shovelWorkingLevel", d->shovelWorkingLevel},
                  {"crowbarWorkingLevel", d->crowbarWorkingLevel},
                  {"picklockWorkingLevel", d->picklockWorkingLevel},
                  {"canisterWorkingLevel", d->canisterWorkingLevel},
                  {"expeditionLevel", d->expeditionLevel}};
    out["collectorCraftData"] = skills;
    // what the next upgrade of each skill costs in food (the price of the level it leaves)
    nlohmann::json prices = nlohmann::json::object();
    Main* m = main ? main.get() : Main::shared(*this);
    if (m && SOData && collectorCraftData) {
        // SkillField needs a mutable record, so this const method works on a copy and leaves the
        // real levels alone.
        CollectorCraftData levels = *collectorCraftData;
        // Each type listed here has a case in SkillField, which is what allows the unchecked
        // dereference below. A type added here needs a case there first.
        for (CollectAnimationType type :
             {CollectAnimationType::Movement, CollectAnimationType::Craft, CollectAnimationType::Looting,
              CollectAnimationType::ShovelWorking, CollectAnimationType::CrowbarWorking,
              CollectAnimationType::PicklockWorking, CollectAnimationType::CanisterWorking,
              CollectAnimationType::Expedition})
            prices[std::string(EnumName(type))] =
                m->GetCraftPrice(ResourceType::food, SOData.get(), *SkillField(levels, type), nullptr);
    }
    out["upgradeFoodPrices"] = prices;
    out["currentTypeLevel"] = currentTypeLevel;
    out["currentActionType"] = std::string(EnumName(currentActionType));
}

}  // namespace ash
