// The farm drives its crop bed: the bed is switched on at the farm's level with that
// level's plants, and every harvested portion takes one plant off the bed.
#include "craft/Farm.h"
#include "producers/RecoverableResourceProducer.h"
#include "tests/craft_special/SpecialTestSupport.h"
#include "tests/support/LogClaims.h"

namespace ash::test {
namespace {

/// A farm and its crop bed (a separate object) with two plant sets of six; the bed
/// gives food in portions of 3, 3 per level in total.
class FarmScene : public SpecialScene {
protected:
    Farm* farm = nullptr;
    RecoverableResourceProducer* bed = nullptr;
    GameObject* plants1 = nullptr;
    GameObject* plants2 = nullptr;
    StuffStorage* farmKeeper = nullptr;

    void Build(int farmLevel, bool keepFarmInStorage = false) {
        Begin();
        GameObject* bedGo = Object("CropBed");
        plants1 = Object("Plants1", bedGo);
        plants2 = Object("Plants2", bedGo);
        for (GameObject* set : {plants1, plants2})
            for (int i = 0; i < 6; ++i) Object("Plant " + std::to_string(i), set, false);
        bed = bedGo->AddComponent<RecoverableResourceProducer>();
        bed->SOData = ProducerSO("CropBedSO", {Output(ResourceType::food, 3, 3, 0.1f)});
        bed->isMaxCountDependsOnLevel = true;
        bed->resourceFoldersList = {Ref<GameObject>(plants1), Ref<GameObject>(plants2)};
        farm = AddItem<Farm>("Farm", ResourceType::farm, farmLevel, {Need(ResourceType::buildingMaterial, 6)});
        farm->resourceProducer = Ref<RecoverableResourceProducer>(bed);
        if (keepFarmInStorage) farmKeeper = AddStorage("ToolStorage", {ResourceType::farm});
        End();
    }
    /// One portion of food from the bed, finished.
    float Harvest(float asked) {
        float given = -1;
        bed->GetResource(ResourceType::food, asked, [&given](float g, float) { given = g; }, nullptr);
        Seconds(0.2);
        return given;
    }
};

TEST_F(FarmScene, BuiltFarmSwitchesItsBedOnAtItsLevel) {
    Build(2);
    EXPECT_TRUE(bed->isEnable);
    EXPECT_EQ(bed->level, 2);
    EXPECT_FALSE(plants1->activeSelf());
    EXPECT_TRUE(plants2->activeSelf());
    EXPECT_EQ(ShownCount(plants2), 6);  // level 2 × 3 food
    EXPECT_TRUE(bed->CanProduce(ResourceType::food));
}

TEST_F(FarmScene, UnbuiltFarmLeavesItsBedOffUntilItsFirstLevel) {
    Build(0, true);
    EXPECT_FALSE(bed->isEnable);
    EXPECT_FALSE(plants1->activeSelf());
    EXPECT_FALSE(plants2->activeSelf());

    farm->ReceiveResource(ResourceType::buildingMaterial, 6, true);
    // the bed is already on when the delivered resources are consumed
    bool bedOnWhenConsumed = false;
    struct Probe {
        RecoverableResourceProducer* bed;
        bool* seen;
        void Changed(ResourceType, float count) {
            if (count == 0) *seen = bed->isEnable && bed->level == 1;
        }
    } probe{bed, &bedOnWhenConsumed};
    farm->OnResourceCountChanged.Subscribe(&probe, &Probe::Changed);
    Complete(farm);

    EXPECT_EQ(farm->level, 1);
    EXPECT_TRUE(bedOnWhenConsumed);
    EXPECT_TRUE(bed->isEnable);
    EXPECT_EQ(bed->level, 1);
    EXPECT_TRUE(plants1->activeSelf());
    EXPECT_EQ(ShownCount(plants1), 3);
    EXPECT_TRUE(farm->collectedList.empty());
    // a built farm counts as one unit in the storage keeping its type
    EXPECT_EQ(farmKeeper->GetAlreadyCollectedResource(ResourceType::farm), 1.0f);

    Complete(farm);
    EXPECT_EQ(bed->level, 2);
    EXPECT_FALSE(plants1->activeSelf());
    EXPECT_EQ(ShownCount(plants2), 6);
}

TEST_F(FarmScene, PortionOfThreeTakesOnePlant) {
    Build(2);
    EXPECT_EQ(Harvest(3), 3.0f);
    EXPECT_EQ(ShownCount(plants2), 5);
    EXPECT_EQ(Harvest(3), 3.0f);
    // dry now: switched off, the plants stay as they are until the bed grows back
    EXPECT_FALSE(bed->isEnable);
    EXPECT_EQ(ShownCount(plants2), 4);
}

TEST_F(FarmScene, BedOutlivingItsFarmHidesNothing) {
    Build(1);
    scene().Destroy(farm->gameObject());
    Steps(1);
    EXPECT_EQ(Harvest(1), 1.0f);
    EXPECT_EQ(ShownCount(plants1), 3);  // the farm's hook replaced the bed's own hiding
}

TEST_F(SpecialScene, FarmWithoutCropBedLevelsUpAndSaysWhy) {
    Begin();
    auto* farm = AddItem<Farm>("Farm", ResourceType::farm, 0);
    End();
    ExpectLogged("no crop bed");
    Complete(farm);
    EXPECT_EQ(farm->level, 1);
}

}  // namespace
}  // namespace ash::test
