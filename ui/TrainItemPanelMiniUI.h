#pragma once
/// The floating train panel's entries and the loose train-part icons.
///
/// `TrainItemPanelMiniUI`: one train item's status inside the small panel over the train
/// truck: "Builded" once the item is built, or, for a trailer with a loading bar, the load
/// received against the load needed.
///
/// `TruckPartsIconsPanelUI`: which loose train parts are in storage: the wheel (with
/// "stock/needed"), the fuel tank and the accumulator get their pictures from the first one
/// on; each refresh also checks whether the level has ended.

#include "core/MainRefs.h"
#include "core/vocabulary/Enums.h"
#include "platform/scene/GameObject.h"
#include "craft/AbstractStorage.h"
#include "craft/ItemImprovement.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace ash {


class TrainItemPanelMiniUI : public MainRefs {
    ASH_COMPONENT(TrainItemPanelMiniUI)
public:
    ResourceType resourceType = ResourceType::none;      ///< the train item
    ResourceType fillResourceType = ResourceType::none;  ///< the fill item it loads into
    Ref<GameObject> barAndIconGO;
    Ref<Image> progressBar;
    Ref<Text> buildStatusText;
    Ref<Text> progressBarText;
    bool isProgressBarNeeded = false;

    Ref<ItemImprovement> craftItem;
    Ref<ItemImprovement> fillCraftItem;
    float max = 0.0f;

    template <class F>
    static void Describe(F& f) {
        f.Field("resourceType", &TrainItemPanelMiniUI::resourceType);
        f.Field("fillResourceType", &TrainItemPanelMiniUI::fillResourceType);
        f.Field("barAndIconGO", &TrainItemPanelMiniUI::barAndIconGO);
        f.Field("progressBar", &TrainItemPanelMiniUI::progressBar);
        f.Field("buildStatusText", &TrainItemPanelMiniUI::buildStatusText);
        f.Field("progressBarText", &TrainItemPanelMiniUI::progressBarText);
        f.Field("isProgressBarNeeded", &TrainItemPanelMiniUI::isProgressBarNeeded);
    }

    void Start() override;
    void OnDestroy() override;
    /// Nothing while the item is not built; else the built status or the load bar.
    void CheckState();
    void OnResourceCountChanged(ResourceType type, float count);

    void DumpState(nlohmann::json& out) const override;

private:
    ResourceType fillType_ = ResourceType::none;
};

class TruckPartsIconsPanelUI : public MainRefs {
    ASH_COMPONENT(TruckPartsIconsPanelUI)
public:
    Ref<Image> wheelIcon, fuelTankIcon, accumulatorIcon;
    Ref<Text> wheelCountText;
    Ref<AbstractStorage> storage;  ///< the storage holding train wheels

    template <class F>
    static void Describe(F& f) {
        f.Field("wheelIcon", &TruckPartsIconsPanelUI::wheelIcon);
        f.Field("fuelTankIcon", &TruckPartsIconsPanelUI::fuelTankIcon);
        f.Field("accumulatorIcon", &TruckPartsIconsPanelUI::accumulatorIcon);
        f.Field("wheelCountText", &TruckPartsIconsPanelUI::wheelCountText);
    }

    void Start() override;
    /// Shown again: the icons are refreshed 0.2 s later.
    void OnEnable() override;
    void OnDestroy() override;
    /// "Refresh" (the delayed refresh).
    bool CallMethod(std::string_view name) override;
    void Refresh();
};

}  // namespace ash
