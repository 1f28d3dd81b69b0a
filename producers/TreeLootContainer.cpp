/*
 * Implements a tree that is chopped open, swaps its standing object for the felled one and drops
 * its stock as loot. Opening marks it hacked first, which does the swap, and then spills, so the
 * felled object is already active when the loot appears.
 */
#include "producers/TreeLootContainer.h"

#include "producers/taps/ClickablesContainersHandler.h"
#include "survivors/HumanCollector.h"

namespace ash {

TreeLootContainer::TreeLootContainer() {
    openTypeAnim = CollectAnimationType::Chop;
    spawnForceRangeZ = {80.0f, 100.0f};
    // The sideways range is symmetric around zero, so loot can scatter to either side, while the
    // forward range stays positive.
    spawnForceRangeXY = {-100.0f, 100.0f};
}

void TreeLootContainer::Start() {
    SpawnLootContainer::Start();
    if (!openPoint) openPoint = Ref<Transform>(transform());
}

void TreeLootContainer::GetResource(ResourceType requiredResourceType, float needCount, ResourceCallback callback,
                                    AbstractResourceCollector* collector) {
    GiveAtOnce(requiredResourceType, needCount, callback, collector);
}

void TreeLootContainer::ResourceIsEmpty() {
    isEnable = false;
    Redraw();
    if (ILootContainer* above = opening::ContainerAbove(gameObject())) above->SetEnableState(false, this);
}

void TreeLootContainer::SetHackedState(bool hacked) {
    isHacked = hacked;
    Redraw();
    // Either object may be unset and is then skipped. Passing false restores the standing tree.
    if (GameObject* standing = hideGameObject.get()) standing->SetActive(!hacked);
    if (GameObject* felled = showGameObject.get()) felled->SetActive(hacked);
}

void TreeLootContainer::OnOpened() {
    isEnable = true;
    isInHackProcess = false;
    opening::StopStarter(starter_.get(), true);
    SetHackedState(true);
    opening::RemoveTask(*this, openTask_);
    ReleaseTaskSurvivorsAfterAFrame();
    Spill();
    UpdateNavigation(false);
    if (ClickablesContainersHandler* h = opening::Handler(*this)) h->OnContainerOpened(this);
    // Dropped only at the end, after RemoveTask has used it and the handler has been told.
    openTask_.reset();
}

}  // namespace ash
