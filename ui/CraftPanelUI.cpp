/*
 * Drives the floating panel that follows one item, first counting delivered resources and then
 * showing the assembling timer. SetParameters takes the item from UI and hands it to
 * SetCollectings, which resets the fillers, sets their maxima and subscribes to the item's three
 * events. From then on those events change the counts and switch the views, while Update polls the
 * timer and the position. The accessors share one index, the row number from
 * CraftTaskPanelUI::RowOf, so their tables must keep its order.
 */
#include "ui/CraftPanelUI.h"

#include <algorithm>
#include <cmath>

#include "core/Main.h"
#include "craft/ItemImprovement.h"
#include "platform/loop/Engine.h"
#include "platform/ui/Image.h"
#include "platform/ui/ScreenFollower.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "ui/CraftTaskPanelUI.h"
#include "ui/UI.h"

namespace ash {

// Returns a reference so that SetCollectings can write the maximum through it. The index is not
// checked: callers must drop RowOf's -1 first.
float& CraftPanelUI::MaxOf(int i) {
    float* maxima[kFillers] = {&buildingMaterialMaxCount, &partsMaxCount, &foodMaxCount, &fuelMaxCount};
    return *maxima[i];
}

GameObject* CraftPanelUI::FillerOf(int i) const {
    const Ref<GameObject>* f[kFillers] = {&buildingMaterialFiller, &partsFiller, &foodFiller, &fuelFiller};
    return f[i]->get();
}

Image* CraftPanelUI::ImageOf(int i) const {
    const Ref<Image>* f[kFillers] = {&buildingMaterialFillerImg, &partsFillerImg, &foodFillerImg, &fuelFillerImg};
    return f[i]->get();
}

Text* CraftPanelUI::TextOf(int i) const {
    const Ref<Text>* f[kFillers] = {&buildingMaterialCountText, &partsCountText, &foodCountText, &fuelCountText};
    return f[i]->get();
}

void CraftPanelUI::SetParameters(GameObject*, Transform*) {
    SetRefs();
    UI* u = ui ? ui.get() : UI::shared(*this);
    ItemImprovement* item = u ? u->craftItem.get() : nullptr;
    if (!item) {
        engine().scene().Destroy(gameObject());  // nothing is being crafted
        return;
    }
    SetCollectings(item->GetSOData(), item);
}

void CraftPanelUI::SetCollectings(std::shared_ptr<IScriptableObjectData> SOData, ItemImprovement* itemImprovement) {
    // Must come before craftItem is replaced, because Unsubscribe reaches the old item through
    // that field.
    Unsubscribe();
    craftItem = Ref<ItemImprovement>(itemImprovement);
    if (!itemImprovement) return;
    itemImprovement->OnReceiveResource.Subscribe(this, &CraftPanelUI::OnReceiveResource);
    itemImprovement->OnAssemblingStart.Subscribe(this, &CraftPanelUI::OnStartAssembling);
    itemImprovement->OnAssemblingComplete.Subscribe(this, &CraftPanelUI::OnAssemblingComplete);
    subscribed_ = true;
    // Every filler starts hidden and empty, so a resource the new item does not need cannot keep
    // an earlier item's state.
    for (int i = 0; i < kFillers; ++i) {
        if (GameObject* f = FillerOf(i)) f->SetActive(false);
        if (Image* img = ImageOf(i)) img->SetFillAmount(0.0f);
        MaxOf(i) = 0.0f;
    }
    if (GameObject* p = itemsPanel.get()) p->SetActive(true);
    if (GameObject* p = timerPanel.get()) p->SetActive(false);
    Main* m = main ? main.get() : Main::shared(*this);
    if (SOData && m)
        for (const NeedResource& n : SOData->GetNeedResourceList()) {
            // At level 1 a need with fromLevel 2 is left out, and one with fromLevel 0 or 1 is
            // priced.
            if (n.fromLevel > itemImprovement->level) continue;
            const ResourceType type = n.collectablesItemCount.resourceType;
            const int i = CraftTaskPanelUI::RowOf(type);
            if (i < 0) continue;
            if (GameObject* f = FillerOf(i)) f->SetActive(true);
            MaxOf(i) = m->GetCraftPrice(type, SOData.get(), itemImprovement->level, itemImprovement);
        }
    for (int i = 0; i < kFillers; ++i)
        if (Text* t = TextOf(i)) t->text = "0/" + WholeUnits(MaxOf(i));
    // Shows what collectedList already holds; otherwise the labels would stay at "0/" until the
    // next delivery event.
    OnReceiveResource();
}

void CraftPanelUI::OnReceiveResource() {
    ItemImprovement* item = craftItem.get();
    if (!item) return;
    for (const CollectablesItemCount& c : item->collectedList) {
        const int i = CraftTaskPanelUI::RowOf(c.resourceType);
        if (i < 0) continue;
        const float max = MaxOf(i);
        // With a maximum of 50, a count of 12.7 gives 12, a fill of 0.24 and "12/50", while 60 is
        // cut to 50. The inner max keeps the upper bound from dropping below 0, which std::clamp
        // does not allow.
        const float got = std::clamp(std::floor(c.count), 0.0f, std::max(max, 0.0f));
        if (Image* img = ImageOf(i); img && max > 0.0f) img->SetFillAmount(got / max);
        if (Text* t = TextOf(i)) t->text = WholeUnits(got) + "/" + WholeUnits(max);
    }
}

void CraftPanelUI::OnStartAssembling() {
    if (GameObject* p = itemsPanel.get()) p->SetActive(false);
    if (GameObject* p = timerPanel.get()) p->SetActive(true);
}

void CraftPanelUI::OnAssemblingComplete() {
    Unsubscribe();
    engine().scene().Destroy(gameObject());
}

void CraftPanelUI::Unsubscribe() {
    if (!subscribed_) return;
    // Cleared before the item is looked up, so a vanished item also ends the subscription and a
    // second call does nothing.
    subscribed_ = false;
    ItemImprovement* item = craftItem.get();
    if (!item) return;
    item->OnReceiveResource.Unsubscribe(this, &CraftPanelUI::OnReceiveResource);
    item->OnAssemblingStart.Unsubscribe(this, &CraftPanelUI::OnStartAssembling);
    item->OnAssemblingComplete.Unsubscribe(this, &CraftPanelUI::OnAssemblingComplete);
}

// Covers a panel destroyed before the assembling completes; after completion the flag is already
// clear.
void CraftPanelUI::OnDestroy() { Unsubscribe(); }

void CraftPanelUI::Update() {
    ItemImprovement* item = craftItem.get();
    if (!item) return;
    // The slider is set without notifying, so this per-frame refresh does not look like user
    // input.
    if (GameObject* p = timerPanel.get(); p && p->activeInHierarchy())
        if (Slider* s = assembleFillerImg.get()) s->SetValueWithoutNotify(item->craftTimer.GetTimeNormalized());
    Main* m = main ? main.get() : Main::shared(*this);
    PlaceOverWorldPoint(*transform(), item->transform()->position(), {0.0f, kRaise, 0.0f},
                        m && m->mainCamera ? m->mainCamera.get() : nullptr);
}

void CraftPanelUI::DumpState(nlohmann::json& out) const {
    out["craftItem"] = craftItem ? nlohmann::json(craftItem->gameObject()->Path()) : nlohmann::json();
    static const char* names[kFillers] = {"buildingMaterial", "parts", "food", "fuel"};
    nlohmann::json fillers = nlohmann::json::object();
    for (int i = 0; i < kFillers; ++i) {
        const GameObject* f = FillerOf(i);
        // Tests the filler's own flag, so needed resources stay listed after itemsPanel is hidden
        // for the assembling.
        if (!f || !f->activeSelf()) continue;
        const Text* t = TextOf(i);
        fillers[names[i]] = t ? t->text : std::string();
    }
    out["fillers"] = std::move(fillers);
    out["assembling"] = timerPanel && timerPanel->activeSelf();
}

}  // namespace ash
