/*
 * Keeps one skill's upgrade row in step with the game. Enabling the row finds the craft item and
 * copies the skill's level from it; from then on each frame runs a chain of gates (tutorial, top
 * level, medical centre, required item) and, if they pass, compares the stored food with the
 * price. The same check writes the level and price that a press relies on and that are reported
 * when the row is disabled. A press hands the order to the main screen, then reads the level back
 * from the item rather than counting it up here.
 */
#include "ui/CollectorImprovePanelUI.h"

#include "core/Main.h"
#include "core/SharedObjects.h"
#include "core/vocabulary/EnumParse.h"
#include "core/vocabulary/ITutorial.h"
#include "craft/AbstractStorage.h"
#include "craft/HumanCraft.h"
#include "platform/log/DebugLog.h"
#include "platform/loop/Engine.h"
#include "ui/BigLootContainerUI.h"
#include "ui/UI.h"

namespace ash {

// State members are left at their defaults: level 0, price 0, food spending on, no tutorial
// callback. The copy therefore has no craft item until OnEnable looks one up.
CollectorImprovePanelUI::CollectorImprovePanelUI(const CollectorImprovePanelUI& o)
    : MainRefs(o),
      craftResourceType(o.craftResourceType),
      animationType(o.animationType),
      requaredResource(o.requaredResource),
      resource1Count(o.resource1Count),
      craftUpgradeText(o.craftUpgradeText),
      levelText(o.levelText),
      craftBtn(o.craftBtn),
      mainImage(o.mainImage),
      btnUpgradeColor(o.btnUpgradeColor),
      maskPanel(o.maskPanel),
      maskPanelImg(o.maskPanelImg),
      maskPanelLevelText(o.maskPanelLevelText),
      maskNeedResourceText(o.maskNeedResourceText),
      adsPanel(o.adsPanel) {}

void CollectorImprovePanelUI::Awake() {
    if (Button* b = Btn(); b && b->method.empty()) b->onClick.Subscribe(this, &CollectorImprovePanelUI::OnCraftBtnPressed);
}

bool CollectorImprovePanelUI::CallMethod(std::string_view name) {
    if (name == "OnCraftBtnPressed") {
        OnCraftBtnPressed();
        return true;
    }
    if (name == "OnClickAdsBtn") {
        OnClickAdsBtn();
        return true;
    }
    return MainRefs::CallMethod(name);
}

void CollectorImprovePanelUI::SetInteractable(bool b) {
    if (Button* btn = Btn()) btn->interactable = b;
}

// ------------------------------------------------------------------ shown and hidden

void CollectorImprovePanelUI::OnEnable() {
    // The item lookup below goes through `main`, so missing references are fetched first. An item
    // that is not a HumanCraft casts to null, and the row then has no data asset to price from.
    if (!main) SetRefs();
    if (Main* m = main.get()) craftItem = dynamic_cast<HumanCraft*>(m->GetCraftItemImprovement(craftResourceType));
    if (Text* t = levelText.get()) t->text.clear();
    if (GameObject* mask = maskPanel.get()) mask->SetActive(false);
    SetParameters();
}

void CollectorImprovePanelUI::OnDisable() {
    // a scene being torn down has no screen to report to
    if (!ui) return;
    // Must run while `ui` is still set, because the report may recompute the price and ends in a
    // call on the main screen.
    SendNeedResources();
}

void CollectorImprovePanelUI::SetParameters() {
    HumanCraft* item = craftItem.get();
    SOData = item ? item->GetSOData() : nullptr;
    SetNeedResourceParameters();
}

void CollectorImprovePanelUI::SetNeedResourceParameters() {
    // `level` changes only when the item has collector data and a field for this skill; otherwise
    // the last value stays and is what gets shown.
    if (HumanCraft* item = craftItem.get(); item && item->collectorCraftData)
        if (int32_t* field = SkillField(*item->collectorCraftData, animationType)) level = *field;
    if (Text* t = levelText.get()) t->text = std::to_string(level);
}

// ------------------------------------------------------------------ each frame

void CollectorImprovePanelUI::TurnOffBtn(Button* btn) {
    if (btn) btn->interactable = false;
    if (Text* t = resource1Count.get()) t->text = "0";
}

void CollectorImprovePanelUI::SetParametersToMaskPanel(ResourceType type, int needLevel) {
    if (GameObject* mask = maskPanel.get()) mask->SetActive(true);
    Main* m = main.get();
    ItemImprovement* item = m ? m->GetCraftItemImprovement(type) : nullptr;
    std::string n(EnumName(type));
    // The name starts as the enum's text and is replaced by the data asset's "Name" tag if that is
    // a string. The result serves twice: with "Name" appended it is the localization key, and on
    // its own it is the fallback text.
    if (std::shared_ptr<IScriptableObjectData> data = item ? item->GetSOData() : nullptr) {
        const TagValue tag = data->GetValueByTag("Name", "string");
        if (tag.IsString()) n = tag.AsString();
    }
    UI* screen = ui.get();
    if (Text* t = maskNeedResourceText.get()) t->text = screen ? screen->GetLocalizedString(n + "Name", n) : n;
    if (Text* t = maskPanelLevelText.get()) t->text = "lv:" + std::to_string(needLevel);
    if (Image* img = maskPanelImg.get()) {
        SharedObjects* so = sharedObjects.get();
        img->sprite = so ? so->GetResourceSprite(type).value_or(Sprite()) : Sprite();
    }
}

// The gates run in a fixed order and the first that fails decides how the row looks. Only the
// medical centre gate raises the lock overlay, and only passing all the gates takes it down again.
// The tutorial and top level gates leave the overlay as it was and zero the price label.
bool CollectorImprovePanelUI::CalculateBtnEnableByRequaredItems() {
    ITutorial* t = TutorialRunner();
    if (t && t->IsTutorialActive() && animationType != CollectAnimationType::Movement &&
        t->GetStep() <= t->GetStepByTag(kMovementUpgradeTag)) {
        TurnOffBtn(Btn());
        return false;
    }
    if (level >= kMaxLevel) {
        TurnOffBtn(Btn());
        return false;
    }
    UI* screen = ui.get();
    if (!screen || !screen->CheckMedicalCenter(level)) {
        SetInteractable(false);
        Main* m = main.get();
        ItemImprovement* centre = m ? m->GetCraftItemImprovement(ResourceType::medicalCenter) : nullptr;
        // The lock asks for one level above the present centre: a centre at level 2 shows "lv:3",
        // and one that is not found counts as level 0 and shows "lv:1".
        SetParametersToMaskPanel(ResourceType::medicalCenter, (centre ? centre->level : 0) + 1);
        return false;
    }
    // the lock goes once what it asked for is there
    if (GameObject* mask = maskPanel.get()) mask->SetActive(false);
    return true;
}

void CollectorImprovePanelUI::CalculateBtnEnable() {
    if (!CalculateBtnEnableByRequaredItems()) {
        if (GameObject* offer = adsPanel.get()) offer->SetActive(false);
        return;
    }
    Main* m = main.get();
    // The price is stored before the required item is tested, so SendNeedResources can report it
    // even while that item is unbuilt.
    foodNeed = m ? m->GetCraftPrice(ResourceType::food, SOData.get(), level, nullptr) : 0.0f;
    if (requaredResource != ResourceType::none) {
        ItemImprovement* needed = m ? m->GetCraftItemImprovement(requaredResource) : nullptr;
        if (!needed || needed->level <= 0) {
            SetInteractable(false);
            return;
        }
    }
    if (Text* t = resource1Count.get()) t->text = BigLootContainerUI::FormatNumber(foodNeed);
    AbstractStorage* store = m ? m->GetStorageWithThisResource(ResourceType::food) : nullptr;
    const float held = store ? store->GetStorageFillingSpace(ResourceType::food) : 0.0f;
    // Holding exactly the price is enough. With a price of 25, holding 25 enables the button and
    // hides the offer, while 24 does the opposite. No store counts as holding nothing.
    SetInteractable(held >= foodNeed);
    if (GameObject* offer = adsPanel.get()) offer->SetActive(held < foodNeed);
}

void CollectorImprovePanelUI::Update() { CalculateBtnEnable(); }

// ------------------------------------------------------------------ buttons

void CollectorImprovePanelUI::OnCraftBtnPressed() {
    if (!main) SetRefs();
    if (UI* screen = ui.get())
        screen->ImproveCollectors(craftItem.get(), animationType, spendResources);
    else
        Debug::LogError("CollectorImprovePanelUI: no main screen to order the upgrade");
    // The level is re-read after the order so the label shows the outcome, and the tutorial
    // callback runs after that. The spending flag is restored last, which limits a free upgrade to
    // a single press.
    SetParameters();
    if (actionTutorial) actionTutorial();
    spendResources = true;
}

void CollectorImprovePanelUI::OnClickAdsBtn() {
    spendResources = false;
    OnCraftBtnPressed();
}

void CollectorImprovePanelUI::SendNeedResources() {
    // A price of zero is taken as not yet worked out, as when the row is disabled before its first
    // Update, so level and price are computed here before reporting.
    if (foodNeed == 0.0f) {
        SetParameters();
        CalculateBtnEnable();
    }
    CollectorsUpgradeNeedResources need;
    need.level = level;
    need.needCraftResource = requaredResource;
    need.needFood = foodNeed;
    if (UI* screen = ui.get()) screen->SendRequaredFoodCount(need);
}

// ------------------------------------------------------------------ dump

void CollectorImprovePanelUI::DumpState(nlohmann::json& out) const {
    out["animationType"] = EnumName(animationType);
    out["level"] = level;
    out["foodNeed"] = foodNeed;
    const Button* b = craftBtn.get();
    out["craftBtnInteractable"] = b && b->interactable;
    out["adsPanel"] = adsPanel && adsPanel->activeSelf();
    out["locked"] = maskPanel && maskPanel->activeSelf();
}

}  // namespace ash
