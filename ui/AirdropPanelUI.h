#pragma once
/// The airdrop totals panel: floats over the most recent crate and shows, for building
/// materials, parts, food and fuel, what all crates still hold against what they held
/// when the panel was made. Made by AdsHandler::CreateAirdropPanel.

#include <array>

#include "core/MainRefs.h"
#include "core/vocabulary/ICraftPanelUI.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace ash {

class AbstractResourceProducer;

class AirdropPanelUI : public MainRefs, public ICraftPanelUI {
    ASH_COMPONENT(AirdropPanelUI)
public:
    AirdropPanelUI() = default;
    /// A copy (a panel made from the template) keeps the designer fields only.
    AirdropPanelUI(const AirdropPanelUI& o);

    /// Rows in order: building materials, parts, food, fuel.
    enum Row { kBuildingMaterials = 0, kParts, kFood, kFuel, kRows };

    // ---- designer fields: each row's object, fill image and count label ----
    Ref<GameObject> buildingMaterialsFiller, partsFiller, foodFiller, fuelFiller;
    Ref<Image> buildingMaterialsFill, partsFill, foodFill, fuelFill;
    Ref<Text> buildingMaterialsCountText, partsCountText, foodCountText, fuelCountText;
    Ref<Text> titleText;

    // ---- state ----
    Ref<AbstractResourceProducer> resourceProducer;  ///< the crate it floats over
    float buildingMaterialsMaxCount = 0.0f;
    float partsMaxCount = 0.0f;
    float foodMaxCount = 0.0f;
    float fuelMaxCount = 0.0f;
    /// What the last ShowRemainResources showed, per row.
    std::array<float, kRows> remainCounts{};

    template <class F>
    static void Describe(F& f) {
        f.Field("buildingMaterialsFiller", &AirdropPanelUI::buildingMaterialsFiller);
        f.Field("partsFiller", &AirdropPanelUI::partsFiller);
        f.Field("foodFiller", &AirdropPanelUI::foodFiller);
        f.Field("fuelFiller", &AirdropPanelUI::fuelFiller);
        f.Field("buildingMaterialsFill", &AirdropPanelUI::buildingMaterialsFill);
        f.Field("partsFill", &AirdropPanelUI::partsFill);
        f.Field("foodFill", &AirdropPanelUI::foodFill);
        f.Field("fuelFill", &AirdropPanelUI::fuelFill);
        f.Field("buildingMaterialsCountText", &AirdropPanelUI::buildingMaterialsCountText);
        f.Field("partsCountText", &AirdropPanelUI::partsCountText);
        f.Field("foodCountText", &AirdropPanelUI::foodCountText);
        f.Field("fuelCountText", &AirdropPanelUI::fuelCountText);
        f.Field("titleText", &AirdropPanelUI::titleText);
    }

    /// Raised above the crate, in the panel's parent's units.
    static constexpr float kRaise = 80.0f;
    /// Each frame, while the crate exists: the panel over the crate's screen point, raised.
    void LateUpdate() override;
    /// The caller's producer becomes resourceProducer; the title is its data's localized name.
    void SetParameters(GameObject* caller, Transform* point) override;
    /// Every row hidden with a full fill; each amount above 0 shows its row and becomes its
    /// maximum; then ShowRemainResources with the same amounts.
    void SetCollectings(float buildingMaterials, float parts, float food, float fuel);
    /// Each row's fill = amount ÷ its maximum and its label the amount as a whole number.
    void ShowRemainResources(float buildingMaterials, float parts, float food, float fuel);

    /// Each row's maximum and what it shows now.
    void DumpState(nlohmann::json& out) const override;

private:
    float& MaxOf(int row);
    float MaxOf(int row) const { return const_cast<AirdropPanelUI*>(this)->MaxOf(row); }
    GameObject* FillerOf(int row) const;
    Image* FillOf(int row) const;
    Text* CountTextOf(int row) const;
};

}  // namespace ash
