// The survivor at a craft item: walking there, joining the assembling, its end.
#include "survivors/HumanCollector.h"

#include "core/vocabulary/ISoundMusic.h"
#include "craft/ItemImprovement.h"
#include "economy/ResourceManager.h"
#include "platform/animation/Animator.h"
#include "platform/log/DebugLog.h"
#include "survivors/SurvivorLooks.h"

namespace ash {

// ---------------------------------------------------------------- crafting

void HumanCollector::UpgradeItem() {
    // Holding a copy keeps the assignment alive through TaskCompleted, even if managerParams is
    // replaced during that call.
    std::shared_ptr<ResourceManagerParams> params = managerParams;
    if (!params) {
        Debug::LogError("UpgradeItem: " + gameObject()->name() + " has no assignment");
        return;
    }
    ResourceManager* rm = Scheduler();
    ItemImprovement* item = params->itemImprovement.get();
    if (params->SOData && params->SOData->GetCraftItem() == ResourceType::human) {
        // upgrading the survivors themselves needs no walk
        craftItemPoint = params->itemImprovement;
        // The finished state goes into both the assignment and the survivor, and isBusy is
        // cleared, before the report, so the scheduler is told about a free survivor with a closed
        // job.
        params->collectorActionType = CollectorActionType::collectFinished;
        collectorActionType = CollectorActionType::collectFinished;
        isBusy = false;
        if (rm) rm->TaskCompleted(this, params);
        return;
    }
    if (!item) {
        Debug::LogError("UpgradeItem: the assignment of " + gameObject()->name() + " names no craft item");
        return;
    }
    collectorActionType = params->collectorActionType;
    if (params->SOData) craftItem = params->SOData->GetCraftItem();
    craftItemPoint = params->itemImprovement;
    // Subscribing before the walk lets a completion raised on the way reach this survivor.
    // StartCrafting therefore tests Contains before it subscribes.
    item->OnAssemblingComplete.Subscribe(this, &HumanCollector::OnAssemblingComplete);
    isBusy = true;
    MoveToTarget(item->transform(), params->SOData ? params->SOData->GetStopingDistance() : 0.0f);
}

void HumanCollector::StartCrafting() {
    AbstractResourceCollector::StartCrafting();
    ItemImprovement* item = craftItemPoint.get();
    // Without an item set beforehand, the one named by the assignment is used.
    if (!item && managerParams) {
        craftItemPoint = managerParams->itemImprovement;
        item = craftItemPoint.get();
    }
    if (!item) {
        Debug::LogError("StartCrafting: " + gameObject()->name() + " has no item to craft");
        return;
    }
    // UpgradeItem may already have subscribed, while an item taken from the assignment just above
    // may have no subscription yet; the test covers both.
    if (!item->OnAssemblingComplete.Contains(this, &HumanCollector::OnAssemblingComplete))
        item->OnAssemblingComplete.Subscribe(this, &HumanCollector::OnAssemblingComplete);
    item->IncreaseAssemblingCount();
    OnAssemblingStart();
    // Kept in a field because OnAssemblingComplete must stop the same loop that starts here.
    craftLoopSound_ = survivor_looks::CraftLoopSound(item);
    if (ISoundMusic* s = Sound()) s->PlayStopLoopSound(craftLoopSound_, true, this);
}

void HumanCollector::OnAssemblingStart() {
    if (Animator* an = animator.get()) an->SetBool("Crafting", true);
    isBusy = true;
}

void HumanCollector::OnAssemblingComplete() {
    if (Animator* an = animator.get()) an->SetBool("Crafting", false);
    if (ISoundMusic* s = Sound()) s->PlayStopLoopSound(craftLoopSound_, false, this);
    // Unsubscribing has to precede CraftComplete, which resets craftItemPoint and with it the way
    // to the item.
    if (ItemImprovement* item = craftItemPoint.get()) {
        item->OnAssemblingStart.Unsubscribe(this, &HumanCollector::OnAssemblingStart);
        item->OnAssemblingComplete.Unsubscribe(this, &HumanCollector::OnAssemblingComplete);
    }
    if (managerParams) managerParams->collectorActionType = CollectorActionType::craftFinished;
    CraftComplete();
}

void HumanCollector::CraftComplete() {
    isBusy = false;
    // Cleared before the report: a job handed out inside TaskCompleted may set craftItemPoint
    // anew, and a later reset would wipe it.
    craftItemPoint.reset();
    if (ResourceManager* rm = Scheduler()) rm->TaskCompleted(this, managerParams);
}

}  // namespace ash
