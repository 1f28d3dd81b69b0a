// The bedroom brings a new survivor with each level.
#include "craft/Bedroom.h"
#include "tests/craft_special/SpecialTestSupport.h"
#include "tests/support/LogClaims.h"

namespace ash::test {
namespace {

// Completes a bedroom's levels and checks that each one creates a survivor, places it near the
// spawn object and enters it in the context's list. A second test removes the spawn object: the
// level still rises, no survivor comes, and the log names what was not found. The survivor
// template and the spawn object must exist before the level completes.
TEST_F(SpecialScene, BedroomLevelBringsOneSurvivorInFrontOfTheSpawnPoint) {
    Begin();
    AddSurvivorTemplate();
    Object("PersSpawnPoint")->transform()->SetPosition({3, 0, 5});
    auto* bedroom = AddItem<Bedroom>("Bedroom", ResourceType::bedroom, 0, {Need(ResourceType::buildingMaterial, 4)});
    End();
    bedroom->ReceiveResource(ResourceType::buildingMaterial, 4, true);

    Complete(bedroom);

    EXPECT_EQ(bedroom->level, 1);
    EXPECT_TRUE(bedroom->collectedList.empty());  // the delivered resources were used up
    const std::vector<FakeSurvivor*> spawned = SpawnedSurvivors();
    ASSERT_EQ(spawned.size(), 1u);
    const Vector3 at = spawned[0]->transform()->position();
    EXPECT_FLOAT_EQ(at.x, 3.0f);
    // One unit ahead of the spawn point along z: 5 + 1 = 6, with x unchanged.
    EXPECT_FLOAT_EQ(at.z, 6.0f);
    ASSERT_EQ(mainCtx->resourceCollectorsList.size(), 1u);
    EXPECT_EQ(mainCtx->resourceCollectorsList[0].get(), spawned[0]);
    EXPECT_FALSE(spawned[0]->isEnable);  // a newcomer waits to be enabled

    // Nothing was delivered for this level, yet it completes and brings a second survivor:
    // Complete does not depend on the stock.
    Complete(bedroom);
    EXPECT_EQ(SpawnedSurvivors().size(), 2u);
}

TEST_F(SpecialScene, BedroomWithoutSpawnPointStillLevelsUpAndSaysWhy) {
    Begin();
    AddSurvivorTemplate();
    // No spawn object is created in this scene, and the item has no price.
    auto* bedroom = AddItem<Bedroom>("Bedroom", ResourceType::bedroom, 0);
    End();
    Complete(bedroom);
    EXPECT_EQ(bedroom->level, 1);
    EXPECT_TRUE(SpawnedSurvivors().empty());
    ExpectLogged("PersSpawnPoint");
}

}  // namespace
}  // namespace ash::test
