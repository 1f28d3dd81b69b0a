#pragma once
/// The expedition panel: how many survivors go (a whole-number slider up to what the
/// garage, the fuel and the crew allow), at what fuel cost, for how long and for what
/// load. OK starts the boarding; OK and Cancel both destroy the panel and end the banner
/// with a video request. Made by UI::OnClickExpeditionBtn from its template.

#include "core/MainRefs.h"
#include "core/vocabulary/ICraftPanelUI.h"
#include "platform/ui/Button.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace ash {

class ExpeditionPanel : public MainRefs, public ICraftPanelUI {
    ASH_COMPONENT(ExpeditionPanel)
public:
    ExpeditionPanel() = default;
    /// A copy (a panel made from the template) keeps the designer fields only.
    ExpeditionPanel(const ExpeditionPanel& o)
        : MainRefs(o), ICraftPanelUI(o), slider(o.slider), countText(o.countText), fuelCountText(o.fuelCountText),
          timeText(o.timeText), buildingMaterialText(o.buildingMaterialText), partText(o.partText), btn(o.btn) {}

    Ref<Slider> slider;  ///< survivors to send (whole numbers)
    Ref<Text> countText, fuelCountText, timeText, buildingMaterialText, partText;
    Ref<Button> btn;  ///< OK

    template <class F>
    static void Describe(F& f) {
        f.Field("slider", &ExpeditionPanel::slider);
        f.Field("countText", &ExpeditionPanel::countText);
        f.Field("fuelCountText", &ExpeditionPanel::fuelCountText);
        f.Field("timeText", &ExpeditionPanel::timeText);
        f.Field("buildingMaterialText", &ExpeditionPanel::buildingMaterialText);
        f.Field("partText", &ExpeditionPanel::partText);
        f.Field("btn", &ExpeditionPanel::btn);
    }

    /// The slider's maximum = min(garage level, floor(fuel stock ÷ fuel per survivor),
    /// survivors); then OnSliderChanged and the banner.
    void SetParameters(GameObject* caller, Transform* point) override;
    /// The most survivors that can go now (see SetParameters).
    int MaxCrew();
    /// Shows the chosen crew's count, fuel, time and load; OK usable exactly when at least
    /// one survivor can and is chosen to go.
    void OnSliderChanged();
    /// The boarding order for the chosen crew, then the panel goes.
    void OnClickOKBtn();
    /// The panel goes without an expedition.
    void OnClickCancelBtn();
    /// Answers "OnSliderChanged", "OnClickOKBtn", "OnClickCancelBtn".
    bool CallMethod(std::string_view name) override;
    void DumpState(nlohmann::json& out) const override;

private:
    /// Destroys the panel; the banner goes and a video is asked for.
    void Close();
    int crew_ = 0;  ///< the value OnSliderChanged settled on
};

}  // namespace ash
