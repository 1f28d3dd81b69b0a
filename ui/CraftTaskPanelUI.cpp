/*
 * Runs one item's row in the craft panel, along with the header, price and level helpers it is
 * built from. OnEnable finds the item, subscribes to its completion and fills the row; Update then
 * recolours the prices and re-tests the button each frame, and OnDisable reports the coming costs
 * to UI. SOData, level and priceArr are a snapshot taken by SetParameters and
 * SetNeedResourceParameters, and the storage checks read it, so it must be refreshed before the
 * button is evaluated. A press marks the item in UI and then places the order, either at once or
 * when the camera arrives.
 */
#include "ui/CraftTaskPanelUI.h"

#include <cmath>

#include "core/Main.h"
#include "core/SharedObjects.h"
#include "core/vocabulary/EnumParse.h"
#include "core/vocabulary/ISoundMusic.h"
#include "core/vocabulary/ITutorial.h"
#include "craft/ItemImprovement.h"
#include "platform/log/DebugLog.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "ui/UI.h"

namespace ash {

// The cast to an integer keeps std::to_string from printing decimals. Flooring goes downwards for
// negatives too, so -0.5 gives "-1".
std::string WholeUnits(float count) { return std::to_string(static_cast<long long>(std::floor(count))); }

// With direct children "Level 1" and "Level 2", an item at level 1 finds "Level 2" and may rise;
// at level 2 there is no "Level 3", hasLevel1 is set, and the result is false. The next level only
// has to occur within a name, while "Level 1" must match exactly.
bool HasNextLevelModel(const ItemImprovement* item) {
    if (!item) return false;
    const std::string next = "Level " + std::to_string(item->level + 1);
    bool hasLevel1 = false;
    for (const Transform* c : item->transform()->children()) {
        const std::string& n = c->gameObject()->name();
        if (n.find(next) != std::string::npos) return true;
        if (n == "Level 1") hasLevel1 = true;
    }
    // Without a "Level 1" child the models do not describe levels, so they set no upper limit.
    return !hasLevel1;
}

// The data is returned even when ui is null, so the caller can still price the item. With a null
// item the lookup is made with null data.
std::shared_ptr<IScriptableObjectData> ShowItemHeader(UI* ui, ItemImprovement* item, Text* header, Text* description) {
    std::shared_ptr<IScriptableObjectData> data = item ? item->GetSOData() : nullptr;
    if (ui) {
        auto [name, desc] = ui->GetLocalizedNameDescription(data.get());
        if (header) header->text = name;
        if (description) description->text = desc;
    }
    return data;
}

std::array<ResourceType, 4> ShowPriceRows(Main& main, ItemImprovement& item, const IScriptableObjectData& data, int level,
                                          const std::array<Text*, 4>& rows, std::array<float, 4>& prices) {
    std::array<ResourceType, 4> shown;
    shown.fill(ResourceType::none);
    prices.fill(0.0f);
    // Hiding all rows first removes those left from a previous level whose resource is no longer
    // needed.
    for (Text* t : rows)
        if (t) t->gameObject()->SetActive(false);
    for (const NeedResource& n : data.GetNeedResourceList()) {
        if (n.fromLevel > level) continue;
        const ResourceType type = n.collectablesItemCount.resourceType;
        const int row = CraftTaskPanelUI::RowOf(type);
        if (row < 0) continue;
        const auto r = static_cast<size_t>(row);
        // Price and type are recorded even if the row has no label, so the result does not depend
        // on the layout. A resource listed twice overwrites its row and is not summed.
        prices[r] = main.GetCraftPrice(type, &data, level, &item);
        shown[r] = type;
        if (Text* t = rows[r]) {
            t->text = WholeUnits(prices[r]);
            t->gameObject()->SetActive(true);
        }
    }
    return shown;
}

// This order is repeated in RowText, in the types table of CheckNeedResourceAvailability and in
// CraftPanelUI's accessors and names; change them together. Callers skip a resource that gets -1,
// so it has no visible price.
int CraftTaskPanelUI::RowOf(ResourceType type) {
    switch (type) {
        case ResourceType::buildingMaterial: return 0;
        case ResourceType::parts: return 1;
        case ResourceType::food: return 2;
        case ResourceType::fuel: return 3;
        default: return -1;
    }
}

Text* CraftTaskPanelUI::RowText(int row) const {
    const Ref<Text>* rows[kRows] = {&resource1Count, &resource2Count, &resource3Count, &resource4Count};
    return row >= 0 && row < kRows ? rows[row]->get() : nullptr;
}

// SetRefs runs only while main is unset; Main::shared is the fallback if that does not fill it.
ItemImprovement* CraftTaskPanelUI::FindItem() {
    if (!main) SetRefs();
    Main* m = main ? main.get() : Main::shared(*this);
    return m ? m->GetCraftItemImprovement(craftResourceType) : nullptr;
}

bool CraftTaskPanelUI::CallMethod(std::string_view name) {
    if (name == "OnCraftBtnPressed") OnCraftBtnPressed();
    else if (name == "OnCheatCraftBtnPressed") OnCheatCraftBtnPressed();
    else return false;
    return true;
}

void CraftTaskPanelUI::OnEnable() {
    SetRefs();
    craftItem = Ref<ItemImprovement>(FindItem());
    // Reset here because levelText is written only above level 0 and nothing else in this class
    // hides the lock, so an earlier opening would show through.
    if (Text* t = levelText.get()) t->text.clear();
    if (GameObject* g = maskPanel.get()) g->SetActive(false);
    if (GameObject* g = nextInfo.get()) g->SetActive(false);
    ItemImprovement* item = craftItem.get();
    if (!item) {
        // a screen shared by levels carries rows for items this level lacks: such a row stays out
        if (!warnedMissing_)
            Debug::LogWarning("CraftTaskPanelUI: no craft item of type " + std::string(EnumName(craftResourceType)) +
                              " in this scene; its row is hidden");
        // Serves twice: it limits the warning to one, and it tells Update to hide the row.
        warnedMissing_ = true;
        return;  // hidden at its next frame, outside the panel's opening

    }
    Unsubscribe();
    item->OnAssemblingComplete.Subscribe(this, &CraftTaskPanelUI::OnAssemblingComplete);
    subscribed_ = true;
    // Has to precede the button check, which needs SOData and level. It also writes the plain
    // button label, which CheckOtherConditions may then replace with the unmet need.
    SetParameters();
    if (!item->isInImproveProgress) SetButtonInteractivity(true);
}

void CraftTaskPanelUI::Unsubscribe() {
    if (subscribed_)
        if (ItemImprovement* item = craftItem.get()) item->OnAssemblingComplete.Unsubscribe(this, &CraftTaskPanelUI::OnAssemblingComplete);
    subscribed_ = false;
}

// The report uses the snapshot from the last pricing, which outlives the subscription.
void CraftTaskPanelUI::OnDisable() {
    Unsubscribe();
    SendNeedResources();
}

void CraftTaskPanelUI::OnDestroy() { Unsubscribe(); }

void CraftTaskPanelUI::Start() {
    MainRefs::Start();
    SharedObjects* so = sharedObjects ? sharedObjects.get() : SharedObjects::shared(*this);
    // If there is no sprite for the type, the image keeps the one it already has.
    if (Image* img = mainImage.get(); img && so)
        if (std::optional<Sprite> s = so->GetResourceSprite(craftResourceType)) img->sprite = *s;
}

void CraftTaskPanelUI::Update() {
    ItemImprovement* item = craftItem.get();
    if (!item) {
        if (warnedMissing_) gameObject()->SetActive(false);
        return;
    }
    // Repeated each frame because storage contents can change while the panel is open.
    CheckNeedResourceAvailability();
    // an order in progress keeps its button off until the level is reached
    if (!item->isInImproveProgress) SetButtonInteractivity(true);
}

void CraftTaskPanelUI::SetParameters() {
    ItemImprovement* item = craftItem.get();
    if (!item) return;
    SOData = ShowItemHeader(ui ? ui.get() : UI::shared(*this), item, headerText.get(), descriptionText.get());
    SetNeedResourceParameters();
}

void CraftTaskPanelUI::SetNeedResourceParameters() {
    ItemImprovement* item = craftItem.get();
    Main* m = main ? main.get() : Main::shared(*this);
    if (!item || !SOData || !m) return;
    // The prices and the storage check belong to this level. It stays fixed until the next call,
    // even if item->level moves on.
    level = item->level;
    const std::array<ResourceType, kRows> shown = ShowPriceRows(*m, *item, *SOData, level, RowTexts(), priceArr);
    for (int row = 0; row < kRows; ++row)
        if (shown[static_cast<size_t>(row)] != ResourceType::none)
            ColorResourceCountText(RowText(row), shown[static_cast<size_t>(row)], priceArr[static_cast<size_t>(row)]);
    UI* u = ui ? ui.get() : UI::shared(*this);
    Text* label = craftUpgradeText.get();
    // An item not yet built keeps the button's own colours and an empty level text; the upgrade
    // look starts at level 1.
    if (level <= 0) {
        if (label && u) label->text = u->GetLocalizedString("CRAFT", "CRAFT");
        return;
    }
    if (label && u) label->text = u->GetLocalizedString("UPGRADE", "UPGRADE");
    if (Button* b = craftBtn.get()) {
        b->colors.normalColor = btnUpgradeColor;
        b->colors.highlightedColor = b->colors.pressedColor = b->colors.selectedColor = btnUpgradePressedColor;
    }
    if (Text* t = levelText.get()) t->text = "lv:" + std::to_string(level);
}

// The argument is a permission, not the final state: true opens the button only if both checks
// pass as well. IsOpened records the outcome even when no button is found.
void CraftTaskPanelUI::SetButtonInteractivity(bool b) {
    ItemImprovement* item = craftItem.get();
    Button* btn = craftBtn.get();
    if (!btn && craftBtnImg) btn = craftBtnImg->gameObject()->GetComponent<Button>();
    if (!item) return;
    if (HasNextLevelModel(item)) {
        // CheckOtherConditions stands first because it also shows the lock and the "Need:" label.
        // Placing b before it would skip that whenever b is false.
        const bool open = CheckOtherConditions() && CheckConditions() && b;
        if (btn) btn->interactable = open;
        IsOpened = open;
    } else {
        if (btn) btn->interactable = false;  // the top level is reached
        IsOpened = false;
    }
}

// Checks the entries for the live level plus one and stops at the first unmet one, so only that
// one is displayed. For an item at level 1, an entry for level 2 asking for another item at level
// 3 fails while that item is at 2. A required item that Main cannot find also counts as unmet.
bool CraftTaskPanelUI::CheckOtherConditions() {
    ItemImprovement* item = craftItem.get();
    Main* m = main ? main.get() : Main::shared(*this);
    if (!item || !m) return false;
    for (const NeedOtherResource& n : GetNeedOtherResourcesList(item->level + 1)) {
        ItemImprovement* other = m->GetCraftItemImprovement(n.needResource);
        if (other && other->level >= n.needResourceLevel) continue;
        SetParametersToMaskPanel(n, other);
        if (Text* t = craftUpgradeText.get())
            t->text = "Need: " + std::string(EnumName(n.needResource)) + " " + std::to_string(n.needResourceLevel);
        return false;
    }
    return true;
}

// Walks the whole need list rather than the four rows, so a resource without a row can still keep
// the button off. An empty list passes.
bool CraftTaskPanelUI::CheckConditions() {
    ItemImprovement* item = craftItem.get();
    Main* m = main ? main.get() : Main::shared(*this);
    if (!item || !m || !SOData) return false;
    for (const NeedResource& n : SOData->GetNeedResourceList()) {
        if (n.fromLevel > level) continue;
        const ResourceType type = n.collectablesItemCount.resourceType;
        if (!m->HaveAnyStorageThisResource(type, m->GetCraftPrice(type, SOData.get(), level, item))) return false;
    }
    return true;
}

// Reuses the stored prices instead of asking for them again. A price of 0 marks an unused row and
// is skipped.
void CraftTaskPanelUI::CheckNeedResourceAvailability() {
    static constexpr ResourceType types[kRows] = {ResourceType::buildingMaterial, ResourceType::parts, ResourceType::food,
                                                  ResourceType::fuel};
    for (int row = 0; row < kRows; ++row)
        if (priceArr[static_cast<size_t>(row)] != 0.0f)
            ColorResourceCountText(RowText(row), types[row], priceArr[static_cast<size_t>(row)]);
}

void CraftTaskPanelUI::ColorResourceCountText(Text* text, ResourceType needResource, float price) {
    Main* m = main ? main.get() : Main::shared(*this);
    if (!text || !m) return;
    text->color = m->HaveAnyStorageThisResource(needResource, price) ? Color::white() : Color::red();
}

// needResource may be null when the item was not found: the level and picture are still set from
// the entry, but the name text keeps its previous content.
void CraftTaskPanelUI::SetParametersToMaskPanel(const NeedOtherResource& item, ItemImprovement* needResource) {
    if (GameObject* g = maskPanel.get()) g->SetActive(true);
    if (Text* t = maskPanelLevelText.get()) t->text = "lv:" + std::to_string(item.needResourceLevel);
    SharedObjects* so = sharedObjects ? sharedObjects.get() : SharedObjects::shared(*this);
    if (Image* img = maskPanelImg.get(); img && so)
        if (std::optional<Sprite> s = so->GetResourceSprite(item.needResource)) img->sprite = *s;
    std::shared_ptr<IScriptableObjectData> data = needResource ? needResource->GetSOData() : nullptr;
    if (Text* t = maskNeedResourceText.get(); t && data) {
        const std::string n = UI::DataName(data.get());
        UI* u = ui ? ui.get() : UI::shared(*this);
        t->text = u ? u->GetLocalizedString(n + "Name", n) : n;
    }
}

// The level must match exactly, unlike fromLevel, which applies from its level upwards: asking for
// 2 ignores entries for 1. The item's own data is used if SOData has not been set yet.
std::vector<NeedOtherResource> CraftTaskPanelUI::GetNeedOtherResourcesList(int needlevel) const {
    std::vector<NeedOtherResource> out;
    std::shared_ptr<IScriptableObjectData> data = SOData;
    if (!data && craftItem) data = craftItem->GetSOData();
    if (!data) return out;
    for (const NeedOtherResource& n : data->GetNeedOtherResourceList())
        if (n.forCraftLevel == needlevel) out.push_back(n);
    return out;
}

void CraftTaskPanelUI::SendNeedResources() {
    ItemImprovement* item = craftItem.get();
    UI* u = ui ? ui.get() : UI::shared(*this);
    Main* m = main ? main.get() : Main::shared(*this);
    if (!item || !u || !m || !SOData) return;
    // an item being crafted reports the cost of the level after the one in progress
    const int a = u->craftItem.get() == item ? 1 : 0;
    CraftItemNeedResources needs;
    for (const NeedResource& n : SOData->GetNeedResourceList()) {
        if (n.fromLevel > a + level) continue;
        const ResourceType type = n.collectablesItemCount.resourceType;
        needs.list.push_back({type, m->GetCraftPrice(type, SOData.get(), a + level, item)});
    }
    needs.needOtherResourcesList = GetNeedOtherResourcesList(a + level + 1);
    needs.craftItemResource = craftResourceType;
    u->SendRequaredResourcesList(needs);
}

void CraftTaskPanelUI::OnAssemblingComplete() {
    // Comes first because it refreshes level and SOData-based prices; the button check after it
    // would otherwise judge the finished level's cost.
    SetNeedResourceParameters();
    SetButtonInteractivity(true);
}

void CraftTaskPanelUI::OnCraftBtnPressed() {
    ItemImprovement* item = craftItem.get();
    UI* u = ui ? ui.get() : UI::shared(*this);
    if (!item || !u) {
        Debug::LogError("OnCraftBtnPressed: no craft item or main screen");
        return;
    }
    // The calls below may destroy this row; the reference lets the code test that before it
    // touches members again.
    Ref<CraftTaskPanelUI> self(this);
    item->ImproveLevelWithResource(ResourceType::none);
    // Set before the panel is toggled, so that if this disables the row, SendNeedResources already
    // sees the item as being crafted.
    u->craftItem = Ref<ItemImprovement>(item);
    u->ShowHidePanel(u->craftPanel.get());
    Main* m = main ? main.get() : Main::shared(*this);
    ITutorial* t = TutorialRunner();
    // The camera moves first only when a tutorial exists and is past the tagged step. Up to that
    // step, or with no tutorial, the order is placed directly.
    if (m && t && t->GetStep() > t->GetStepByTag("BedroomCraftLevel1")) {
        // the order is registered once the camera arrives at the item
        m->OnCameraEndAlign.Subscribe(this, &CraftTaskPanelUI::CraftItem);
        m->AlignCameraOnTarget(item->transform()->position(), false, true);
    } else {
        CraftItem();
    }
    if (!self) return;
    if (ISoundMusic* s = soundMusic.get()) s->PlaySound(SoundType::clickBtn);
    // Turns the button off right away; Update leaves it off for as long as isInImproveProgress
    // holds.
    SetButtonInteractivity(false);
    if (actionTutorial) actionTutorial();
}

// Also runs as the camera's arrival handler, some time after the press, so it looks up UI and the
// item again.
void CraftTaskPanelUI::CraftItem() {
    UI* u = ui ? ui.get() : UI::shared(*this);
    if (u && craftItem) u->CraftItem(craftItem.get(), nullptr, false);
}

// Goes straight to UI without testing prices or required items here. The tutorial callback runs
// even if nothing could be crafted.
void CraftTaskPanelUI::OnCheatCraftBtnPressed() {
    UI* u = ui ? ui.get() : UI::shared(*this);
    if (u && craftItem) u->CraftItemChit(craftItem.get(), true);
    if (actionTutorial) actionTutorial();
}

void CraftTaskPanelUI::DumpState(nlohmann::json& out) const {
    out["craftResourceType"] = std::string(EnumName(craftResourceType));
    // This is the level last priced, which can differ from the item's current one.
    out["level"] = level;
    out["prices"] = priceArr;
    out["IsOpened"] = IsOpened;
}

}  // namespace ash
