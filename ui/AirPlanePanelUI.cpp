/*
 * Fills one row per resource from the offered amounts and sends both answers through a single
 * path, which tells the ads handler first and then calls the screen's ShowAirPlanePanel.
 * CallMethod makes the two answers reachable by name.
 */
#include "ui/AirPlanePanelUI.h"

#include "ads/AdsHandler.h"
#include "ui/PanelFormat.h"
#include "ui/PanelControls.h"
#include "ui/UI.h"

namespace ash {

void AirPlanePanelUI::ShowResources(float buildingMaterials, float parts, float fuel) {
    // The order here must match `amounts` below, as the two arrays are paired by index.
    const std::pair<const Ref<GameObject>*, const Ref<Text>*> rows[] = {
        {&buildingMaterialsFiller, &buildingMaterialsCountText}, {&partsFiller, &partsCountText}, {&fuelFiller, &fuelCountText}};
    const float amounts[] = {buildingMaterials, parts, fuel};
    for (size_t i = 0; i < 3; ++i) {
        if (GameObject* row = rows[i].first->get()) row->SetActive(amounts[i] > 0.0f);
        // Written for hidden rows as well, so no label keeps an earlier offer's number.
        if (Text* t = rows[i].second->get()) t->text = FormatNumber(amounts[i]);
    }
}

void AirPlanePanelUI::Answer(bool accepted) {
    SetRefs();
    if (AdsHandler* ads = adsHandler ? adsHandler.get() : AdsHandler::shared(*this)) ads->ShowAirDropAds(accepted);
    if (UI* u = ui ? ui.get() : UI::shared(*this)) u->ShowAirPlanePanel();
}

void AirPlanePanelUI::OnCreateAirdrop() { Answer(true); }

void AirPlanePanelUI::OnCancel() { Answer(false); }

bool AirPlanePanelUI::CallMethod(std::string_view name) {
    static const std::pair<std::string_view, void (AirPlanePanelUI::*)()> kBindings[] = {{"OnCreateAirdrop", &AirPlanePanelUI::OnCreateAirdrop}, {"OnCancel", &AirPlanePanelUI::OnCancel}};
    return CallByName(this, name, kBindings) || MainRefs::CallMethod(name);
}

}  // namespace ash
