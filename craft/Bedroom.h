#pragma once
/// The bedroom: each finished level brings one new survivor, who appears one metre in
/// front (world +z) of the scene object "PersSpawnPoint".

#include <memory>

#include "craft/ItemImprovement.h"
#include "economy/RequiredResourcesSO.h"

namespace ash {

class Bedroom : public ItemImprovement {
    ASH_COMPONENT(Bedroom)
public:
    std::shared_ptr<RequiredResourcesSO> SOData;

    template <class F>
    static void Describe(F& f) {
        ItemImprovement::Describe(f);
        f.Field("SOData", &Bedroom::SOData);
    }

    std::shared_ptr<IScriptableObjectData> GetSOData() override { return SOData; }
    bool CanIImproveLevel(Object* obj) override { return level < 0; }
    /// While unbuilt: the "Level 0" look with "CraftStage" or "PreCraftStage"; children
    /// tagged "DontHideOnStart" stay as they are.
    void ImproveLevelWithResource(ResourceType resourceType) override;
    /// The delivered resources are consumed, then a new survivor (a random template, no
    /// saved record, no tag) arrives one metre along world +z from "PersSpawnPoint".
    void OnAssemblingCompleteProcedure() override;

private:
    void SpawnNewSurvivor();
};

}  // namespace ash
