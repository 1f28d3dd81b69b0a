#pragma once
/// The checkpoint: once built, a salesman stands at it and the player trades food or fuel
/// for building materials and parts from the checkpoint's goods. Each trade puts the
/// bought goods down at the spawn point as a pile survivors carry off like dropped loot.
/// The goods' level (their maxima and refill period) follows the checkpoint's.

#include <memory>

#include "craft/ItemImprovement.h"
#include "economy/RequiredResourcesSO.h"
#include "producers/KPPResourceProducer.h"

namespace ash {

class KPP : public ItemImprovement {
    ASH_COMPONENT(KPP)
public:
    std::shared_ptr<RequiredResourcesSO> SOData;
    /// Show the construction-site look ("Level 0") before the first level.
    bool isShowLevelStudies = false;
    /// The checkpoint's goods.
    Ref<KPPResourceProducer> kppResourceProducer;
    /// Where traded goods appear (the piles become its children).
    Ref<Transform> spawnPoint;
    /// Shown exactly while the checkpoint is built.
    Ref<GameObject> salesman;
    /// Anchor of the checkpoint's help icon.
    Ref<Transform> helpIconPoint;

    template <class F>
    static void Describe(F& f) {
        ItemImprovement::Describe(f);
        f.Field("SOData", &KPP::SOData);
        f.Field("isShowLevelStudies", &KPP::isShowLevelStudies);
        f.Field("kppResourceProducer", &KPP::kppResourceProducer);
        f.Field("spawnPoint", &KPP::spawnPoint);
        f.Field("salesman", &KPP::salesman);
        f.Field("helpIconPoint", &KPP::helpIconPoint);
    }

    /// Base set-up; the goods take the checkpoint's level.
    void Start() override;
    /// The salesman is shown exactly while the checkpoint is built.
    void Update() override;

    std::shared_ptr<IScriptableObjectData> GetSOData() override { return SOData; }
    bool CanIImproveLevel(Object* obj) override { return level < 0; }
    /// While unbuilt and isShowLevelStudies: the "Level 0" look (all of its children
    /// hidden) with "CraftStage" or "PreCraftStage".
    void ImproveLevelWithResource(ResourceType resourceType) override;
    /// The delivered resources are consumed, the goods take the new level, and the
    /// navigation mesh takes the new building into account.
    void OnAssemblingCompleteProcedure() override;

    /// One trade, after the panel has taken its price: a copy of the shared goods template
    /// (SharedObjects::kppProducerPrefab) under spawnPoint holding (buildingMaterial, bm)
    /// and (parts, parts), each only when above 0; the same amounts are then taken from
    /// the checkpoint's goods (they shrink after the produce time).
    /// @param[in] buildingMaterialsCount  units of buildingMaterial bought
    /// @param[in] partsCount              units of parts bought
    /// @return the new pile, or none (logged) when the template, the spawn point or the
    ///         pile's resource list is missing
    GameObject* GenerateResources(float buildingMaterialsCount, float partsCount);

    /// The base state and whether the salesman is shown.
    void DumpState(nlohmann::json& out) const override;
};

}  // namespace ash
