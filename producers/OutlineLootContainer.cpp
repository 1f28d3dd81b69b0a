#include "producers/OutlineLootContainer.h"

#include <algorithm>
#include <cmath>

#include "economy/CollectResourceTask.h"
#include "platform/loop/Engine.h"
#include "producers/taps/ClickablesContainersHandler.h"
#include "producers/PropFolder.h"
#include "survivors/HumanCollector.h"

namespace ash {

OutlineLootContainer::OutlineLootContainer(const OutlineLootContainer& o)
    : AbstractResourceProducer(o),
      ILootContainer(o),
      isNeedTap(o.isNeedTap),
      openTypeAnim(o.openTypeAnim),
      needCollectorsCount(o.needCollectorsCount),
      openPoint(o.openPoint),
      isHacked(o.isHacked),
      soundTypes(o.soundTypes) {}

void OutlineLootContainer::Start() {
    AbstractResourceProducer::Start();
    Redraw();
    Ref<OutlineLootContainer> self(this);
    unlockTimer.OnTimerReached = [self] {
        if (OutlineLootContainer* c = self.get()) c->OnOpened();
    };
}

void OutlineLootContainer::FixedUpdate() {
    AbstractResourceProducer::FixedUpdate();
    openProgress_ = opening::AdvanceTimer(unlockTimer);
}

void OutlineLootContainer::Redraw() {
    opening::Redraw(*this, this, isHacked, isEnable, SOData.get(), RedrawPassesProducer() ? this : nullptr);
}

std::optional<ProduceResource> OutlineLootContainer::SkillShortenedItem(ResourceType t) {
    if (ClickablesContainersHandler* h = opening::Handler(*this)) return h->GetCurrentItemChangeProduceTime(this, t);
    return AbstractResourceProducer::GetCurrentItem(t);
}

void OutlineLootContainer::CreateOpenContainerTask() {
    Ref<OutlineLootContainer> self(this);
    opening::Request(*this, this, isInHackProcess, hackIcon, [self](AbstractResourceCollector* collector) {
        if (OutlineLootContainer* c = self.get()) c->OnSurvivorArrived(collector);
    });
}

void OutlineLootContainer::OnPlayerTapObject() {
    if (ClickablesContainersHandler* h = opening::Handler(*this)) h->OnPlayerTapObjectProducerSO(this);
}

void OutlineLootContainer::OnSurvivorArrived(AbstractResourceCollector* collector) {
    opening::StartWork(*this, this, collector, human, starter_, hackIcon, openTask_);
}

void OutlineLootContainer::OnOpened() {
    SetEnable(true);
    isInHackProcess = false;
    opening::StopStarter(starter_.get(), true);
    isHacked = true;
    Redraw();
    opening::RemoveTask(*this, openTask_);
    if (openTask_) {
        const std::vector<Ref<AbstractResourceCollector>> workers = openTask_->collectorsList;
        for (const Ref<AbstractResourceCollector>& w : workers) {
            if (AbstractResourceCollector* c = w.get()) {
                opening::Release(*this, c);
                opening::StopOpeningSound(this, c);
            }
        }
    }
    ClickablesContainersHandler* h = opening::Handler(*this);
    if (h && CreatesResourcePanelWhenOpened()) h->CreateResourcePanel(gameObject());
    if (h) h->OnContainerOpened(this);
    openTask_.reset();
}

void OutlineLootContainer::SetHackedState(bool hacked) {
    isHacked = hacked;
    Redraw();
}

void OutlineLootContainer::SetEnableState(bool enable, ILootContainer* childContainer) {
    isEnable = enable;
    SetEnable(enable);
}

std::vector<ProduceResource> OutlineLootContainer::GetLootItems() {
    return SOData ? SOData->itemsList : std::vector<ProduceResource>{};
}

bool OutlineLootContainer::IsVisible() { return gameObject()->activeSelf(); }

void OutlineLootContainer::SetVisible(bool visible) {
    if (!visible) gameObject()->SetActive(false);
}

void OutlineLootContainer::DumpState(nlohmann::json& out) const {
    AbstractResourceProducer::DumpState(out);
    out["kind"] = TypeName();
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
    out["human"] = human ? WriteObjectRef(human->gameObject()) : nlohmann::json();
}

// ---- the four kinds ----

void OutlineNotSpawnResourceContainer::ResourceIsEmpty() {
    isEnable = false;
    Redraw();
}

void OutlineNotSpawnHideResourceContainer::ResourceIsEmpty() {
    isEnable = false;
    gameObject()->SetActive(false);
}

void OutlineNotSpawnRecoverResourceContainer::ResourceIsEmpty() {
    isEnable = false;
    Redraw();
}

void OutlineNotSpawnRecoverResourceContainer::RecoverResource() {
    resourceGiven.clear();
    SetEnable(true);
    Redraw();
}

void OutlineNotSpawnShowHideRecoverResourceContainer::Start() {
    OutlineLootContainer::Start();
    ShowStockProps();
}

void OutlineNotSpawnShowHideRecoverResourceContainer::ShowStockProps() {
    GameObject* folder = resourceItemsFolder.get();
    props::HideAll(folder);
    float left = 0.0f;
    if (SOData && !SOData->itemsList.empty()) left = GetRemainResourceCount(SOData->itemsList.front().produceResourceType);
    props::ShowFirst(folder, std::clamp(left, 0.0f, static_cast<float>(props::Count(folder))));
}

void OutlineNotSpawnShowHideRecoverResourceContainer::GetResourceProcedure(const ProduceResource& item, float canGive,
                                                                          AbstractResourceCollector* collector) {
    props::HideFirstShown(resourceItemsFolder.get(), static_cast<int>(std::ceil(canGive)));
}

void OutlineNotSpawnShowHideRecoverResourceContainer::ResourceIsEmpty() {
    isEnable = false;
    Redraw();
}

void OutlineNotSpawnShowHideRecoverResourceContainer::RecoverResource() {
    resourceGiven.clear();
    SetEnable(true);
    ShowStockProps();
    Redraw();
}

void OutlineNotSpawnShowHideRecoverResourceContainer::DumpState(nlohmann::json& out) const {
    OutlineLootContainer::DumpState(out);
    out["propsShown"] = props::ShownCount(resourceItemsFolder.get());
}

}  // namespace ash
