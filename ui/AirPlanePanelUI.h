#pragma once
/// The airdrop offer (the screen's airPlanePanel): what the offered crate holds in
/// building materials, parts and fuel (a row per resource, shown only when the crate
/// holds some), and the two answers: accept (the crate falls, behind a rewarded video)
/// or cancel (the crate is gone). Both close the offer.

#include "core/MainRefs.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Text.h"

namespace ash {

class AirPlanePanelUI : public MainRefs {
    ASH_COMPONENT(AirPlanePanelUI)
public:
    Ref<GameObject> buildingMaterialsFiller, partsFiller, fuelFiller;  ///< the rows
    Ref<Text> buildingMaterialsCountText, partsCountText, fuelCountText;

    template <class F>
    static void Describe(F& f) {
        f.Field("buildingMaterialsFiller", &AirPlanePanelUI::buildingMaterialsFiller);
        f.Field("partsFiller", &AirPlanePanelUI::partsFiller);
        f.Field("fuelFiller", &AirPlanePanelUI::fuelFiller);
        f.Field("buildingMaterialsCountText", &AirPlanePanelUI::buildingMaterialsCountText);
        f.Field("partsCountText", &AirPlanePanelUI::partsCountText);
        f.Field("fuelCountText", &AirPlanePanelUI::fuelCountText);
    }

    /// Each row shown exactly when its amount is above 0, its label the amount.
    void ShowResources(float buildingMaterials, float parts, float fuel);
    /// Accept: the airdrop's video flow with true, then the offer closes.
    void OnCreateAirdrop();
    /// Cancel: the airdrop's video flow with false, then the offer closes.
    void OnCancel();
    /// Answers "OnCreateAirdrop", "OnCancel".
    bool CallMethod(std::string_view name) override;

private:
    void Answer(bool accepted);
};

}  // namespace ash
