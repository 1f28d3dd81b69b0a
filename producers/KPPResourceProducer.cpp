/*
 * Tracks a stock that is drawn down by trade and creeps back over time. GetResourceProcedure
 * updates the props and starts RecoveryRoutine, which waits one period, lowers the given amounts
 * in resourceGiven and restarts itself until a period finds nothing to lower. isInRecovery ties
 * the two together and keeps a single chain running.
 */
#include "producers/KPPResourceProducer.h"

#include "platform/loop/Engine.h"
#include "producers/ICheckpointPanel.h"
#include "producers/PropFolder.h"

namespace ash {

void KPPResourceProducer::Start() {
    AbstractResourceProducer::Start();
    SetResourceItemsFolder();
}

void KPPResourceProducer::SetResourceItemsFolder() {
    recoverable_props::SelectLevelSet(*this, resourceFoldersList, resourceItemsFolder);
}

void KPPResourceProducer::ShowLevelProps() { recoverable_props::ShowLevelProps(*this, resourceItemsFolder.get()); }

void KPPResourceProducer::GetResourceProcedure(const ProduceResource& item, float canGive,
                                               AbstractResourceCollector* collector) {
    recoverable_props::OnPortion(action, item, canGive, resourceItemsFolder.get());
    // Without this check each portion would start its own chain and the stock would refill several
    // times too fast.
    if (!isInRecovery) StartCoroutine(RecoveryRoutine());
}

float KPPResourceProducer::GetMaxResourceCount(ResourceType t) const {
    if (!SOData) return 0.0f;
    // The first matching entry decides: a maximum of 20 at level 3 gives 60, and level 0 gives 0.
    for (const ProduceResource& entry : SOData->itemsList)
        if (entry.produceResourceType == t) return static_cast<float>(level) * entry.maxProduceCount;
    return 0.0f;
}

float KPPResourceProducer::RecoveryPeriod() const {
    if (!SOData) return 0.0f;
    const float d = SOData->GetFloatTag("recoveryTimeDecrement").value_or(0.0f);
    // With recoveryTime 60, a decrement of 0.1 and level 2, the period is 60 × 0.8 = 48 seconds.
    return SOData->recoveryTime * (1.0f - d * static_cast<float>(level));
}

Routine KPPResourceProducer::RecoveryRoutine() {
    isInRecovery = true;
    const float wait = RecoveryPeriod();
    recoveryTime = wait;
    co_await WaitForSeconds{wait};

    bool decreased = false;
    for (auto& [type, given] : resourceGiven) {
        if (given <= 0.0f) continue;
        // Clamped at zero: 2.5 given goes to 1.5, 0.5, then 0, and a fourth period finds nothing
        // and ends the chain.
        given = given - 1.0f < 0.0f ? 0.0f : given - 1.0f;
        decreased = true;
    }
    isInRecovery = decreased;
    // Reset before the restart, so it cannot overwrite the wait stored by the next period.
    recoveryTime = -1.0f;
    if (decreased) StartCoroutine(RecoveryRoutine());

    // the trade panel recomputes what may be bought, even while it is hidden
    if (ICheckpointPanel* panel = engine().scene().FindObjectOfType<ICheckpointPanel>(true)) {
        panel->SetMaxCount();
        panel->OnSliderChanged();
    }
}

void KPPResourceProducer::DumpState(nlohmann::json& out) const {
    AbstractResourceProducer::DumpState(out);
    out["isInRecovery"] = isInRecovery;
    out["recoveryTime"] = recoveryTime;
    out["propsShown"] = props::ShownCount(resourceItemsFolder.get());
}

}  // namespace ash
