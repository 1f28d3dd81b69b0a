/*
 * Runs the supply plane and its crates, and ties the boost offers to the scene's start and fixed
 * steps. LaunchAirPlane sends the plane out; a tap arrives in OnClickAirdropBtn, which makes a
 * crate, hides it and keeps it in lastAirdrop. ShowAirDropAds then either releases that crate
 * through RequestReward or destroys it. Registered crates stay in airdropsList, whose sums feed
 * the totals panel until RemoveAirdrop takes them out. References can go empty when their object
 * is destroyed, so the list is pruned wherever it is rebuilt or shortened.
 */
#include "ads/AdsHandler.h"

#include <algorithm>
#include <cmath>

#include "core/Main.h"
#include "core/SharedObjects.h"
#include "craft/AbstractStorage.h"
#include "craft/ItemImprovement.h"
#include "expeditions/AbstractTransportManager.h"
#include "expeditions/AirdropResource.h"
#include "expeditions/ExpeditionTransportManager.h"
#include "expeditions/GoldenAirdropResource.h"
#include "platform/log/DebugLog.h"
#include "platform/loop/Engine.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/Button.h"
#include "ui/AirPlanePanelUI.h"
#include "ui/AirdropPanelUI.h"
#include "ui/UI.h"

namespace ash {

namespace {

// Null for an empty reference as well as for a crate without a transform, so callers need a single
// test.
GameObject* ObjectOfCrate(IAirdropExtension* crate) {
    Transform* t = crate ? crate->GetTransform() : nullptr;
    return t ? t->gameObject() : nullptr;
}

void SetPlaneTappable(GameObject* plane, bool on) {
    if (!plane) return;
    for (Collider* c : plane->GetComponents<Collider>()) c->enabled = on;
}
}  // namespace

// The reference bound to this component wins over the shared instance. The result can still be
// null, and callers test it.
Main* AdsHandler::MainOrShared() const { return main ? main.get() : Main::shared(*this); }

void AdsHandler::Awake() {
    engine().managers().Set(this);
    Main::RegisterSharedObject(this);
}

void AdsHandler::OnDestroy() {
    engine().managers().Remove(this);
}

void AdsHandler::Start() {
    MainRefs::Start();
    Main* m = MainOrShared();
    workbench = Ref<ItemImprovement>(m ? m->GetCraftItemImprovement(ResourceType::workbench) : nullptr);
    if (ItemImprovement* w = workbench.get(); w && w->level == 0) {
        // the offers open when the workbench is first built
        w->OnAssemblingComplete.Subscribe(this, &AdsHandler::SetInviteHumanBtnEnableOnStart);
        // Each handler drops its own subscription once it gets as far as making its button
        // pressable, so later workbench upgrades do not set the offers up again.
        w->OnAssemblingComplete.Subscribe(this, &AdsHandler::SetSpeedBtnEnableOnStart);
    }
    SetInviteHumanBtnEnableOnStart();
    SetSpeedBtnEnableOnStart();
    // The end of the stay runs the same method as the start: with guests on the map it sends them
    // away, without guests it reopens the offer.
    inviteHumanTimer.OnTimerReached = [this] { SetInviteHumanBtnEnableOnStart(); };
    speedMultiplierTimer.OnTimerReached = [this] { SpeedBoostEnded(); };
    // a button without a designer binding calls its operation from code
    if (Button* b = inviteHumanBtn.get(); b && b->method.empty()) b->onClick.Subscribe(this, &AdsHandler::OnClickInviteHumanBtn);
    // A button with a binding reaches the same operation by name through CallMethod; subscribing
    // it here too would request two rewards for one click.
    if (Button* b = speedMultiplierBtn.get(); b && b->method.empty()) b->onClick.Subscribe(this, &AdsHandler::OnClickSpeedBtn);
    // Must be read before the flight loop starts, because every flight is put back to this
    // position first.
    if (GameObject* plane = airPlane.get()) airPlaneDefaultPos = plane->transform()->position();
    StartCoroutine(LaunchAirPlane());
    StartCoroutine(StartAdsBtnAnimation());
    ShowHideAdsButtons();
}

void AdsHandler::FixedUpdate() {
    if (const ItemImprovement* w = workbench.get(); w && w->level >= 1) {
        if (inviteHumanTimer.isTimerActive) {
            // The label is written before the timer advances. If the update ends the timer,
            // OnTimerReached sets a new caption such as "Invite", and writing the remaining time
            // afterwards would overwrite it.
            SetLabel(inviteHumanTimerText, inviteHumanTimer.GetRemainUsualTime(2));
            inviteHumanTimer.TimerUpdate();
        }
        if (speedMultiplierTimer.isTimerActive) {
            SetLabel(speedMultiplierTimerText, speedMultiplierTimer.GetRemainUsualTime(2));
            speedMultiplierTimer.TimerUpdate();
        }
    }
    if (airdropPanel) ShowAirdropsResources();
}

bool AdsHandler::CallMethod(std::string_view name) {
    if (name == "OnClickInviteHumanBtn") OnClickInviteHumanBtn();
    else if (name == "OnClickSpeedBtn") OnClickSpeedBtn();
    else if (name == "OnClickAirdropBtn") OnClickAirdropBtn();
    else if (name == "OnLocalizeEvent") OnLocalizeEvent();
    else if (name == "ShowHideAdsButtons") ShowHideAdsButtons();
    else return MainRefs::CallMethod(name);
    return true;
}

void AdsHandler::OnClickMoreResourcesForAdsBtn(int32_t value) {
    AbstractTransportManager* m = expeditionTransportManager ? expeditionTransportManager.get()
                                                             : ExpeditionTransportManager::shared(*this);
    if (!m) return;
    // Zero is passed on at once and counts as no reward; other values go through RequestReward.
    if (value == 0) {
        m->OnClickSomeBtn(value);
        return;
    }
    // the load bonus is a reward of the expedition placement
    Ref<AbstractTransportManager> manager(m);
    // The expedition placement needs no video, so this runs before RequestReward returns. The
    // manager is held by reference and looked up again, so one that has gone is skipped.
    RequestReward(AdsPlacementType::expedition, [manager, value] {
        if (AbstractTransportManager* t = manager.get()) t->OnClickSomeBtn(value);
    });
}

// ---------------------------------------------------------------- flights

Routine AdsHandler::LaunchAirPlane() {
    for (;;) {
        // This wait is inside the loop, so it is part of every round: with an airPlaneInterval of
        // 60, launches come at 6 s, 72 s, 138 s and so on. The crowbar is checked anew each round,
        // so flights begin without a restart once it is built.
        co_await WaitForSeconds{kFirstFlightDelay};
        Main* m = MainOrShared();
        ItemImprovement* crowbar = m ? m->GetCraftItemImprovement(ResourceType::crowbar) : nullptr;
        if (crowbar && crowbar->IsEnable())
            if (GameObject* plane = airPlane.get()) {
                // With a short interval the previous flight can still be running, for instance a
                // 150 s flight with launches 66 s apart. It is ended here before the new tween
                // takes over the plane.
                SetAirPlaneDefaultPos();
                airPlaneTween = Tween::Move(plane->transform(), dropResourceTargetPoint, airPlaneMoveDuration).SetEase(Ease::Linear);
                SetPlaneTappable(plane, true);
            }
        co_await WaitForSeconds{static_cast<double>(airPlaneInterval)};
    }
}

void AdsHandler::SetAirPlaneDefaultPos() {
    // The tween has to end first; one still running would go on moving the plane away from the
    // position set below.
    airPlaneTween.Complete();
    if (GameObject* plane = airPlane.get()) plane->transform()->SetPosition(airPlaneDefaultPos);
}

void AdsHandler::OnClickAirdropBtn() {
    SharedObjects* so = sharedObjects ? sharedObjects.get() : SharedObjects::shared(*this);
    // The crate is made before the plane is sent back, because its height is taken from the plane
    // as it flies.
    GameObject* crate = CreateAirDrop(so ? so->simpleAirDropPrefab.get() : nullptr, false);
    if (!crate) return;
    if (UI* u = ui ? ui.get() : UI::shared(*this)) u->ShowAirPlanePanel();
    // A crate registered by CreateAirDrop is appended, so the newest one is at the back.
    lastAirdrop = airdropsList.empty() ? Ref<IAirdropExtension>() : airdropsList.back();
    // the offer shows what the crate holds
    if (UI* u = ui ? ui.get() : UI::shared(*this); u && u->airPlanePanel)
        if (AirPlanePanelUI* offer = u->airPlanePanel->GetComponentInChildren<AirPlanePanelUI>(true); offer && lastAirdrop)
            offer->ShowResources(lastAirdrop->GetRemainResourceCount(ResourceType::buildingMaterial),
                                 lastAirdrop->GetRemainResourceCount(ResourceType::parts),
                                 lastAirdrop->GetRemainResourceCount(ResourceType::fuel));
    // Held still and hidden until the player answers; SetAirdropActive undoes both steps.
    if (Rigidbody* body = crate->GetComponent<Rigidbody>()) body->isKinematic = true;
    crate->SetActive(false);
    SetAirPlaneDefaultPos();
    // one offer per flight: the plane at its start is not tapped again
    SetPlaneTappable(airPlane.get(), false);
}

GameObject* AdsHandler::CreateAirDrop(GameObject* airdropTemplate, bool iap) {
    if (!airdropTemplate) {
        Debug::LogError("CreateAirDrop: no crate template");
        return nullptr;
    }
    const Vector3 centre = airDropPoint ? airDropPoint->position() : Vector3::zero();
    const float planeY = airPlane ? airPlane->transform()->position().y : centre.y;
    const float r1 = RandomRange::Range(-kDropSpread, kDropSpread);
    const float r2 = RandomRange::Range(-kDropSpread, kDropSpread);
    GameObject* crate = engine().scene().Instantiate(airdropTemplate);
    // The crate falls over the drop zone, not below the plane: only the height comes from the
    // plane. With a centre x of 10 and the plane at height 10, x lies between 8.5 and 11.5 and y
    // is 9.
    crate->transform()->SetPosition({centre.x + r1, planeY - 1.0f, centre.z + r2});
    auto* simple = crate->GetComponent<AirdropResource>();
    // Each resource draws its own share, so the three amounts vary independently. A crate without
    // AirdropResource keeps its own contents and the drawn amounts are dropped.
    for (ResourceType t : {ResourceType::buildingMaterial, ResourceType::parts, ResourceType::fuel}) {
        const float amount = CalculateAirdropResource(t);
        if (simple) simple->SetResourceCount(t, amount);
    }
    // A template without this interface still yields an object, but it is not listed, so the
    // totals leave it out.
    if (auto* ext = crate->GetComponent<IAirdropExtension>())
        airdropsList.emplace_back(ext);
    else
        Debug::LogError("CreateAirDrop: the template " + airdropTemplate->name() + " is no airdrop crate");
    return crate;
}

float AdsHandler::CalculateAirdropResource(ResourceType type) {
    Main* m = MainOrShared();
    AbstractStorage* storage = m ? m->GetStorageWithThisResource(type) : nullptr;
    if (!storage || !storage->IsEnable()) return 0.0f;
    const float share = RandomRange::Range(minMaxStorageCapacity.x, minMaxStorageCapacity.y);
    // Rounded up to whole units: a capacity of 200 and a drawn share of 0.133 give 26.6, so 27.
    return std::ceil(m->GetStorageCapacity(storage) * share);
}

void AdsHandler::ShowAirDropAds(bool accepted) {
    if (accepted) {
        // The airDrop placement needs no video, so the crate is released within this call.
        RequestReward(AdsPlacementType::airDrop, [this] { SetAirdropActive(); });
        return;
    }
    IAirdropExtension* crate = lastAirdrop.get();
    if (!crate) return;
    // The raw pointer taken above still identifies the crate after both references to it are
    // cleared, so the list holds no entry for it when the object is destroyed.
    std::erase_if(airdropsList, [&](const Ref<IAirdropExtension>& r) { return r.get() == crate || !r; });
    lastAirdrop.reset();
    if (GameObject* go = ObjectOfCrate(crate)) engine().scene().Destroy(go);
}

void AdsHandler::SetAirdropActive() {
    GameObject* crate = ObjectOfCrate(lastAirdrop.get());
    if (!crate) {
        Debug::LogError("SetAirdropActive: no crate is on offer");
        return;
    }
    // lastAirdrop is kept after the release; RemoveAirdrop clears it, or the next tap replaces it.
    crate->SetActive(true);
    if (Rigidbody* body = crate->GetComponent<Rigidbody>()) body->isKinematic = false;
    if (Main* m = MainOrShared(); m && airDropPoint) m->AlignCameraOnTarget(airDropPoint->position(), true, true);
}

// ---------------------------------------------------------------- the totals panel

float AdsHandler::Sum(ResourceType type, bool max) const {
    // Empty references add nothing. Two crates with maxima 30 and 20, of which 10 and 20 remain,
    // give 50 with `max` and 30 without.
    float sum = 0.0f;
    for (const Ref<IAirdropExtension>& r : airdropsList)
        if (IAirdropExtension* c = r.get()) sum += max ? c->GetMaxResourceCount(type) : c->GetRemainResourceCount(type);
    return sum;
}

void AdsHandler::CreateAirdropPanel() {
    if (AirdropPanelUI* old = airdropPanel.get()) engine().scene().Destroy(old->gameObject());
    // Cleared at once, so each early return below leaves no panel on record.
    airdropPanel.reset();
    // Needed before back() is used: after pruning, the last entry is a live crate and can be
    // dereferenced without a test.
    std::erase_if(airdropsList, [](const Ref<IAirdropExtension>& r) { return !r; });
    if (airdropsList.empty()) return;
    SharedObjects* so = sharedObjects ? sharedObjects.get() : SharedObjects::shared(*this);
    UI* u = ui ? ui.get() : UI::shared(*this);
    GameObject* tmpl = so ? so->airdropPanelPrefab.get() : nullptr;
    if (!u || !tmpl) {
        Debug::LogError("CreateAirdropPanel: no airdrop panel template (airdropPanelPrefab of SharedObjects) or no UI");
        return;
    }
    IAirdropExtension* last = airdropsList.back().get();
    GameObject* caller = ObjectOfCrate(last);
    GameObject* panel = u->CreateCraftPanelUI(tmpl, caller, last->GetTransform(), nullptr);
    if (!panel) return;
    if (Transform* folder = u->gamePanelsFolder.get()) panel->transform()->SetParent(folder, false);
    airdropPanel = Ref<AirdropPanelUI>(panel->GetComponent<AirdropPanelUI>());
    AirdropPanelUI* p = airdropPanel.get();
    if (!p) {
        Debug::LogError("CreateAirdropPanel: the airdrop panel template has no AirdropPanelUI");
        return;
    }
    // The maxima are set once per panel, while the remaining amounts are refreshed on every fixed
    // step.
    p->SetCollectings(Sum(ResourceType::buildingMaterial, true), Sum(ResourceType::parts, true),
                      Sum(ResourceType::food, true), Sum(ResourceType::fuel, true));
    ShowAirdropsResources();
}

void AdsHandler::ShowAirdropsResources() {
    if (AirdropPanelUI* p = airdropPanel.get())
        p->ShowRemainResources(Sum(ResourceType::buildingMaterial, false), Sum(ResourceType::parts, false),
                               Sum(ResourceType::food, false), Sum(ResourceType::fuel, false));
}

void AdsHandler::RemoveAirdrop(IAirdropExtension* airdrop) {
    // Only forgets the crate; destroying its object is left to the caller.
    std::erase_if(airdropsList, [&](const Ref<IAirdropExtension>& r) { return r.get() == airdrop || !r; });
    if (lastAirdrop.get() == airdrop) lastAirdrop.reset();
    if (!airdropsList.empty()) {
        // Rebuilt rather than refreshed, since both the maxima and the crate the panel is placed
        // over may have changed.
        CreateAirdropPanel();
    } else if (AirdropPanelUI* p = airdropPanel.get()) {
        engine().scene().Destroy(p->gameObject());
        airdropPanel.reset();
    }
}

// ---------------------------------------------------------------- save and dump

std::vector<std::shared_ptr<AirdropData>> AdsHandler::CollectAirdropDatas() const {
    std::vector<std::shared_ptr<AirdropData>> out;
    // Searches the scene instead of airdropsList, so a golden crate is recorded even if it is not
    // listed; simple crates get no record here.
    for (const GoldenAirdropResource* g : engine().scene().FindObjectsOfType<GoldenAirdropResource>(true))
        out.push_back(g->GetAirdropData());
    return out;
}

void AdsHandler::DumpState(nlohmann::json& out) const {
    DumpOffers(out);
    nlohmann::json plane;
    if (const GameObject* p = airPlane.get()) {
        plane["object"] = p->Path();
        plane["position"] = ToJson(p->transform()->position());
    }
    // Written even without a plane, so these two keys are present in every dump.
    plane["flightRunning"] = IsFlightRunning();
    plane["defaultPos"] = ToJson(airPlaneDefaultPos);
    out["airPlane"] = std::move(plane);
    nlohmann::json crates = nlohmann::json::array();
    for (const Ref<IAirdropExtension>& r : airdropsList)
        if (GameObject* go = ObjectOfCrate(r.get())) crates.push_back(go->Path());
    out["airdropsList"] = std::move(crates);
    out["lastAirdrop"] = lastAirdrop ? nlohmann::json(ObjectOfCrate(lastAirdrop.get())->Path()) : nlohmann::json();
    if (const AirdropPanelUI* p = airdropPanel.get()) {
        nlohmann::json panel;
        p->DumpState(panel);
        panel["object"] = p->gameObject()->Path();
        out["airdropPanel"] = std::move(panel);
    } else {
        // An explicit null keeps the key present when there is no panel.
        out["airdropPanel"] = nullptr;
    }
}

}  // namespace ash
