#pragma once
/// What the survivors' shared skill record answers (the record itself is the saved
/// CollectorCraftData), and the face of the craft item that holds it.

#include <memory>

#include "core/vocabulary/Enums.h"
#include "persistence/SaveRecords.h"

namespace ash {

/// The skill level an action uses: Movement → movementLevel, Looting → lootingLevel,
/// CrowbarWorking → crowbarWorkingLevel, Craft → craftLevel, ShovelWorking →
/// shovelWorkingLevel, Expedition → expeditionLevel, PicklockWorking →
/// picklockWorkingLevel, CanisterWorking → canisterWorkingLevel; 0 for anything else.
int GetItemLevel(const CollectorCraftData& data, CollectAnimationType type);

/// A field-by-field copy.
inline std::shared_ptr<CollectorCraftData> Clone(const CollectorCraftData& data) {
    return std::make_shared<CollectorCraftData>(data);
}

/// Carried by the survivor craft item (type `human`): the skills every survivor reads.
class ICollectorCraftDataHolder {
public:
    virtual ~ICollectorCraftDataHolder() = default;
    /// The skill record (never none once the item exists).
    virtual std::shared_ptr<CollectorCraftData> GetCollectorCraftData() = 0;
};

}  // namespace ash
