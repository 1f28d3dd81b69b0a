/*
 * Runs one craft row for a train item, from its price and craft button to the load of its fill
 * item. OnEnable looks up both items through Main, subscribes to their events and draws the row;
 * from then on the events redraw it, and Update rechecks the button while no improvement is
 * running. SetParameters must come before the first button check, because it fills SOData, from
 * which the conditions and prices are read. The two free helpers that draw a load are also used by
 * the small train panel.
 */
#include "ui/TrainCraftTaskPanelUI.h"

#include <cmath>
#include <cstdio>

#include "core/Main.h"
#include "core/vocabulary/EnumParse.h"
#include "core/vocabulary/ICraftPanelUI.h"
#include "craft/ItemImprovement.h"
#include "platform/log/DebugLog.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "ui/CraftTaskPanelUI.h"
#include "ui/UI.h"

namespace ash {

ResourceType TrainFillTarget(ResourceType trainItem) {
    if (trainItem == ResourceType::trainTrailerFuel) return ResourceType::trainFillFuel;
    if (trainItem == ResourceType::trainTrailerHouse) return ResourceType::trainFillFood;
    return trainItem;
}

// The 1e15 bound keeps the cast inside the range of long long; larger values, infinity and NaN go
// to "%g" instead. That format keeps six significant digits, so 99.5 prints as "99.5" but
// 1234567.5 as "1.23457e+06".
std::string PanelNumber(float v) {
    if (std::floor(v) == v && std::fabs(v) < 1e15f) return std::to_string(static_cast<long long>(v));
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", static_cast<double>(v));
    return buf;
}

void ShowTrainLoad(Image* bar, Text* label, float exist, float max) {
    // A max of 0 would divide by zero, so the bar then keeps its fill while the label still
    // changes. With exist 25 and max 100 the fill is 0.25 and the label "25/100".
    if (bar && max > 0.0f) bar->SetFillAmount(exist / max);
    if (label) label->text = PanelNumber(exist) + "/" + PanelNumber(max);
}

Text* TrainCraftTaskPanelUI::RowText(int row) const {
    const Ref<Text>* rows[kRows] = {&resource1Count, &resource2Count, &resource3Count, &resource4Count};
    return row >= 0 && row < kRows ? rows[row]->get() : nullptr;
}

bool TrainCraftTaskPanelUI::CallMethod(std::string_view name) {
    if (name == "OnCraftBtnPressed") OnCraftBtnPressed();
    else if (name == "OnUploadBtnPressed") OnUploadBtnPressed();
    else return false;
    return true;
}

void TrainCraftTaskPanelUI::OnEnable() {
    SetRefs();
    Main* m = main ? main.get() : Main::shared(*this);
    if (!m) return;
    // Must run before the two references are replaced, since it detaches from the items they still
    // hold. It also keeps a second enable from subscribing twice.
    Unsubscribe();
    craftItem = Ref<ItemImprovement>(m->GetCraftItemImprovement(craftResourceType));
    // For an item that is not a trailer this is the same item as craftItem.
    fillCraftItem = Ref<ItemImprovement>(m->GetCraftItemImprovement(TrainFillTarget(craftResourceType)));
    ItemImprovement* item = craftItem.get();
    if (!item) {
        Debug::LogError("TrainCraftTaskPanelUI: no craft item of type " + std::string(EnumName(craftResourceType)));
        return;
    }
    item->OnAssemblingComplete.Subscribe(this, &TrainCraftTaskPanelUI::OnAssemblingComplete);
    if (ItemImprovement* fill = fillCraftItem.get())
        fill->OnResourceCountChanged.Subscribe(this, &TrainCraftTaskPanelUI::OnResourceCountChanged);
    subscribed_ = true;
    SetParameters();
    if (!item->isInImproveProgress) SetButtonInteractivity(true);
}

void TrainCraftTaskPanelUI::Unsubscribe() {
    if (!subscribed_) return;
    subscribed_ = false;
    // Each item is checked on its own, so a missing one does not keep the other from being
    // detached.
    if (ItemImprovement* item = craftItem.get())
        item->OnAssemblingComplete.Unsubscribe(this, &TrainCraftTaskPanelUI::OnAssemblingComplete);
    if (ItemImprovement* fill = fillCraftItem.get())
        fill->OnResourceCountChanged.Unsubscribe(this, &TrainCraftTaskPanelUI::OnResourceCountChanged);
}

void TrainCraftTaskPanelUI::OnDisable() { Unsubscribe(); }

void TrainCraftTaskPanelUI::Update() {
    if (ItemImprovement* item = craftItem.get(); item && !item->isInImproveProgress) SetButtonInteractivity(true);
}

void TrainCraftTaskPanelUI::SetParameters() {
    ItemImprovement* item = craftItem.get();
    if (!item) return;
    SOData = ShowItemHeader(ui ? ui.get() : UI::shared(*this), item, headerText.get(), descriptionText.get());
    SetNeedResourceParameters();
    // Cleared first, so that a fill item without data or needs leaves no load from an earlier
    // call. Only the first entry of the need list counts as the load.
    max = 0.0f;
    fillType_ = ResourceType::none;
    if (ItemImprovement* fill = fillCraftItem.get())
        if (std::shared_ptr<IScriptableObjectData> d = fill->GetSOData()) {
            const std::vector<NeedResource> needs = d->GetNeedResourceList();
            if (!needs.empty()) {
                max = needs.front().collectablesItemCount.count;
                fillType_ = needs.front().collectablesItemCount.resourceType;
            }
        }
    // Draws the load already received; otherwise the bar would wait for the next change event. The
    // 0 is harmless because the handler ignores its count.
    if (fillType_ != ResourceType::none) OnResourceCountChanged(fillType_, 0.0f);
}

void TrainCraftTaskPanelUI::SetNeedResourceParameters() {
    ItemImprovement* item = craftItem.get();
    Main* m = main ? main.get() : Main::shared(*this);
    if (!item || !SOData || !m) return;
    const int L = item->level;
    // At level 0 the row offers crafting and hides the bar; from level 1 on the bar and load
    // button replace the craft button. Rows without loading leave the bar and load button
    // untouched.
    if (isEnableUploadBtn) {
        if (GameObject* g = progressBarGO.get()) g->SetActive(L > 0);
        if (Button* b = craftBtn.get()) b->SetShown(L == 0);
        if (Button* b = uploadBtn.get()) b->SetShown(L > 0);
    }
    ShowPriceRows(*m, *item, *SOData, L, {RowText(0), RowText(1), RowText(2), RowText(3)}, priceArr);
    if (L > 0) {
        // a train item is crafted once
        UI* u = ui ? ui.get() : UI::shared(*this);
        if (Text* t = craftUpgradeText.get(); t && u) t->text = u->GetLocalizedString("DONE", "DONE");
        if (Button* b = craftBtn.get()) b->SetShown(false);
    }
}

void TrainCraftTaskPanelUI::OnResourceCountChanged(ResourceType type, float) {
    ItemImprovement* fill = fillCraftItem.get();
    if (!fill || type != fillType_) return;
    // The total is read back from the fill item, so the event serves only as a signal and its
    // count is not added up here.
    existFillResource = fill->GetAlreadyCollectedResource(type);
    ShowTrainLoad(progressBar.get(), progressBarText.get(), existFillResource, max);
    // With max 40, a load of 40 ends the loading: the label changes and the load button goes away.
    // This has to follow SetNeedResourceParameters, which shows that button again from level 1 on.
    if (existFillResource == max) {
        UI* u = ui ? ui.get() : UI::shared(*this);
        if (Text* t = uploadText.get(); t && u) t->text = u->GetLocalizedString("DONE", "DONE");
        if (Button* b = uploadBtn.get()) {
            b->interactable = false;
            b->SetShown(false);
        }
    }
}

// Passing true only permits opening: the button opens when a next level exists, the conditions on
// other items hold and the stock covers each price. Passing false closes it whatever the stock.
// IsOpened follows the same result, even for a row without a button.
void TrainCraftTaskPanelUI::SetButtonInteractivity(bool b) {
    ItemImprovement* item = craftItem.get();
    Main* m = main ? main.get() : Main::shared(*this);
    Button* btn = craftBtn.get();
    if (!item || !m) return;
    if (!HasNextLevelModel(item)) {
        if (btn) btn->interactable = false;
        IsOpened = false;
        return;
    }
    bool other = true;
    for (const NeedOtherResource& n : SOData ? SOData->GetNeedOtherResourceList() : std::vector<NeedOtherResource>{}) {
        // Only conditions for the next level count: an item at level 0 looks at entries for level
        // 1. A required item that cannot be found counts as unmet, and the first unmet entry
        // supplies the label.
        if (n.forCraftLevel != item->level + 1) continue;
        ItemImprovement* req = m->GetCraftItemImprovement(n.needResource);
        if (req && req->level >= n.needResourceLevel) continue;
        if (Text* t = craftUpgradeText.get())
            t->text = "Need: " + std::string(EnumName(n.needResource)) + " " + std::to_string(n.needResourceLevel);
        other = false;
        break;
    }
    bool stocked = true;
    // Stock is looked up only once the conditions on other items hold, and the first price not
    // covered ends the search.
    if (other && SOData)
        for (const NeedResource& n : SOData->GetNeedResourceList()) {
            const ResourceType type = n.collectablesItemCount.resourceType;
            if (!m->HaveAnyStorageThisResource(type, m->GetCraftPrice(type, SOData.get(), item->level, item))) {
                stocked = false;
                break;
            }
        }
    const bool open = other && stocked && b;
    if (btn) btn->interactable = open;
    IsOpened = open;
}

void TrainCraftTaskPanelUI::OnCraftBtnPressed() {
    ItemImprovement* item = craftItem.get();
    UI* u = ui ? ui.get() : UI::shared(*this);
    if (!item || !u) {
        Debug::LogError("OnCraftBtnPressed: no train item or main screen");
        return;
    }
    // Toggling the panel can end this row's life, so the reference is tested before any member is
    // touched again.
    Ref<TrainCraftTaskPanelUI> self(this);
    item->ImproveLevelWithResource(ResourceType::none);
    u->ShowHidePanel(u->truckTrainCraftPanel.get());
    if (!self) return;
    SetButtonInteractivity(false);
    if (actionTutorial) actionTutorial();
    // The panel was already closed above, hence the false: with true, CraftItem would find the
    // train panel shut and toggle the ordinary craft panel instead.
    u->CraftItem(item, nullptr, false);
}

void TrainCraftTaskPanelUI::OnUploadBtnPressed() {
    UI* u = ui ? ui.get() : UI::shared(*this);
    if (!u) return;
    // Set before the train panel is toggled, because ShowHidePanel reads the flag on closing and
    // then clears it.
    u->dontShowVideoAds = true;
    if (GameObject* help = u->howToUploadPanel.get()) {
        // ShowHidePanel only toggles, so an open help panel is left alone and just gets the new
        // items.
        if (!help->activeSelf()) u->ShowHidePanel(help);
        for (ICraftPanelUI* p : help->GetComponents<ICraftPanelUI>())
            p->SetParameters(fillCraftItem ? fillCraftItem->gameObject() : nullptr,
                             craftItem ? craftItem->transform() : nullptr);
    }
    u->ShowHidePanel(u->truckTrainCraftPanel.get());
}

void TrainCraftTaskPanelUI::OnAssemblingComplete() {
    SetNeedResourceParameters();
    SetButtonInteractivity(true);
}

void TrainCraftTaskPanelUI::DumpState(nlohmann::json& out) const {
    out["craftResourceType"] = std::string(EnumName(craftResourceType));
    out["prices"] = priceArr;
    out["IsOpened"] = IsOpened;
    // The load shows the values of the last redraw, not a fresh reading from the fill item.
    out["load"] = {{"exist", existFillResource}, {"max", max}};
}

}  // namespace ash
