/*
 * Opens a building and, with it, the containers among its children. SetHackedState applies the
 * opened look alone, while OnOpened also ends the survivor's work, gathers the children, opens
 * those that need no tap, updates the navigation geometry and reports the result. The gathered
 * list then feeds DumpState.
 */
#include "producers/HouseLootContainer.h"

#include "economy/CollectResourceTask.h"
#include "economy/ResourceManager.h"
#include "core/vocabulary/INavMeshGeometry.h"
#include "platform/log/DebugLog.h"
#include "producers/taps/ClickablesContainersHandler.h"
#include "survivors/HumanCollector.h"

namespace ash {

HouseLootContainer::HouseLootContainer(const HouseLootContainer& o)
    : LootContainerBase(o),
      IIDExtention(o),
      isEnable(o.isEnable),
      SOData(o.SOData),
      roof(o.roof),
      door(o.door),
      id(o.id) {}

void HouseLootContainer::TakeRoofAndDoorOff() {
    if (GameObject* r = roof.get()) r->SetActive(false);
    if (GameObject* d = door.get()) d->SetActive(false);
}

void HouseLootContainer::SetHackedState(bool hacked) {
    isHacked = hacked;
    Redraw();
    // Passing false changes the flag and the outline but does not put the roof and door back.
    if (hacked) TakeRoofAndDoorOff();
}

void HouseLootContainer::OnOpened() {
    isEnable = false;
    isInHackProcess = false;
    TakeRoofAndDoorOff();
    // Taken once up front, since the same survivor is needed again below for the scheduler and the
    // sound.
    AbstractResourceCollector* starting = starter.get();
    opening::StopStarter(starting, false);
    isHacked = true;

    // Emptied first so that a second opening does not list the same containers twice.
    lootContainersList.clear();
    for (ILootContainer* c : gameObject()->GetComponentsInChildren<ILootContainer>(true))
        if (c != static_cast<ILootContainer*>(this)) lootContainersList.emplace_back(c);
    // a container that needs its own tap stays closed: it is opened on its own later
    const std::vector<Ref<ILootContainer>> inside = lootContainersList;
    // The loop walks a copy, so a call that changes lootContainersList cannot invalidate the
    // iteration.
    for (const Ref<ILootContainer>& ref : inside) {
        ILootContainer* c = ref.get();
        // A house answers true to IsNeedTap, so a house nested in this one stays closed here.
        if (!c || c->IsNeedTap()) continue;
        c->SetEnableState(true, this);
        c->SetHackedState(true);
    }

    Redraw();
    if (auto* nav = gameObject()->GetComponentInChildren<INavMeshGeometry>(true)) nav->UpdateGeometry(true);
    // the house reports only its starting survivor; its order stays with the scheduler
    if (starting)
        if (ResourceManager* rm = opening::Scheduler(*this)) rm->TaskCompleted(starting, nullptr);
    ReportOpened();
    opening::StopOpeningSound(this, starting);
}

std::vector<ProduceResource> HouseLootContainer::GetLootItems() {
    Debug::LogError("NotImplementedException: HouseLootContainer.GetLootItems is not supported (" + gameObject()->name() + ")");
    return {};
}

Transform* HouseLootContainer::GetOpenPoint() {
    if (Transform* t = openPoint.get()) return t;
    return door ? door->transform() : nullptr;
}

void HouseLootContainer::DumpState(nlohmann::json& out) const {
    LootContainerBase::DumpState(out);
    out["id"] = id;
    nlohmann::json inside = nlohmann::json::array();
    // References whose container is gone are left out, so the array can be shorter than the list.
    for (const Ref<ILootContainer>& ref : lootContainersList)
        if (ILootContainer* c = ref.get()) inside.push_back(c->GetTransform()->gameObject()->Path());
    out["lootContainersList"] = inside;
}

}  // namespace ash
