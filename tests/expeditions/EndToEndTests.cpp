// End to end through the script actions, as a player would: an expedition of eight
// fills truck 0 and truck 1, drives out, waits out its time on the wall clock, comes back,
// parks, and its load reaches the storages; a plane flight is tapped on screen, the offer
// accepted, the crate lands and the survivors empty it into the storages.
#include "tests/expeditions/ExpeditionTestSupport.h"

#include "expeditions/AirdropResource.h"

namespace ash::test {
namespace {

TEST(EndToEnd, AnExpeditionOfEightComesHomeAndItsLoadReachesTheStorages) {
    ExpeditionWorld w(7);
    w.Receive("FuelStorage", ResourceType::fuel, 100);
    w.Step(1.0);
    ASSERT_EQ(w.Act({{"action", "startExpedition"}, {"survivors", 8}}), "");
    ASSERT_TRUE(w.StepUntil([&] { return w.Truck(0)->stateIndex == 2.0f && w.Truck(1)->stateIndex == 2.0f; }, 200));
    EXPECT_EQ(w.Truck(0)->PassengersCount(), 6);
    EXPECT_EQ(w.Truck(1)->PassengersCount(), 2);
    EXPECT_FLOAT_EQ(w.Stock("FuelStorage", ResourceType::fuel), 60.0f);
    // 8 × 300 s on the wall clock: a minute of play does not end it
    w.Step(60);
    EXPECT_EQ(w.Truck(0)->stateIndex, 2.0f);
    ASSERT_EQ(w.Act({{"action", "advanceClock"}, {"seconds", 2400}}), "");
    ASSERT_TRUE(w.StepUntil([&] { return w.Manager()->status == "GO!" && w.Truck(0)->stateIndex == 0.0f &&
                                         w.Truck(1)->stateIndex == 0.0f && w.Truck(0)->PassengersCount() == 0; },
                            200));
    for (int i = 0; i < 2; ++i)
        EXPECT_LT(Vector3::Distance(w.Truck(i)->transform()->position(), w.Truck(i)->defaultPos), 1.0f) << "truck " << i;
    EXPECT_TRUE(w.Go("Canvas/MoreExpeditionResourcesPanel")->activeSelf());
    ASSERT_EQ(w.Act({{"action", "releaseExpeditionLoad"}, {"ads", true}}), "");
    // (6 + 2) × 5 building materials and × 2 parts, × 1.5 per truck, rounded up
    ASSERT_TRUE(w.StepUntil([&] { return !w.Truck(0)->GetLoad() && !w.Truck(1)->GetLoad(); }, 900));
    // the last backpacks are still on their way when the loads are gone
    w.StepUntil([&] { return w.Stock("PartsStorage", ResourceType::parts) >= 24.0f &&
                             w.Stock("BuildingMaterialStorage", ResourceType::buildingMaterial) >= 60.0f; },
                60);
    EXPECT_FLOAT_EQ(w.Stock("BuildingMaterialStorage", ResourceType::buildingMaterial), 60.0f);
    EXPECT_FLOAT_EQ(w.Stock("PartsStorage", ResourceType::parts), 24.0f);
    EXPECT_TRUE(w.Manager()->GetButtonState());
}

TEST(EndToEnd, ATappedPlaneDropsACrateThatIsEmptiedIntoTheStorages) {
    ExpeditionWorld w(3);
    w.Step(8.0);
    ASSERT_TRUE(w.Ads()->IsFlightRunning());
    ASSERT_EQ(w.Act({{"action", "tap"}, {"object", "AirPlane"}}), "");
    w.Step(0.2);
    ASSERT_TRUE(w.Go("Canvas/AirPlanePanel")->activeSelf());
    ASSERT_EQ(w.Act({{"action", "answerAirdrop"}, {"accept", true}}), "");
    std::vector<AirdropResource*> crates = w.e().scene().FindObjectsOfType<AirdropResource>();
    ASSERT_EQ(crates.size(), 1u);
    AirdropResource* crate = crates[0];
    const float bm = crate->GetRemainResourceCount(ResourceType::buildingMaterial);
    const float parts = crate->GetRemainResourceCount(ResourceType::parts);
    const float fuel = crate->GetRemainResourceCount(ResourceType::fuel);
    for (float n : {bm, parts, fuel}) {
        EXPECT_GE(n, 20.0f);
        EXPECT_LE(n, 30.0f);
    }
    ASSERT_TRUE(w.StepUntil([&] { return crate->isEnable; }, 10));
    EXPECT_NE(w.Ads()->airdropPanel.get(), nullptr);
    Ref<AirdropResource> alive(crate);
    ASSERT_TRUE(w.StepUntil([&] { return !alive; }, 1200));
    w.StepUntil([&] { return w.Stock("BuildingMaterialStorage", ResourceType::buildingMaterial) >= bm &&
                             w.Stock("PartsStorage", ResourceType::parts) >= parts &&
                             w.Stock("FuelStorage", ResourceType::fuel) >= fuel; },
                60);
    EXPECT_FLOAT_EQ(w.Stock("BuildingMaterialStorage", ResourceType::buildingMaterial), bm);
    EXPECT_FLOAT_EQ(w.Stock("PartsStorage", ResourceType::parts), parts);
    EXPECT_FLOAT_EQ(w.Stock("FuelStorage", ResourceType::fuel), fuel);
    EXPECT_EQ(w.Ads()->airdropPanel.get(), nullptr);
}

}  // namespace
}  // namespace ash::test
