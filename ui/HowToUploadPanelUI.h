#pragma once
/// The train loading panel (the screen's howToUploadPanel, opened from the train craft
/// panel for one of the train's two fill items): how much food (for the food filling) or
/// fuel (for the fuel filling) to load, at most what the filling still lacks and what the
/// storage holds. OK orders the delivery of the chosen amounts to the filling; OK and
/// Cancel close the panel and ask for a video.

#include "core/MainRefs.h"
#include "core/vocabulary/Enums.h"
#include "core/vocabulary/ICraftPanelUI.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Slider.h"

namespace ash {

class ItemImprovement;

class HowToUploadPanelUI : public MainRefs, public ICraftPanelUI {
    ASH_COMPONENT(HowToUploadPanelUI)
public:
    HowToUploadPanelUI() = default;
    /// A copy keeps the designer fields only.
    HowToUploadPanelUI(const HowToUploadPanelUI& o)
        : MainRefs(o), ICraftPanelUI(o), foodSlider(o.foodSlider), fuelSlider(o.fuelSlider), okBtn(o.okBtn) {}

    Ref<Slider> foodSlider, fuelSlider;
    Ref<Button> okBtn;
    // ---- state ----
    Ref<GameObject> caller;              ///< the fill item's scene object
    Ref<ItemImprovement> fillCraftItem;  ///< the fill item on it

    template <class F>
    static void Describe(F& f) {
        f.Field("foodSlider", &HowToUploadPanelUI::foodSlider);
        f.Field("fuelSlider", &HowToUploadPanelUI::fuelSlider);
        f.Field("okBtn", &HowToUploadPanelUI::okBtn);
    }

    /// For the fill item on `caller`: its slider shown (food for trainFillFood, fuel for
    /// trainFillFuel), the maxima what each filling lacks within the stock, values 0.
    void SetParameters(GameObject* caller, Transform* point) override;
    /// How much of `type` the filling of that type may still take now:
    /// clamp(first need − already received, 0, stock).
    float MaxLoad(ResourceType fillItem, ResourceType resource);
    /// OK usable exactly when either slider is above 0.
    void OnValueChanged();
    /// Orders the delivery of the chosen amounts, then closes as Cancel does.
    void OnClickOKBtn();
    /// Closes the panel and asks for a video.
    void OnClickCancelBtn();
    /// Answers "OnValueChanged", "OnClickOKBtn", "OnClickCancelBtn".
    bool CallMethod(std::string_view name) override;
    void DumpState(nlohmann::json& out) const override;
};

}  // namespace ash
