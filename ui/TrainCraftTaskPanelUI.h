#pragma once
/// One train item's row inside the train craft panel. It works like the craft panel's item
/// rows, except: a train item is crafted once (its row then reads "DONE" and loses the
/// craft button), a trailer row may carry a loading bar and a load button for the fill
/// item it loads into (the fuel trailer into the fuel fill, the house trailer into the food
/// fill), an unmet condition on another item only changes the label, and every price is
/// compared with the storages whatever level it starts from.

#include <array>
#include <functional>
#include <memory>
#include <string>

#include "core/MainRefs.h"
#include "core/vocabulary/Enums.h"
#include "core/vocabulary/IScriptableObjectData.h"
#include "platform/math/Math.h"
#include "platform/scene/GameObject.h"
#include "craft/ItemImprovement.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace ash {


class TrainCraftTaskPanelUI : public MainRefs {
    ASH_COMPONENT(TrainCraftTaskPanelUI)
public:
    static constexpr int kRows = 4;

    ResourceType craftResourceType = ResourceType::none;
    Ref<Text> headerText, descriptionText;
    Ref<Text> resource1Count, resource2Count, resource3Count, resource4Count;
    Ref<Text> craftUpgradeText, uploadText;
    Ref<Image> craftBtnImg;
    Color btnUpgradeColor = Color::white();
    Color btnUpgradePressedColor = Color::white();
    Ref<Button> craftBtn, uploadBtn;
    Ref<Image> progressBar;           ///< the loading bar's fill
    Ref<GameObject> progressBarGO;    ///< the loading bar
    Ref<Text> progressBarText;
    bool isEnableUploadBtn = false;   ///< this row can load its trailer

    // ---- state ----
    Ref<ItemImprovement> craftItem;
    std::shared_ptr<IScriptableObjectData> SOData;
    std::function<void()> actionTutorial;
    std::array<float, kRows> priceArr{};
    bool IsOpened = false;
    Ref<ItemImprovement> fillCraftItem;  ///< the item that receives the load
    float max = 0.0f;                    ///< the load needed
    float existFillResource = 0.0f;      ///< the load received

    template <class F>
    static void Describe(F& f) {
        f.Field("craftResourceType", &TrainCraftTaskPanelUI::craftResourceType);
        f.Field("headerText", &TrainCraftTaskPanelUI::headerText);
        f.Field("descriptionText", &TrainCraftTaskPanelUI::descriptionText);
        f.Field("resource1Count", &TrainCraftTaskPanelUI::resource1Count);
        f.Field("resource2Count", &TrainCraftTaskPanelUI::resource2Count);
        f.Field("resource3Count", &TrainCraftTaskPanelUI::resource3Count);
        f.Field("resource4Count", &TrainCraftTaskPanelUI::resource4Count);
        f.Field("craftUpgradeText", &TrainCraftTaskPanelUI::craftUpgradeText);
        f.Field("uploadText", &TrainCraftTaskPanelUI::uploadText);
        f.Field("craftBtnImg", &TrainCraftTaskPanelUI::craftBtnImg);
        f.Field("btnUpgradeColor", &TrainCraftTaskPanelUI::btnUpgradeColor);
        f.Field("btnUpgradePressedColor", &TrainCraftTaskPanelUI::btnUpgradePressedColor);
        f.Field("craftBtn", &TrainCraftTaskPanelUI::craftBtn);
        f.Field("uploadBtn", &TrainCraftTaskPanelUI::uploadBtn);
        f.Field("progressBar", &TrainCraftTaskPanelUI::progressBar);
        f.Field("progressBarGO", &TrainCraftTaskPanelUI::progressBarGO);
        f.Field("progressBarText", &TrainCraftTaskPanelUI::progressBarText);
        f.Field("isEnableUploadBtn", &TrainCraftTaskPanelUI::isEnableUploadBtn);
    }

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void OnDestroy() override { Unsubscribe(); }
    /// "OnCraftBtnPressed", "OnUploadBtnPressed".
    bool CallMethod(std::string_view name) override;

    void SetParameters();
    void SetNeedResourceParameters();
    /// The loading bar for `type` (other types leave it as it is).
    void OnResourceCountChanged(ResourceType type, float count);
    void SetButtonInteractivity(bool b);
    void OnCraftBtnPressed();
    /// Opens the train loading panel for the fill item and closes this panel without a video.
    void OnUploadBtnPressed();
    void OnAssemblingComplete();

    void DumpState(nlohmann::json& out) const override;

private:
    Text* RowText(int row) const;
    void Unsubscribe();
    ResourceType fillType_ = ResourceType::none;
    bool subscribed_ = false;
};

/// The item a train item's load goes into: the fuel trailer loads the fuel fill, the house
/// trailer the food fill, any other item itself.
ResourceType TrainFillTarget(ResourceType trainItem);
/// A load bar: fill = exist ÷ max, label "exist/max".
void ShowTrainLoad(Image* bar, Text* label, float exist, float max);
/// A number as the panels print it: whole numbers without a point ("40"), others as "99.5".
std::string PanelNumber(float v);

}  // namespace ash
