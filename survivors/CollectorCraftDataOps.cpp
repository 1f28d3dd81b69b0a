/*
 * Maps an action to the field of the shared skill record that holds its level, so callers can ask
 * by action without knowing the record.
 */
#include "survivors/CollectorCraftDataOps.h"

namespace ash {

int GetItemLevel(const CollectorCraftData& data, CollectAnimationType type) {
    switch (type) {
        case CollectAnimationType::Movement: return data.movementLevel;
        case CollectAnimationType::Looting: return data.lootingLevel;
        case CollectAnimationType::CrowbarWorking: return data.crowbarWorkingLevel;
        case CollectAnimationType::Craft: return data.craftLevel;
        case CollectAnimationType::ShovelWorking: return data.shovelWorkingLevel;
        case CollectAnimationType::Expedition: return data.expeditionLevel;
        case CollectAnimationType::PicklockWorking: return data.picklockWorkingLevel;
        case CollectAnimationType::CanisterWorking: return data.canisterWorkingLevel;
        // PickUp has no level of its own; SetAnimationSpeed reads movementLevel for it instead.
        default: return 0;
    }
}

}  // namespace ash
