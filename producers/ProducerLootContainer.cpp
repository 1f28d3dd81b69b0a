/*
 * Supplies the state changes and data access that closed producers share, with OpenAsProducer as
 * the single path from closed to giving.
 */
#include "producers/ProducerLootContainer.h"

#include "survivors/HumanCollector.h"

namespace ash {

void ProducerLootContainer::SetHackedState(bool hacked) {
    isHacked = hacked;
    Redraw();
}

void ProducerLootContainer::OpenAsProducer() {
    SetEnable(true);
    EndOpeningWork(true);
    // Set before Redraw, as in SetHackedState, so the outline is drawn for the opened state.
    isHacked = true;
    Redraw();
    RemoveOpeningTask();
    ReleaseTaskSurvivorsNow();
}

std::vector<ProduceResource> ProducerLootContainer::GetLootItems() {
    // Callers get their own copy, empty without designer data.
    return SOData ? SOData->itemsList : std::vector<ProduceResource>{};
}

void ProducerLootContainer::DumpState(nlohmann::json& out) const {
    LootContainerBase::DumpState(out);
    out["human"] = human ? WriteObjectRef(human->gameObject()) : nlohmann::json();
}

}  // namespace ash
