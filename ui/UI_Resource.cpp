// The main screen's part in the resource panels and the survivor upgrade panel: the
// medical centre looked up on first use, the upgrade panel in the dump, and the floating
// resource panels (one per object or producer).
#include <algorithm>

#include "core/Main.h"
#include "core/SharedObjects.h"
#include "craft/ItemImprovement.h"
#include "platform/log/DebugLog.h"
#include "platform/loop/Engine.h"
#include "platform/scene/Scene.h"
#include "producers/AbstractResourceProducer.h"
#include "ui/ResourcesPanelUI.h"
#include "ui/UI.h"

namespace ash {

// ------------------------------------------------------------------ survivor upgrades

ItemImprovement* UI::MedicalCenter() {
    // A failed lookup leaves the field empty, so the next call tries again; once found, the item
    // is reused.
    if (!mediccenter) {
        if (!main) SetRefs();
        if (Main* m = main.get()) mediccenter = m->GetCraftItemImprovement(ResourceType::medicalCenter);
    }
    return mediccenter.get();
}

void UI::DumpResourcePanels(nlohmann::json& out) const {
    // Without the panel neither key is written, so a reader of the dump must allow for both being
    // absent.
    if (!improveCollectorsPanel) return;
    out["improveCollectorsPanelOpen"] = IsOpen(improveCollectorsPanel.get());
    nlohmann::json needs = nlohmann::json::array();
    for (const CollectorsUpgradeNeedResources& n : requaredFoodListTemp)
        needs.push_back({{"level", n.level}, {"needFood", n.needFood}, {"needCraftResource", EnumName(n.needCraftResource)}});
    out["requaredFoodListTemp"] = std::move(needs);
}

// ------------------------------------------------------------------ resource panels

void UI::CreateResourcePanel(GameObject* obj) {
    // The object is held through a Ref because the routine may outlast this call while it waits.
    if (obj) StartCoroutine(CreateResourcePanelRoutine(Ref<GameObject>(obj)));
}

Routine UI::CreateResourcePanelRoutine(Ref<GameObject> obj) {
    co_await WaitUntil{[this] { return SharedObjects::shared(*this) != nullptr; }};
    // Read only after the wait, since the object may have gone in the meantime.
    GameObject* go = obj.get();
    if (!go) co_return;
    // Pairs whose object or panel is gone are dropped before the search; otherwise a closed panel
    // would keep its object from getting a new one.
    std::erase_if(resourcePanels_, [](const auto& p) { return !p.first || !p.second; });
    for (const auto& p : resourcePanels_)
        if (p.first.get() == go) co_return;  // already shown
    // The second check goes by producer, so it also finds panels that are not in resourcePanels_
    // or were opened for another object with the same producer. An object without a producer skips
    // this check.
    AbstractResourceProducer* producer = ResourcesPanelUI::ProducerOf(go);
    for (ResourcesPanelUI* shown : engine().scene().FindObjectsOfType<ResourcesPanelUI>(true))
        if (producer && shown->resourceProducer.get() == producer) co_return;
    GameObject* tmpl = SharedObjects::shared(*this)->resourcePanelPrefab.get();
    if (!tmpl) {
        Debug::LogError("CreateResourcePanel: no resource panel template (resourcePanelPrefab of SharedObjects)");
        co_return;
    }
    GameObject* panel = CreateCraftPanelUI(tmpl, go, go->transform(), gamePanelsFolder.get());
    // If creation returned none, the pair has an empty panel and the cleanup in the next run
    // removes it, so the object can be tried again.
    resourcePanels_.emplace_back(Ref<GameObject>(go), Ref<GameObject>(panel));
}

}  // namespace ash
