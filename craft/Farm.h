#pragma once
/// The farm: once built it switches on its crop bed, which survivors harvest for food and
/// which grows back after its recovery time. The bed's level (and so its yield and its
/// prop set) follows the farm's. Each harvested portion takes exactly one plant off the
/// bed, whatever the portion's size. A built farm also counts as one unit in the storage
/// that keeps its craft type.

#include <memory>

#include "core/vocabulary/IStorage.h"
#include "craft/ItemImprovement.h"
#include "economy/RequiredResourcesSO.h"
#include "producers/RecoverableResourceProducer.h"

namespace ash {

class Farm : public ItemImprovement, public IStorageItem {
    ASH_COMPONENT(Farm)
public:
    std::shared_ptr<RequiredResourcesSO> SOData;
    /// Show the construction-site look ("Level 0") before the first level.
    bool isShowLevelStudies = false;
    /// The crop bed survivors harvest.
    Ref<RecoverableResourceProducer> resourceProducer;

    template <class F>
    static void Describe(F& f) {
        ItemImprovement::Describe(f);
        f.Field("SOData", &Farm::SOData);
        f.Field("isShowLevelStudies", &Farm::isShowLevelStudies);
        f.Field("resourceProducer", &Farm::resourceProducer);
    }

    /// Hands the crop bed this farm's per-portion hook (in place of its own prop hiding).
    void Awake() override;
    /// Base set-up; a built farm switches its crop bed on.
    void Start() override;

    std::shared_ptr<IScriptableObjectData> GetSOData() override { return SOData; }
    bool CanIImproveLevel(Object* obj) override { return level < 0; }
    /// While unbuilt and isShowLevelStudies: the "Level 0" look (all of its children
    /// hidden) with "CraftStage" or "PreCraftStage".
    void ImproveLevelWithResource(ResourceType resourceType) override;
    /// The crop bed is switched on at the new level, then the delivered resources are
    /// consumed.
    void OnAssemblingCompleteProcedure() override;

    /// Switches the crop bed on at the farm's level and shows the prop set of that level.
    void SetActive();
    /// One harvested portion: the first plant still shown in the bed's prop set is hidden.
    void GetResourceProcedure(const ProduceResource& item);
};

}  // namespace ash
