#include "craft/TrainFillCraftItem.h"

#include "platform/log/DebugLog.h"

namespace ash {

void TrainFillCraftItem::OnAssemblingCompleteProcedure() {
    if (!SOData || SOData->itemsList.empty()) {
        Debug::LogError("TrainFillCraftItem " + (gameObject() ? gameObject()->name() : id) +
                        ": no requirement in its designer data to check the filling against");
        return;
    }
    const CollectablesItemCount& need = SOData->itemsList.front().collectablesItemCount;
    // a filling is complete only to the unit: 99.5 of 100 is not a full tank
    if (GetAlreadyCollectedResource(need.resourceType) != need.count) level = 0;
}

}  // namespace ash
