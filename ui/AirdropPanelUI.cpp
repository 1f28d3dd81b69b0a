/*
 * Shows four resource rows, addressed by the Row index, as remaining amounts against a stored
 * maximum. SetCollectings sets those maxima and ShowRemainResources draws later amounts as a share
 * of them, so the first has to run before the second for the fills to change. SetParameters
 * chooses the producer that LateUpdate keeps the panel over.
 */
#include "ui/AirdropPanelUI.h"

#include <cmath>

#include "core/vocabulary/IScriptableObjectData.h"
#include "platform/ui/ScreenFollower.h"
#include "producers/AbstractResourceProducer.h"
#include "ui/UI.h"

namespace ash {

// The producer, maxima and remaining amounts are not listed, so they start from their defaults. A
// new designer field has to be added here by hand or copies will lose it.
AirdropPanelUI::AirdropPanelUI(const AirdropPanelUI& o)
    : MainRefs(o),
      ICraftPanelUI(o),
      buildingMaterialsFiller(o.buildingMaterialsFiller),
      partsFiller(o.partsFiller),
      foodFiller(o.foodFiller),
      fuelFiller(o.fuelFiller),
      buildingMaterialsFill(o.buildingMaterialsFill),
      partsFill(o.partsFill),
      foodFill(o.foodFill),
      fuelFill(o.fuelFill),
      buildingMaterialsCountText(o.buildingMaterialsCountText),
      partsCountText(o.partsCountText),
      foodCountText(o.foodCountText),
      fuelCountText(o.fuelCountText),
      titleText(o.titleText) {}

// The default case serves kFuel, so a row added to the enum would share the fuel maximum unless it
// gets its own case.
float& AirdropPanelUI::MaxOf(int row) {
    switch (row) {
        case kBuildingMaterials: return buildingMaterialsMaxCount;
        case kParts: return partsMaxCount;
        case kFood: return foodMaxCount;
        default: return fuelMaxCount;
    }
}

GameObject* AirdropPanelUI::FillerOf(int row) const {
    // Array order must follow the Row enum, here and in the two getters below; `row` is not
    // checked and must be below kRows.
    const Ref<GameObject>* rows[] = {&buildingMaterialsFiller, &partsFiller, &foodFiller, &fuelFiller};
    return rows[row]->get();
}

Image* AirdropPanelUI::FillOf(int row) const {
    const Ref<Image>* rows[] = {&buildingMaterialsFill, &partsFill, &foodFill, &fuelFill};
    return rows[row]->get();
}

Text* AirdropPanelUI::CountTextOf(int row) const {
    const Ref<Text>* rows[] = {&buildingMaterialsCountText, &partsCountText, &foodCountText, &fuelCountText};
    return rows[row]->get();
}

void AirdropPanelUI::SetParameters(GameObject* caller, Transform* point) {
    SetRefs();
    // A null caller or one without a producer empties the reference: the title then keeps its text
    // and LateUpdate leaves the panel where it is.
    resourceProducer = Ref<AbstractResourceProducer>(caller ? caller->GetComponent<AbstractResourceProducer>() : nullptr);
    if (Text* t = titleText.get())
        if (AbstractResourceProducer* p = resourceProducer.get(); p && p->SOData) {
            UI* u = ui ? ui.get() : UI::shared(*this);
            t->text = u ? u->GetLocalizedNameDescription(p->SOData.get()).first : p->SOData->GetAssetName();
        }
}

void AirdropPanelUI::LateUpdate() {
    if (AbstractResourceProducer* p = resourceProducer.get())
        PlaceOverWorldPoint(*transform(), p->transform()->position(), {0.0f, kRaise, 0.0f});
}

void AirdropPanelUI::SetCollectings(float buildingMaterials, float parts, float food, float fuel) {
    const float amounts[kRows] = {buildingMaterials, parts, food, fuel};
    for (int row = 0; row < kRows; ++row) {
        if (GameObject* f = FillerOf(row)) f->SetActive(false);
        if (Image* i = FillOf(row)) i->SetFillAmount(1.0f);
        // An amount of 0 leaves the row hidden and its maximum untouched, which on a new panel is
        // 0.
        if (amounts[row] > 0.0f) {
            if (GameObject* f = FillerOf(row)) f->SetActive(true);
            MaxOf(row) = amounts[row];
        }
    }
    ShowRemainResources(buildingMaterials, parts, food, fuel);
}

void AirdropPanelUI::ShowRemainResources(float buildingMaterials, float parts, float food, float fuel) {
    const float amounts[kRows] = {buildingMaterials, parts, food, fuel};
    for (int row = 0; row < kRows; ++row) {
        remainCounts[static_cast<size_t>(row)] = amounts[row];
        const float max = MaxOf(row);
        // With a maximum of 40 and 10 left the fill is 0.25. A maximum of 0 skips the division and
        // keeps the present fill. Visibility is not changed here, so a row that runs out stays
        // shown, empty.
        if (Image* i = FillOf(row); i && max > 0.0f) i->SetFillAmount(amounts[row] / max);
        // The fraction is dropped: 7.9 reads "7", and 0.6 reads "0" while its fill is still above
        // empty.
        if (Text* t = CountTextOf(row)) t->text = std::to_string(static_cast<int>(std::trunc(amounts[row])));
    }
}

void AirdropPanelUI::DumpState(nlohmann::json& out) const {
    // These names are matched to rows by index, in Row order.
    static const char* names[kRows] = {"buildingMaterial", "parts", "food", "fuel"};
    nlohmann::json rows = nlohmann::json::object();
    for (int row = 0; row < kRows; ++row)
        rows[names[row]] = {{"max", MaxOf(row)}, {"remain", remainCounts[static_cast<size_t>(row)]}};
    out["rows"] = std::move(rows);
    out["resourceProducer"] = resourceProducer ? nlohmann::json(resourceProducer->gameObject()->Path()) : nlohmann::json();
}

}  // namespace ash
