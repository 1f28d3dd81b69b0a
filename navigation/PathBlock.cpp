/*
 * Runs a path block from order to opened state on top of the shared container opening.
 * CreateOpenContainerTask places the order and reserves the resources, OnSurvivorArrived passes
 * arrivals on to the base class, and OnOpened ends the work, frees the survivors, shows the look
 * and settles the payment. Reserve is called with true once per order and with false at the end of
 * OnOpened.
 */
#include "navigation/PathBlock.h"

#include "core/Main.h"
#include "craft/AbstractStorage.h"
#include "economy/CollectResourceTask.h"
#include "producers/taps/ClickablesContainersHandler.h"
#include "producers/ContainerOpening.h"
#include "survivors/HumanCollector.h"

namespace ash {

// craftFillerUI is not copied, so the copy starts without a progress bar.
PathBlock::PathBlock(const PathBlock& o)
    : LootContainerBase(o),
      IRemovablePathBlock(o),
      IIDExtention(o),
      isEnable(o.isEnable),
      isNeedTap(o.isNeedTap),
      SOData(o.SOData),
      id(o.id) {}

void PathBlock::Reserve(bool reserve) {
    if (!SOData) return;
    Main* m = main ? main.get() : Main::shared(*this);
    if (!m) return;
    for (const NeedResource& need : SOData->itemsList) {
        const ResourceType type = need.collectablesItemCount.resourceType;
        // a type no storage keeps is neither reserved nor released
        AbstractStorage* storage = m->GetStorageWithThisResource(type);
        if (!storage) continue;
        if (reserve) storage->ReserveResource(type, need.collectablesItemCount.count);
        else storage->ReleaseReservedResources(type, need.collectablesItemCount.count);
    }
}

void PathBlock::CreateOpenContainerTask() {
    // A second order while one is running would reserve the same amounts twice.
    if (isHacked || isInHackProcess) return;
    LootContainerBase::CreateOpenContainerTask();
    if (!isInHackProcess) return;  // no handler: nothing was ordered
    Reserve(true);
    if (ClickablesContainersHandler* h = opening::Handler(*this)) h->RedrawOutlines();
}

void PathBlock::OnSurvivorArrived(AbstractResourceCollector* collector) {
    if (isHacked) return;
    LootContainerBase::OnSurvivorArrived(collector);
}

void PathBlock::SetHackedState(bool hacked) {
    isHacked = hacked;
    if (hacked) ShowOpenLook(false);
    Redraw();
}

void PathBlock::OnOpened() {
    isEnable = true;
    EndOpeningWork(true);
    isHacked = true;
    Redraw();

    // every survivor on the order is done; their opening loops stop
    const bool hadTask = openTask != nullptr;
    // hadTask is read before this step because the task is removed here. Without a task, the
    // survivor held in `starter` is released separately below.
    RemoveOpeningTask();
    ReleaseTaskSurvivorsNow();
    if (!hadTask)
        if (AbstractResourceCollector* s = starter.get()) {
            opening::Release(*this, s);
            opening::StopOpeningSound(this, s);
        }

    ShowOpenLook(true);
    OnOpenedProcedure();
    if (ClickablesContainersHandler* h = opening::Handler(*this)) h->SpendResourceRequiredSO(SOData.get());
    ReportOpened();
    // Comes after the payment, so the amounts stay reserved until they have been spent.
    Reserve(false);
}

void PathBlock::DumpState(nlohmann::json& out) const {
    LootContainerBase::DumpState(out);
    out["id"] = id;
    out["pathBlockType"] = std::string(EnumName(const_cast<PathBlock*>(this)->GetPathBlockType()));
    DumpLook(out);
}

}  // namespace ash
