// The main screen's part in the resource panels and the survivor upgrade panel: the
// upgrade panel's button and toggle, the skill upgrade order, the upgrade needs list,
// the medical centre's cap on the skill levels, and the floating resource panels.
#include <algorithm>

#include "ads/MaxSDKHandler.h"

#include "core/Main.h"
#include "core/SharedObjects.h"
#include "core/vocabulary/ISoundMusic.h"
#include "core/vocabulary/ITutorial.h"
#include "craft/HumanCraft.h"
#include "craft/ItemImprovement.h"
#include "platform/log/DebugLog.h"
#include "platform/loop/Engine.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Localization.h"
#include "producers/AbstractResourceProducer.h"
#include "ui/ResourcesPanelUI.h"
#include "ui/UI.h"

namespace ash {

namespace {
/// Seconds between the upgrade panel's close and the sort of the needs its rows reported.
constexpr float kSortDelay = 0.1f;
}  // namespace

bool UI::CallResourcePanelMethod(std::string_view name) {
    if (name == "OnClickUpgradeBtn") {
        OnClickUpgradeBtn();
        return true;
    }
    if (name == "SortRequaredFoodList") {
        SortRequaredFoodList();
        return true;
    }
    return false;
}

// ------------------------------------------------------------------ panels

void UI::ShowHidePanel(GameObject* panel) {
    if (!panel) {
        Debug::LogError("ShowHidePanel: no panel");
        return;
    }
    // the full-screen panels hide the game: the banner goes with them, and a close is a
    // moment for the video
    if (panel == improveCollectorsPanel.get() || panel == craftPanel.get())
        if (MaxSDKHandler* ads = MaxSDKHandler::shared(*this)) {
            if (panel->activeSelf()) {
                ads->HideBanner();
                ads->ShowVideoAd();
            } else {
                ads->ShowBanner();
            }
        }
    panel->SetActive(!panel->activeSelf());
    if (panel == improveCollectorsPanel.get() && !panel->activeSelf()) {
        ITutorial* t = TutorialRunner();
        if (t && t->HaveCurrentStepThisTag("persMovementUpgrade")) t->SignalCurrentStep();
        Invoke("SortRequaredFoodList", kSortDelay);
    }
}

void UI::OnClickUpgradeBtn() {
    requaredFoodList.clear();
    ShowHidePanel(improveCollectorsPanel.get());
    ITutorial* t = TutorialRunner();
    if (t && t->IsTutorialActive())
        if (Button* b = improveCollectorsBtn.get()) t->SignalCurrentStep(b->transform());
}

// ------------------------------------------------------------------ survivor upgrades

void UI::ImproveCollectors(HumanCraft* humanCraft, CollectAnimationType type, bool spendResources) {
    if (!humanCraft) {
        Debug::LogError("ImproveCollectors: no survivor upgrade item");
        return;
    }
    humanCraft->ImproveCollectorsLevel(type, spendResources);
    if (!soundMusic) SetRefs();
    if (ISoundMusic* s = soundMusic.get()) s->PlaySound(SoundType::collectorImprove);
}

void UI::SendRequaredFoodCount(const CollectorsUpgradeNeedResources& need) { requaredFoodList.push_back(need); }

void UI::SortRequaredFoodList() {
    requaredFoodListTemp.clear();
    if (!main) SetRefs();
    Main* m = main.get();
    for (const CollectorsUpgradeNeedResources& need : requaredFoodList) {
        if (!CheckMedicalCenter(need.level)) continue;
        if (need.needCraftResource != ResourceType::none) {
            ItemImprovement* item = m ? m->GetCraftItemImprovement(need.needCraftResource) : nullptr;
            if (!item || item->level <= 0) continue;
        }
        requaredFoodListTemp.push_back(need);
    }
    std::stable_sort(requaredFoodListTemp.begin(), requaredFoodListTemp.end(),
                     [](const auto& a, const auto& b) { return a.needFood < b.needFood; });
}

ItemImprovement* UI::MedicalCenter() {
    if (!mediccenter) {
        if (!main) SetRefs();
        if (Main* m = main.get()) mediccenter = m->GetCraftItemImprovement(ResourceType::medicalCenter);
    }
    return mediccenter.get();
}

bool UI::CheckMedicalCenter(int level) {
    ItemImprovement* centre = MedicalCenter();
    return centre && centre->level * 5 >= level + 1;
}

void UI::DumpResourcePanels(nlohmann::json& out) const {
    if (!improveCollectorsPanel) return;
    out["improveCollectorsPanelOpen"] = IsOpen(improveCollectorsPanel.get());
    nlohmann::json needs = nlohmann::json::array();
    for (const CollectorsUpgradeNeedResources& n : requaredFoodListTemp)
        needs.push_back({{"level", n.level}, {"needFood", n.needFood}, {"needCraftResource", EnumName(n.needCraftResource)}});
    out["requaredFoodListTemp"] = std::move(needs);
}

// ------------------------------------------------------------------ resource panels

void UI::CreateResourcePanel(GameObject* obj) {
    if (obj) StartCoroutine(CreateResourcePanelRoutine(Ref<GameObject>(obj)));
}

Routine UI::CreateResourcePanelRoutine(Ref<GameObject> obj) {
    co_await WaitUntil{[this] { return SharedObjects::shared(*this) != nullptr; }};
    GameObject* go = obj.get();
    if (!go) co_return;
    std::erase_if(resourcePanels_, [](const auto& p) { return !p.first || !p.second; });
    for (const auto& p : resourcePanels_)
        if (p.first.get() == go) co_return;  // already shown
    AbstractResourceProducer* producer = ResourcesPanelUI::ProducerOf(go);
    for (ResourcesPanelUI* shown : engine().scene().FindObjectsOfType<ResourcesPanelUI>(true))
        if (producer && shown->resourceProducer.get() == producer) co_return;
    GameObject* tmpl = SharedObjects::shared(*this)->resourcePanelPrefab.get();
    if (!tmpl) {
        Debug::LogError("CreateResourcePanel: no resource panel template (resourcePanelPrefab of SharedObjects)");
        co_return;
    }
    GameObject* panel = CreateCraftPanelUI(tmpl, go, go->transform(), gamePanelsFolder.get());
    resourcePanels_.emplace_back(Ref<GameObject>(go), Ref<GameObject>(panel));
}

}  // namespace ash
