#include "navigation/PathBlock.h"

#include "core/Main.h"
#include "craft/AbstractStorage.h"
#include "economy/CollectResourceTask.h"
#include "producers/taps/ClickablesContainersHandler.h"
#include "producers/ContainerOpening.h"
#include "survivors/HumanCollector.h"

namespace ash {

PathBlock::PathBlock(const PathBlock& o)
    : MainRefs(o),
      ILootContainer(o),
      IRemovablePathBlock(o),
      IIDExtention(o),
      isEnable(o.isEnable),
      isNeedTap(o.isNeedTap),
      openTypeAnim(o.openTypeAnim),
      SOData(o.SOData),
      openPoint(o.openPoint),
      id(o.id),
      isHacked(o.isHacked),
      soundTypes(o.soundTypes) {}

void PathBlock::Start() {
    MainRefs::Start();
    Redraw();
    Ref<PathBlock> self(this);
    unlockTimer.OnTimerReached = [self] {
        if (PathBlock* b = self.get()) b->OnOpened();
    };
}

void PathBlock::FixedUpdate() { openProgress_ = opening::AdvanceTimer(unlockTimer); }

void PathBlock::Redraw() { opening::Redraw(*this, this, isHacked, isEnable, SOData.get(), nullptr); }

void PathBlock::Reserve(bool reserve) {
    if (!SOData) return;
    Main* m = main ? main.get() : Main::shared.get();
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
    if (isHacked || isInHackProcess) return;
    Ref<PathBlock> self(this);
    opening::Request(*this, this, isInHackProcess, hackIcon, [self](AbstractResourceCollector* collector) {
        if (PathBlock* b = self.get()) b->OnSurvivorArrived(collector);
    });
    if (!isInHackProcess) return;  // no handler: nothing was ordered
    Reserve(true);
    if (ClickablesContainersHandler* h = opening::Handler(*this)) h->RedrawOutlines();
}

void PathBlock::OnPlayerTapObject() {
    if (ClickablesContainersHandler* h = opening::Handler(*this)) h->OnPlayerTapObjectRequaredSO(this);
}

void PathBlock::OnSurvivorArrived(AbstractResourceCollector* collector) {
    if (isHacked) return;
    opening::StartWork(*this, this, collector, human, starter_, hackIcon, openTask_);
}

void PathBlock::SetHackedState(bool hacked) {
    isHacked = hacked;
    if (hacked) ShowOpenLook(false);
    Redraw();
}

void PathBlock::SetVisible(bool visible) {
    if (!visible) gameObject()->SetActive(false);
}

void PathBlock::OnOpened() {
    isEnable = true;
    isInHackProcess = false;
    opening::StopStarter(starter_.get(), true);
    isHacked = true;
    Redraw();

    // every survivor on the order is done; their opening loops stop
    const std::shared_ptr<CollectResourceTask> task = openTask_;
    opening::RemoveTask(*this, task);
    if (task) {
        const std::vector<Ref<AbstractResourceCollector>> workers = task->collectorsList;
        for (const Ref<AbstractResourceCollector>& w : workers) {
            opening::Release(*this, w.get());
            opening::StopOpeningSound(this, w.get());
        }
    } else if (AbstractResourceCollector* s = starter_.get()) {
        opening::Release(*this, s);
        opening::StopOpeningSound(this, s);
    }

    ShowOpenLook(true);
    OnOpenedProcedure();
    ClickablesContainersHandler* h = opening::Handler(*this);
    if (h) {
        h->SpendResourceRequiredSO(SOData.get());
        h->OnContainerOpened(this);
    }
    Reserve(false);
    openTask_.reset();
}

void PathBlock::DumpState(nlohmann::json& out) const {
    MainRefs::DumpState(out);
    out["id"] = id;
    out["kind"] = TypeName();
    out["pathBlockType"] = std::string(EnumName(const_cast<PathBlock*>(this)->GetPathBlockType()));
    out["isHacked"] = isHacked;
    out["isInHackProcess"] = isInHackProcess;
    out["isContainerEnable"] = isEnable;
    out["isVisible"] = gameObject()->activeSelf();
    out["timer"] = {{"active", unlockTimer.isTimerActive},
                    {"done", unlockTimer.isTimerDone},
                    {"duration", unlockTimer.duration},
                    {"remainSeconds", unlockTimer.GetRemainSeconds()},
                    {"workers", unlockTimer.count},
                    {"progress", openProgress_}};
    DumpLook(out);
}

}  // namespace ash
