/*
 * Runs a container that opens into loose loot and disappears once it is empty. When the opening
 * ends, OnOpened clears the opening state, spills the contents and tells the tap handler. When the
 * stock runs out, ResourceIsEmpty switches the heap off and HideAfter deactivates its object
 * shortly afterwards.
 */
#include "producers/HeapLootContainer.h"

#include "platform/loop/Engine.h"
#include "producers/taps/ClickablesContainersHandler.h"
#include "survivors/HumanCollector.h"

namespace ash {

void HeapLootContainer::Start() {
    SpawnLootContainer::Start();
    if (!openPoint) openPoint = Ref<Transform>(transform());
}

void HeapLootContainer::GetResource(ResourceType requiredResourceType, float needCount, ResourceCallback callback,
                                    AbstractResourceCollector* collector) {
    GiveAtOnce(requiredResourceType, needCount, callback, collector);
}

void HeapLootContainer::ResourceIsEmpty() {
    isEnable = false;
    Redraw();
    if (ILootContainer* above = opening::ContainerAbove(gameObject())) above->SetEnableState(false, this);
    // The wait is computed from the current frame's length: at 0.02 s per frame it is 0.04 s.
    StartCoroutine(HideAfter(2.0f * Time::deltaTime()));
}

Routine HeapLootContainer::HideAfter(float seconds) {
    co_await WaitForSeconds{seconds};
    gameObject()->SetActive(false);
}

void HeapLootContainer::SetHackedState(bool hacked) {
    isHacked = hacked;
    Redraw();
}

void HeapLootContainer::OnOpened() {
    isEnable = true;
    isInHackProcess = false;
    opening::StopStarter(starter_.get(), true);
    isHacked = true;
    Redraw();
    opening::RemoveTask(*this, openTask_);
    ReleaseTaskSurvivorsAfterAFrame();
    Spill();
    UpdateNavigation(false);
    if (ClickablesContainersHandler* h = opening::Handler(*this)) h->OnContainerOpened(this);
    // Dropped last, because RemoveTask above still needs the task.
    openTask_.reset();
}

}  // namespace ash
