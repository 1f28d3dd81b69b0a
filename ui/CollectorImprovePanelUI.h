#pragma once
/// One row of the survivor upgrade panel: a survivor skill with its level and the food
/// the next level costs. Its upgrade button is enabled when the skill may be raised and the
/// food is in storage; with only the food missing it offers a free upgrade instead. A
/// skill is capped by the medical centre (its level × 5 opens skill levels up to 5 × level
/// − 1) and at 50, and during the tutorial every skill but movement waits until the
/// movement-upgrade step has passed. When the panel closes the row reports its food need
/// to the main screen (the upgrade button's ready icon).

#include <functional>
#include <memory>

#include "core/MainRefs.h"
#include "core/vocabulary/Enums.h"
#include "core/vocabulary/IScriptableObjectData.h"
#include "platform/math/Math.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace ash {

class HumanCraft;
class ItemImprovement;

class CollectorImprovePanelUI : public MainRefs {
    ASH_COMPONENT(CollectorImprovePanelUI)
public:
    /// The top level of a skill.
    static constexpr int kMaxLevel = 50;
    /// The tutorial step before which only the movement skill can be raised.
    static constexpr const char* kMovementUpgradeTag = "persMovementUpgrade";

    CollectorImprovePanelUI() = default;
    /// A copy keeps the designer fields only.
    CollectorImprovePanelUI(const CollectorImprovePanelUI& o);

    // ---- designer fields ----
    ResourceType craftResourceType = ResourceType::human;
    CollectAnimationType animationType = CollectAnimationType::none;
    /// A craft item that must be built first; none for no condition.
    ResourceType requaredResource = ResourceType::none;
    Ref<Text> resource1Count;  ///< the food price
    Ref<Text> craftUpgradeText;
    Ref<Text> levelText;
    Ref<Button> craftBtn;
    Ref<Image> mainImage;
    Color btnUpgradeColor = Color(1.0f, 1.0f, 1.0f, 1.0f);
    Ref<GameObject> maskPanel;  ///< the lock overlay
    Ref<Image> maskPanelImg;
    Ref<Text> maskPanelLevelText;
    Ref<Text> maskNeedResourceText;
    Ref<GameObject> adsPanel;  ///< the free-upgrade offer

    // ---- state ----
    Ref<HumanCraft> craftItem;
    std::shared_ptr<IScriptableObjectData> SOData;
    int32_t level = 0;
    float foodNeed = 0.0f;
    bool spendResources = true;
    /// Set by the upgrade-button tip of the tutorial; called after an upgrade.
    std::function<void()> actionTutorial;

    template <class F>
    static void Describe(F& f) {
        f.Field("craftResourceType", &CollectorImprovePanelUI::craftResourceType);
        f.Field("animationType", &CollectorImprovePanelUI::animationType);
        f.Field("requaredResource", &CollectorImprovePanelUI::requaredResource);
        f.Field("resource1Count", &CollectorImprovePanelUI::resource1Count);
        f.Field("craftUpgradeText", &CollectorImprovePanelUI::craftUpgradeText);
        f.Field("levelText", &CollectorImprovePanelUI::levelText);
        f.Field("craftBtn", &CollectorImprovePanelUI::craftBtn);
        f.Field("mainImage", &CollectorImprovePanelUI::mainImage);
        f.Field("btnUpgradeColor", &CollectorImprovePanelUI::btnUpgradeColor);
        f.Field("maskPanel", &CollectorImprovePanelUI::maskPanel);
        f.Field("maskPanelImg", &CollectorImprovePanelUI::maskPanelImg);
        f.Field("maskPanelLevelText", &CollectorImprovePanelUI::maskPanelLevelText);
        f.Field("maskNeedResourceText", &CollectorImprovePanelUI::maskNeedResourceText);
        f.Field("adsPanel", &CollectorImprovePanelUI::adsPanel);
    }

    /// Creation step: the upgrade button calls OnCraftBtnPressed unless the designer bound
    /// it to something else.
    void Awake() override;
    /// Shown: the item, the level, the lock hidden.
    void OnEnable() override;
    /// CalculateBtnEnable.
    void Update() override;
    /// Hidden: SendNeedResources.
    void OnDisable() override;
    /// Answers "OnCraftBtnPressed", "OnClickAdsBtn".
    bool CallMethod(std::string_view name) override;

    /// The upgrade: the skill rises by one through UI::ImproveCollectors (food spent unless
    /// this is the free upgrade), the new level is shown, the tutorial hears of it.
    void OnCraftBtnPressed();
    /// The free upgrade: granted at once without spending food.
    void OnClickAdsBtn();
    /// SOData from the item, then SetNeedResourceParameters.
    void SetParameters();
    /// `level` = the skill's level on the item; shown in levelText.
    void SetNeedResourceParameters();
    /// The price, the button and the offer for this frame.
    void CalculateBtnEnable();
    /// The tutorial, the top level and the medical centre allow raising the skill;
    /// otherwise the button is off (and the lock names the medical centre when it is the
    /// cause).
    bool CalculateBtnEnableByRequaredItems();
    /// Not interactable, the price reads "0".
    void TurnOffBtn(Button* btn);
    /// The lock shows `type`'s item at `needLevel`: its localized name, "lv:" + level, its icon.
    void SetParametersToMaskPanel(ResourceType type, int needLevel);
    /// Reports level, required item and food price to UI::SendRequaredFoodCount.
    void SendNeedResources();

    /// Skill, level, price, button and offer state.
    void DumpState(nlohmann::json& out) const override;

private:
    Button* Btn() const { return craftBtn.get(); }
    void SetInteractable(bool b);
};

}  // namespace ash
