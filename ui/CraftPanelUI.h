#pragma once
/// The floating delivery panel over the item being crafted: one filler per resource the
/// level costs, filling as survivors bring it ("12/50"), then, once the assembling starts,
/// the assembling progress. It stands 200 units above the item on the screen and goes
/// when the assembling ends. Made by UI::CraftItem; it shows UI's craftItem.

#include <array>
#include <memory>

#include "core/MainRefs.h"
#include "core/vocabulary/ICraftPanelUI.h"
#include "core/vocabulary/IScriptableObjectData.h"
#include "platform/scene/GameObject.h"
#include "craft/ItemImprovement.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace ash {


class CraftPanelUI : public MainRefs, public ICraftPanelUI {
    ASH_COMPONENT(CraftPanelUI)
public:
    /// Fillers in order: building materials, parts, food, fuel.
    static constexpr int kFillers = 4;
    /// How far above the item the panel stands, in its parent's units.
    static constexpr float kRaise = 200.0f;

    Ref<GameObject> buildingMaterialFiller, partsFiller, foodFiller, fuelFiller;
    Ref<Image> buildingMaterialFillerImg, partsFillerImg, foodFillerImg, fuelFillerImg;
    Ref<Text> buildingMaterialCountText, partsCountText, foodCountText, fuelCountText;
    Ref<GameObject> itemsPanel;  ///< the delivery view
    Ref<GameObject> timerPanel;  ///< the assembling view
    Ref<Slider> assembleFillerImg;

    Ref<ItemImprovement> craftItem;
    float buildingMaterialMaxCount = 0.0f;
    float partsMaxCount = 0.0f;
    float foodMaxCount = 0.0f;
    float fuelMaxCount = 0.0f;

    template <class F>
    static void Describe(F& f) {
        f.Field("buildingMaterialFiller", &CraftPanelUI::buildingMaterialFiller);
        f.Field("partsFiller", &CraftPanelUI::partsFiller);
        f.Field("foodFiller", &CraftPanelUI::foodFiller);
        f.Field("fuelFiller", &CraftPanelUI::fuelFiller);
        f.Field("buildingMaterialFillerImg", &CraftPanelUI::buildingMaterialFillerImg);
        f.Field("partsFillerImg", &CraftPanelUI::partsFillerImg);
        f.Field("foodFillerImg", &CraftPanelUI::foodFillerImg);
        f.Field("fuelFillerImg", &CraftPanelUI::fuelFillerImg);
        f.Field("buildingMaterialCountText", &CraftPanelUI::buildingMaterialCountText);
        f.Field("partsCountText", &CraftPanelUI::partsCountText);
        f.Field("foodCountText", &CraftPanelUI::foodCountText);
        f.Field("fuelCountText", &CraftPanelUI::fuelCountText);
        f.Field("itemsPanel", &CraftPanelUI::itemsPanel);
        f.Field("timerPanel", &CraftPanelUI::timerPanel);
        f.Field("assembleFillerImg", &CraftPanelUI::assembleFillerImg);
    }

    /// Shows UI's craftItem (the caller is the main screen); without one the panel goes.
    void SetParameters(GameObject* caller, Transform* point) override;
    /// Subscribes to the item and sets each needed filler's maximum to the level's price.
    void SetCollectings(std::shared_ptr<IScriptableObjectData> SOData, ItemImprovement* itemImprovement);
    /// Each filler shows what the item holds, in whole units up to its maximum.
    void OnReceiveResource();
    /// The assembling view replaces the delivery view.
    void OnStartAssembling();
    /// The panel destroys itself.
    void OnAssemblingComplete();
    /// The assembling progress and the panel's place over the item.
    void Update() override;
    void OnDestroy() override;

    void DumpState(nlohmann::json& out) const override;

private:
    float& MaxOf(int i);
    GameObject* FillerOf(int i) const;
    Image* ImageOf(int i) const;
    Text* TextOf(int i) const;
    void Unsubscribe();
    bool subscribed_ = false;
};

}  // namespace ash
