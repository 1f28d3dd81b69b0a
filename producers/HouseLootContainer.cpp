#include "producers/HouseLootContainer.h"

#include "economy/CollectResourceTask.h"
#include "economy/ResourceManager.h"
#include "core/vocabulary/INavMeshGeometry.h"
#include "platform/log/DebugLog.h"
#include "producers/taps/ClickablesContainersHandler.h"
#include "survivors/HumanCollector.h"

namespace ash {

HouseLootContainer::HouseLootContainer(const HouseLootContainer& o)
    : MainRefs(o),
      ILootContainer(o),
      IIDExtention(o),
      isEnable(o.isEnable),
      openTypeAnim(o.openTypeAnim),
      SOData(o.SOData),
      roof(o.roof),
      door(o.door),
      openPoint(o.openPoint),
      id(o.id),
      isHacked(o.isHacked),
      soundTypes(o.soundTypes) {}

void HouseLootContainer::Start() {
    MainRefs::Start();
    Redraw();
    Ref<HouseLootContainer> self(this);
    unlockTimer.OnTimerReached = [self] {
        if (HouseLootContainer* h = self.get()) h->OnOpened();
    };
}

void HouseLootContainer::FixedUpdate() { openProgress_ = opening::AdvanceTimer(unlockTimer); }

void HouseLootContainer::Redraw() { opening::Redraw(*this, this, isHacked, isEnable, SOData.get(), nullptr); }

void HouseLootContainer::CreateOpenContainerTask() {
    Ref<HouseLootContainer> self(this);
    opening::Request(*this, this, isInHackProcess, hackIcon, [self](AbstractResourceCollector* collector) {
        if (HouseLootContainer* h = self.get()) h->OnSurvivorArrived(collector);
    });
}

void HouseLootContainer::OnPlayerTapObject() {
    if (ClickablesContainersHandler* h = opening::Handler(*this)) h->OnPlayerTapObjectRequaredSO(this);
}

void HouseLootContainer::OnSurvivorArrived(AbstractResourceCollector* collector) {
    opening::StartWork(*this, this, collector, human, starter_, hackIcon, openTask_);
}

void HouseLootContainer::TakeRoofAndDoorOff() {
    if (GameObject* r = roof.get()) r->SetActive(false);
    if (GameObject* d = door.get()) d->SetActive(false);
}

void HouseLootContainer::SetHackedState(bool hacked) {
    isHacked = hacked;
    Redraw();
    if (hacked) TakeRoofAndDoorOff();
}

void HouseLootContainer::OnOpened() {
    isEnable = false;
    isInHackProcess = false;
    TakeRoofAndDoorOff();
    AbstractResourceCollector* starter = starter_.get();
    opening::StopStarter(starter, false);
    isHacked = true;

    lootContainersList.clear();
    for (ILootContainer* c : gameObject()->GetComponentsInChildren<ILootContainer>(true))
        if (c != static_cast<ILootContainer*>(this)) lootContainersList.emplace_back(c);
    // a container that needs its own tap stays closed: it is opened on its own later
    const std::vector<Ref<ILootContainer>> inside = lootContainersList;
    for (const Ref<ILootContainer>& ref : inside) {
        ILootContainer* c = ref.get();
        if (!c || c->IsNeedTap()) continue;
        c->SetEnableState(true, this);
        c->SetHackedState(true);
    }

    Redraw();
    if (auto* nav = gameObject()->GetComponentInChildren<INavMeshGeometry>(true)) nav->UpdateGeometry(true);
    // the house reports only its starting survivor; its order stays with the scheduler
    if (starter)
        if (ResourceManager* rm = opening::Scheduler(*this)) rm->TaskCompleted(starter, nullptr);
    if (ClickablesContainersHandler* h = opening::Handler(*this)) h->OnContainerOpened(this);
    opening::StopOpeningSound(this, starter);
    openTask_.reset();
}

std::vector<ProduceResource> HouseLootContainer::GetLootItems() {
    Debug::LogError("NotImplementedException: HouseLootContainer.GetLootItems is not supported (" + gameObject()->name() + ")");
    return {};
}

bool HouseLootContainer::IsVisible() { return gameObject()->activeSelf(); }

void HouseLootContainer::SetVisible(bool visible) {
    if (!visible) gameObject()->SetActive(false);
}

Transform* HouseLootContainer::GetOpenPoint() {
    if (Transform* t = openPoint.get()) return t;
    return door ? door->transform() : nullptr;
}

void HouseLootContainer::DumpState(nlohmann::json& out) const {
    MainRefs::DumpState(out);
    out["id"] = id;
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
    nlohmann::json inside = nlohmann::json::array();
    for (const Ref<ILootContainer>& ref : lootContainersList)
        if (ILootContainer* c = ref.get()) inside.push_back(c->GetTransform()->gameObject()->Path());
    out["lootContainersList"] = inside;
}

}  // namespace ash
