#pragma once
/// The floating resource panel: over a resource source (a heap, an opened container, a
/// truck's load, a crate), one row per kind it holds (building materials, parts, food,
/// fuel, dynamite) with what is left. Golden kinds count as the ordinary kind, each golden
/// unit worth what the golden loot template gives of it. The panel goes when the source
/// has nothing left. Made by UI::CreateResourcePanel (or CreateCraftPanelUI) in the game
/// panels folder.

#include <vector>

#include "core/MainRefs.h"
#include "core/vocabulary/ICraftPanelUI.h"
#include "core/vocabulary/ProduceResource.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/ScreenFollower.h"
#include "platform/ui/Text.h"

namespace ash {

class AbstractResourceProducer;

class ResourcesPanelUI : public MainRefs, public ICraftPanelUI {
    ASH_COMPONENT(ResourcesPanelUI)
public:
    /// Screen units the panel stands above the source's screen point.
    static constexpr float kRaise = 100.0f;

    // ---- designer fields ----
    Ref<GameObject> buildingMaterialFiller;
    Ref<GameObject> partsFiller;
    Ref<GameObject> foodFiller;
    Ref<GameObject> fuelFiller;
    Ref<GameObject> dynamiteFiller;
    Ref<Text> buildingMaterialCountText;
    Ref<Text> partsCountText;
    Ref<Text> foodCountText;
    Ref<Text> fuelCountText;
    Ref<Text> dynamiteCountText;

    // ---- state ----
    /// The source shown.
    Ref<AbstractResourceProducer> resourceProducer;
    /// Units each row starts from (golden units counted in).
    float buildingMaterialMaxCount = 0.0f;
    float partsMaxCount = 0.0f;
    float foodMaxCount = 0.0f;
    float fuelMaxCount = 0.0f;
    float dynamiteMaxCount = 0.0f;
    /// Ordinary units one golden unit stands for.
    float goldenBuildingMaterialsCount = 0.0f;
    float goldenPartsCount = 0.0f;
    float goldenFoodCount = 0.0f;

    template <class F>
    static void Describe(F& f) {
        f.Field("buildingMaterialFiller", &ResourcesPanelUI::buildingMaterialFiller);
        f.Field("partsFiller", &ResourcesPanelUI::partsFiller);
        f.Field("foodFiller", &ResourcesPanelUI::foodFiller);
        f.Field("fuelFiller", &ResourcesPanelUI::fuelFiller);
        f.Field("dynamiteFiller", &ResourcesPanelUI::dynamiteFiller);
        f.Field("buildingMaterialCountText", &ResourcesPanelUI::buildingMaterialCountText);
        f.Field("partsCountText", &ResourcesPanelUI::partsCountText);
        f.Field("foodCountText", &ResourcesPanelUI::foodCountText);
        f.Field("fuelCountText", &ResourcesPanelUI::fuelCountText);
        f.Field("dynamiteCountText", &ResourcesPanelUI::dynamiteCountText);
    }

    /// The producer on `obj`, else the first one below it; none when it carries none.
    static AbstractResourceProducer* ProducerOf(GameObject* obj);

    /// Shows the source on `caller`: its own list when it is a producer with a list of its
    /// own (truck and checkpoint loads, crates), else its designer data's outputs.
    void SetParameters(GameObject* caller, Transform* point) override;
    /// Shows the rows of the kinds in `list` with their maxima; the golden kinds add their
    /// remaining units × their worth to the ordinary kind's maximum.
    void SetCollectings(const std::vector<ProduceResource>& list);
    /// Drawn behind its sibling panels.
    void OnEnable() override;
    /// Placed over the source, the remaining amounts shown; destroyed when all are 0.
    void LateUpdate() override;

    /// Whole units left per row (golden units counted in), in row order.
    struct Counts {
        int buildingMaterial = 0, parts = 0, food = 0, fuel = 0, dynamite = 0;
        bool Empty() const { return buildingMaterial == 0 && parts == 0 && food == 0 && fuel == 0 && dynamite == 0; }
    };
    Counts RemainingCounts() const;

    /// The source, the maxima and the remaining counts.
    void DumpState(nlohmann::json& out) const override;

private:
    /// Units of `t` the source still holds; 0 when it does not give `t` (asked only of the
    /// kinds shown, so that the source's books gain no empty entries).
    float Remain(ResourceType t) const;
    /// The `ordinary` entry's maximum in the golden loot template of `golden`; 0 (logged)
    /// without one.
    float GoldenWorth(ResourceType golden, ResourceType ordinary);
    void Place();

    std::vector<ResourceType> shownTypes_;
    bool destroyed_ = false;
    ScreenPlacement placement_;  ///< the last place over the source
};

}  // namespace ash
