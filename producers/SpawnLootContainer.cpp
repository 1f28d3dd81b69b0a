#include "producers/SpawnLootContainer.h"

#include <algorithm>

#include "economy/CollectResourceTask.h"
#include "economy/ResourceManager.h"
#include "core/vocabulary/INavMeshGeometry.h"
#include "platform/log/DebugLog.h"
#include "platform/loop/Engine.h"
#include "producers/taps/ClickablesContainersHandler.h"
#include "producers/LootSpawner.h"
#include "survivors/HumanCollector.h"

namespace ash {

SpawnLootContainer::SpawnLootContainer(const SpawnLootContainer& o)
    : AbstractResourceProducer(o),
      ILootContainer(o),
      ISmallLootContainer(o),
      isNeedTap(o.isNeedTap),
      openTypeAnim(o.openTypeAnim),
      spawnForceRangeZ(o.spawnForceRangeZ),
      spawnForceRangeXY(o.spawnForceRangeXY),
      lootSpawnPoint(o.lootSpawnPoint),
      openPoint(o.openPoint),
      soundTypes(o.soundTypes),
      isHacked(o.isHacked) {}

// ---- engine calls ----

void SpawnLootContainer::Start() {
    AbstractResourceProducer::Start();
    Redraw();
    Ref<SpawnLootContainer> self(this);
    unlockTimer.OnTimerReached = [self] {
        if (SpawnLootContainer* c = self.get()) c->OnOpened();
    };
}

void SpawnLootContainer::FixedUpdate() {
    AbstractResourceProducer::FixedUpdate();
    openProgress_ = opening::AdvanceTimer(unlockTimer);
}

// ---- opening ----

void SpawnLootContainer::CreateOpenContainerTask() {
    Ref<SpawnLootContainer> self(this);
    opening::Request(*this, this, isInHackProcess, hackIcon, [self](AbstractResourceCollector* collector) {
        if (SpawnLootContainer* c = self.get()) c->OnSurvivorArrived(collector);
    });
}

void SpawnLootContainer::OnPlayerTapObject() {
    if (ClickablesContainersHandler* h = opening::Handler(*this)) h->OnPlayerTapObjectProducerSO(this);
}

void SpawnLootContainer::OnSurvivorArrived(AbstractResourceCollector* collector) {
    opening::StartWork(*this, this, collector, human, starter_, hackIcon, openTask_);
}

void SpawnLootContainer::Redraw() {
    opening::Redraw(*this, this, isHacked, isEnable, SOData.get(), RedrawPassesProducer() ? this : nullptr);
}

void SpawnLootContainer::ReleaseTaskSurvivorsAfterAFrame() {
    if (!openTask_) return;
    const std::vector<Ref<AbstractResourceCollector>> workers = openTask_->collectorsList;
    const float frame = Time::deltaTime();
    for (const Ref<AbstractResourceCollector>& w : workers) {
        AbstractResourceCollector* c = w.get();
        if (!c) continue;
        StartCoroutine(ReleaseAfter(w, frame));
        opening::StopOpeningSound(this, c);
    }
}

Routine SpawnLootContainer::ReleaseAfter(Ref<AbstractResourceCollector> collector, float delay) {
    co_await WaitForSeconds{delay};
    opening::Release(*this, collector.get());
}

void SpawnLootContainer::ReleaseTaskSurvivorsNow() {
    if (!openTask_) return;
    const std::vector<Ref<AbstractResourceCollector>> workers = openTask_->collectorsList;
    for (const Ref<AbstractResourceCollector>& w : workers) {
        AbstractResourceCollector* c = w.get();
        if (!c) continue;
        opening::Release(*this, c);
        opening::StopOpeningSound(this, c);
    }
}

void SpawnLootContainer::Spill() {
    if (!SOData) return;
    const std::vector<ProduceResource> items = SOData->itemsList;
    for (const ProduceResource& item : items) GetResource(item.produceResourceType, item.produceCount, nullptr, nullptr);
}

void SpawnLootContainer::UpdateNavigation(bool collectNewColliders) {
    if (auto* nav = GetComponent<INavMeshGeometry>()) nav->UpdateGeometry(collectNewColliders);
}

// ---- taking ----

void SpawnLootContainer::GiveAtOnce(ResourceType type, float needCount, const ResourceCallback& callback,
                                    AbstractResourceCollector* collector) {
    const std::optional<ProduceResource> item = GetCurrentItem(type);
    if (!item) {
        Debug::LogError(gameObject()->name() + " does not give " + std::string(ToString(type)));
        return;
    }
    float& given = resourceGiven[type];
    float canGive = std::max(0.0f, needCount);
    if (item->maxProduceCount - (given + canGive) <= 0.0f) canGive = std::max(0.0f, item->maxProduceCount - given);
    given += canGive;
    const float remaining = item->maxProduceCount - given;
    if (remaining <= 0.0f)
        if (ResourceManager* rm = opening::Scheduler(*this)) rm->RemoveResourceProducerFromList(type, this);

    GetResourceProcedure(*item, canGive, collector);

    bool anyLeft = false;
    for (const ProduceResource& entry : SOData->itemsList)
        if (GetRemainResourceCount(entry.produceResourceType) > 0.0f) anyLeft = true;
    if (!anyLeft) {
        isEnable = false;
        ResourceIsEmpty();
    }
    if (callback) callback(canGive, remaining);
}

void SpawnLootContainer::GetResourceProcedure(const ProduceResource& item, float canGive, AbstractResourceCollector* collector) {
    LootSpill spill;
    spill.spawnPoint = lootSpawnPoint.get();
    spill.forceRangeZ = spawnForceRangeZ;
    spill.forceRangeXY = spawnForceRangeXY;
    SpawnLoot(*this, spill, item.produceResourceType, canGive, collector);
}

// ---- ILootContainer ----

std::vector<ProduceResource> SpawnLootContainer::GetLootItems() {
    return SOData ? SOData->itemsList : std::vector<ProduceResource>{};
}

bool SpawnLootContainer::IsVisible() { return gameObject()->activeSelf(); }

void SpawnLootContainer::SetVisible(bool visible) {
    if (!visible) gameObject()->SetActive(false);
}

// ---- dump ----

void SpawnLootContainer::DumpState(nlohmann::json& out) const {
    AbstractResourceProducer::DumpState(out);
    auto* self = const_cast<SpawnLootContainer*>(this);
    out["kind"] = TypeName();
    out["isHacked"] = isHacked;
    out["isInHackProcess"] = isInHackProcess;
    out["isContainerEnable"] = isEnable;
    out["isVisible"] = self->IsVisible();
    out["timer"] = {{"active", unlockTimer.isTimerActive},
                    {"done", unlockTimer.isTimerDone},
                    {"duration", unlockTimer.duration},
                    {"remainSeconds", unlockTimer.GetRemainSeconds()},
                    {"workers", unlockTimer.count},
                    {"progress", openProgress_}};
    out["human"] = human ? WriteObjectRef(human->gameObject()) : nlohmann::json();
}

}  // namespace ash
