/*
 * Gives containers that spill on opening their shared behaviour: every take goes through
 * GiveAtOnce, and opening empties the stock in the same call.
 */
#include "producers/SpillLootContainer.h"

namespace ash {

void SpillLootContainer::Start() {
    SpawnLootContainer::Start();
    if (!openPoint) openPoint = Ref<Transform>(transform());
}

void SpillLootContainer::GetResource(ResourceType requiredResourceType, float needCount, ResourceCallback callback,
                                     AbstractResourceCollector* collector) {
    GiveAtOnce(requiredResourceType, needCount, callback, collector);
}

void SpillLootContainer::ResourceIsEmpty() {
    isEnable = false;
    Redraw();
    if (ILootContainer* above = opening::ContainerAbove(gameObject())) above->SetEnableState(false, this);
}

void SpillLootContainer::OnOpened() {
    // Must come before Spill, which may empty the container and switch it off again; setting it
    // afterwards would re-enable an empty one.
    isEnable = true;
    EndOpeningWork(true);
    SetHackedState(true);
    RemoveOpeningTask();
    ReleaseTaskSurvivorsAfterAFrame();
    Spill();
    UpdateNavigation(false);
    ReportOpened();
}

}  // namespace ash
