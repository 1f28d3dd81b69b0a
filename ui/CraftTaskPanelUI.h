#pragma once
/// One item's row inside the craft panel: what the item's next level costs (a price per
/// resource, red while the storages hold too little), whether it can be ordered (the lock
/// naming the item that must be built first, the top level), and the order button. When
/// the craft panel closes, the row reports what the item's next level will cost to the
/// main screen, which lights its ready icon from those reports.

#include <array>
#include <functional>
#include <memory>
#include <vector>

#include "core/MainRefs.h"
#include "core/vocabulary/Enums.h"
#include "core/vocabulary/IScriptableObjectData.h"
#include "core/vocabulary/NeedOtherResource.h"
#include "platform/math/Math.h"
#include "platform/scene/GameObject.h"
#include "craft/ItemImprovement.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace ash {


class CraftTaskPanelUI : public MainRefs {
    ASH_COMPONENT(CraftTaskPanelUI)
public:
    /// Price rows in this fixed order: building materials, parts, food, fuel.
    static constexpr int kRows = 4;

    ResourceType craftResourceType = ResourceType::none;  ///< the item this row orders
    Ref<Text> headerText, descriptionText;
    Ref<Text> resource1Count, resource2Count, resource3Count, resource4Count;  ///< each shown only when needed
    Ref<Text> craftUpgradeText;  ///< the button's label, or the unmet condition
    Ref<Text> levelText;         ///< "lv:" and the level (upgrades only)
    Ref<GameObject> maskPanel;   ///< the lock overlay
    Ref<Text> maskPanelLevelText;
    Ref<Image> maskPanelImg;
    Ref<Text> maskNeedResourceText;
    Ref<Image> craftBtnImg;
    Ref<Button> craftBtn;
    Color btnUpgradeColor = Color::white();
    Color btnUpgradePressedColor = Color::white();
    Ref<Image> mainImage;
    Ref<GameObject> nextInfo;

    // ---- state ----
    Ref<ItemImprovement> craftItem;
    std::shared_ptr<IScriptableObjectData> SOData;
    int level = 0;  ///< the item's level when the prices were set
    std::array<float, kRows> priceArr{};  ///< 0 = row not used
    bool IsOpened = false;
    /// Set by the tutorial's craft-button tip; invoked after an order.
    std::function<void()> actionTutorial;

    template <class F>
    static void Describe(F& f) {
        f.Field("craftResourceType", &CraftTaskPanelUI::craftResourceType);
        f.Field("headerText", &CraftTaskPanelUI::headerText);
        f.Field("descriptionText", &CraftTaskPanelUI::descriptionText);
        f.Field("resource1Count", &CraftTaskPanelUI::resource1Count);
        f.Field("resource2Count", &CraftTaskPanelUI::resource2Count);
        f.Field("resource3Count", &CraftTaskPanelUI::resource3Count);
        f.Field("resource4Count", &CraftTaskPanelUI::resource4Count);
        f.Field("craftUpgradeText", &CraftTaskPanelUI::craftUpgradeText);
        f.Field("levelText", &CraftTaskPanelUI::levelText);
        f.Field("maskPanel", &CraftTaskPanelUI::maskPanel);
        f.Field("maskPanelLevelText", &CraftTaskPanelUI::maskPanelLevelText);
        f.Field("maskPanelImg", &CraftTaskPanelUI::maskPanelImg);
        f.Field("maskNeedResourceText", &CraftTaskPanelUI::maskNeedResourceText);
        f.Field("craftBtnImg", &CraftTaskPanelUI::craftBtnImg);
        f.Field("craftBtn", &CraftTaskPanelUI::craftBtn);
        f.Field("btnUpgradeColor", &CraftTaskPanelUI::btnUpgradeColor);
        f.Field("btnUpgradePressedColor", &CraftTaskPanelUI::btnUpgradePressedColor);
        f.Field("mainImage", &CraftTaskPanelUI::mainImage);
        f.Field("nextInfo", &CraftTaskPanelUI::nextInfo);
    }

    /// Shown with the craft panel: the item, its prices and whether it can be ordered. A row
    /// whose item the scene lacks hides itself (one warning).
    void OnEnable() override;
    /// Hidden: reports the next level's needs to the main screen.
    void OnDisable() override;
    /// First frame: the item's picture.
    void Start() override;
    /// Recolours the prices and re-checks whether the item can be ordered.
    void Update() override;
    void OnDestroy() override;
    /// "OnCraftBtnPressed", "OnCheatCraftBtnPressed" (button bindings by name).
    bool CallMethod(std::string_view name) override;

    /// The order button: the item's next level is ordered.
    void OnCraftBtnPressed();
    /// The order itself, through the main screen.
    void CraftItem();
    /// Developer control: instant craft.
    void OnCheatCraftBtnPressed();
    void SetParameters();
    void SetNeedResourceParameters();
    void SetButtonInteractivity(bool b);
    bool CheckConditions();
    bool CheckOtherConditions();
    void CheckNeedResourceAvailability();
    void ColorResourceCountText(Text* text, ResourceType needResource, float price);
    void SetParametersToMaskPanel(const NeedOtherResource& item, ItemImprovement* needResource);
    /// The item's NeedOtherResource entries for building level `needlevel`.
    std::vector<NeedOtherResource> GetNeedOtherResourcesList(int needlevel) const;
    void SendNeedResources();
    void OnAssemblingComplete();

    /// Which price row a resource uses (building materials 0, parts 1, food 2, fuel 3), or -1.
    static int RowOf(ResourceType type);
    Text* RowText(int row) const;
    std::array<Text*, kRows> RowTexts() const { return {RowText(0), RowText(1), RowText(2), RowText(3)}; }

    void DumpState(nlohmann::json& out) const override;

private:
    ItemImprovement* FindItem();
    void Unsubscribe();
    bool subscribed_ = false;
    bool warnedMissing_ = false;  ///< the scene lacks the item: the row hides
};

class Main;
class UI;

/// The item's designer data, with its localized name and description written into the two
/// labels (either may be none).
std::shared_ptr<IScriptableObjectData> ShowItemHeader(UI* ui, ItemImprovement* item, Text* header, Text* description);
/// The price rows of an item's level `level`: every row hidden and priced 0, then each need
/// from that level on priced (Main::GetCraftPrice), written and shown. @return the types shown, by row
std::array<ResourceType, 4> ShowPriceRows(Main& main, ItemImprovement& item, const IScriptableObjectData& data, int level,
                                          const std::array<Text*, 4>& rows, std::array<float, 4>& prices);
/// Whole units as the panels print them ("12" for 12.7).
std::string WholeUnits(float count);
/// Whether `item` may be raised to its next level by its level models: a child whose name
/// holds "Level " and the next level, or no child named "Level 1" at all.
bool HasNextLevelModel(const ItemImprovement* item);

}  // namespace ash
