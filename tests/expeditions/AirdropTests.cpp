// Airdrops: the plane's flights while the crowbar exists, the crate size from the
// storages, the offer declined, crates landing and the totals panel over them, one unit
// per take, golden orders merging by type, the golden button's availability and the
// golden delivery from a save record.
#include "tests/expeditions/ExpeditionTestSupport.h"

#include "core/SharedObjects.h"
#include "expeditions/AirdropResource.h"
#include "expeditions/GoldenAirdropBtn.h"
#include "expeditions/GoldenAirdropDelivery.h"
#include "expeditions/GoldenAirdropResource.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "ui/AirdropPanelUI.h"

namespace ash::test {
namespace {

/// The level with its survivors idle, so that nobody takes from the crates.
void IdleCrew(nlohmann::json& d) {
    // The survivors are addressed by path, Survivor0 to Survivor7. One that stayed enabled could
    // take units from a crate and upset the exact counts the tests below expect.
    for (int i = 0; i < 8; ++i) SetField(d, "Crew/Survivor" + std::to_string(i), "HumanCollector", "isEnable", false);
}

// The true argument includes inactive objects. A crate on offer is hidden until the offer is
// answered, and the flight test still has to count it.
std::vector<AirdropResource*> Crates(ExpeditionWorld& w) { return w.e().scene().FindObjectsOfType<AirdropResource>(true); }
std::vector<GoldenAirdropResource*> GoldenCrates(ExpeditionWorld& w) {
    return w.e().scene().FindObjectsOfType<GoldenAirdropResource>(true);
}

// Each crowbar level gets a fresh world. The first launch falls at 6 s, so the check at 5.9 s
// finds no flight at either level, and the one at 6.1 s finds a flight only at level 1.
TEST(Flights, ThePlaneFliesOnlyWhileTheCrowbarExists) {
    for (int crowbar : {0, 1}) {
        ExpeditionWorld w(1, [&](nlohmann::json& d) { SetField(d, "Craft/Crowbar", "SimpleCraftItemStorageItem", "level", crowbar); });
        w.Step(5.9);
        EXPECT_FALSE(w.Ads()->IsFlightRunning());
        w.Step(0.2);
        EXPECT_EQ(w.Ads()->IsFlightRunning(), crowbar == 1) << "crowbar level " << crowbar;
        // The plane's collider is on only during a flight, so it must match the flight state here
        // and go off again once the flight ends.
        EXPECT_EQ(w.Go("AirPlane")->GetComponent<BoxCollider>()->enabled, crowbar == 1);
    }
}

TEST(Flights, ATapEndsTheFlightAndTheNextOneStartsAfterTheInterval) {
    ExpeditionWorld w(1, IdleCrew);
    // Ten seconds is about 4 s into the flight that starts at 6 s, enough for the plane to be more
    // than one unit from its start.
    w.Step(10);
    ASSERT_TRUE(w.Ads()->IsFlightRunning());
    const Vector3 start = w.Ads()->airPlaneDefaultPos;
    EXPECT_GT(Vector3::Distance(w.Go("AirPlane")->transform()->position(), start), 1.0f);
    // The tap is called directly and not from within a step, so this world's engine is made the
    // current one first.
    w.e().MakeCurrent();
    w.Ads()->OnClickAirdropBtn();
    EXPECT_FALSE(w.Ads()->IsFlightRunning());
    EXPECT_EQ(w.Go("AirPlane")->transform()->position(), start);
    EXPECT_FALSE(w.Go("AirPlane")->GetComponent<BoxCollider>()->enabled);
    EXPECT_TRUE(w.Go("Canvas/AirPlanePanel")->activeSelf());
    // the offered crate waits hidden and held
    ASSERT_EQ(Crates(w).size(), 1u);
    EXPECT_FALSE(Crates(w)[0]->gameObject()->activeSelf());
    EXPECT_TRUE(Crates(w)[0]->GetComponent<Rigidbody>()->isKinematic);
    // launches at 6 s and, 20 s + 6 s later, at 32 s
    w.Step(21.8);
    // The clock stands at 10 + 21.8 = 31.8 s here, just short of the second launch; the next 0.4 s
    // take it to 32.2 s.
    EXPECT_FALSE(w.Ads()->IsFlightRunning());
    w.Step(0.4);
    EXPECT_TRUE(w.Ads()->IsFlightRunning());
}

TEST(CrateSize, AShareOfTheStorageCapacityWithinTheBounds) {
    ExpeditionWorld w;
    w.Step(0.1);
    w.e().MakeCurrent();
    // The starting values lie outside the expected range, so the first draw replaces both and the
    // bounds come from real draws only.
    float lo = 1e9f, hi = 0.0f;
    for (int i = 0; i < 200; ++i) {
        const float n = w.Ads()->CalculateAirdropResource(ResourceType::buildingMaterial);
        EXPECT_EQ(n, std::ceil(n));
        lo = std::min(lo, n);
        hi = std::max(hi, n);
    }
    EXPECT_GE(lo, 20.0f);
    EXPECT_LE(hi, 30.0f);
    EXPECT_LT(lo, hi);  // drawn, not fixed
    // A storage at level 0 yields no crate content at all; the lower bound does not lift it above
    // zero.
    w.Storage("PartsStorage")->level = 0;
    EXPECT_EQ(w.Ads()->CalculateAirdropResource(ResourceType::parts), 0.0f);
}

TEST(Offer, DecliningLeavesNoCrate) {
    ExpeditionWorld w(1, IdleCrew);
    w.Step(7);
    w.e().MakeCurrent();
    w.Ads()->OnClickAirdropBtn();
    ASSERT_EQ(w.Act({{"action", "answerAirdrop"}, {"accept", false}}), "");
    EXPECT_FALSE(w.Go("Canvas/AirPlanePanel")->activeSelf());
    // The panel closes within the answer itself, while the crate is looked for only after a step.
    w.Step(0.1);
    EXPECT_TRUE(Crates(w).empty());
    EXPECT_TRUE(w.Ads()->airdropsList.empty());
    // The first answer used up the offer, so accepting afterwards has to be refused.
    EXPECT_NE(w.Act({{"action", "answerAirdrop"}, {"accept", true}}), "");
}

TEST(Crates, TheTotalsPanelFollowsTheCratesAndATakeGivesOneUnit) {
    ExpeditionWorld w(1, IdleCrew);
    w.Step(0.1);
    w.e().MakeCurrent();
    SharedObjects* so = w.Get<SharedObjects>("Managers");
    AirdropResource* a = w.Ads()->CreateAirDrop(so->simpleAirDropPrefab.get(), false)->GetComponent<AirdropResource>();
    AirdropResource* b = w.Ads()->CreateAirDrop(so->simpleAirDropPrefab.get(), false)->GetComponent<AirdropResource>();
    // The contents are replaced with known amounts before landing, so the totals are exact: 12 + 8
    // = 20.
    for (auto [crate, n] : {std::pair{a, 12.0f}, {b, 8.0f}}) {
        crate->resourcesList.clear();
        crate->SetResourceCount(ResourceType::buildingMaterial, n);
    }
    ASSERT_TRUE(w.StepUntil([&] { return a->isEnable && b->isEnable; }, 10));
    w.Step(0.1);
    AirdropPanelUI* panel = w.Ads()->airdropPanel.get();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->transform()->parent(), w.Go("Canvas/GamePanels")->transform());
    EXPECT_EQ(panel->resourceProducer.get(), b);  // over the most recent crate
    EXPECT_FLOAT_EQ(panel->buildingMaterialsMaxCount, 20.0f);
    EXPECT_FLOAT_EQ(panel->remainCounts[AirdropPanelUI::kBuildingMaterials], 20.0f);

    std::vector<float> given;
    // Each take asks for 5 units and gets 1, so five takes bring this crate from 12 down to 7.
    for (int i = 0; i < 5; ++i)
        a->GetResource(ResourceType::buildingMaterial, 5.0f, [&](float g, float) { given.push_back(g); }, nullptr);
    EXPECT_EQ(given, std::vector<float>(5, 1.0f));
    w.Step(0.05);
    // The full mark stays at 20 while units are taken; only the remainder drops, to 7 + 8 = 15.
    EXPECT_FLOAT_EQ(panel->buildingMaterialsMaxCount, 20.0f);
    EXPECT_FLOAT_EQ(panel->remainCounts[AirdropPanelUI::kBuildingMaterials], 15.0f);

    // the second crate runs dry: the panel is made again over the first, full at 7
    for (int i = 0; i < 8; ++i) b->GetResource(ResourceType::buildingMaterial, 1.0f, nullptr, nullptr);
    // The panel is fetched again without a step in between, so the rebuild must happen within the
    // take that empties the crate. The old pointer is only compared from here on, not followed.
    AirdropPanelUI* rebuilt = w.Ads()->airdropPanel.get();
    ASSERT_NE(rebuilt, nullptr);
    EXPECT_NE(rebuilt, panel);
    EXPECT_EQ(rebuilt->resourceProducer.get(), a);
    EXPECT_FLOAT_EQ(rebuilt->buildingMaterialsMaxCount, 7.0f);
    EXPECT_FLOAT_EQ(rebuilt->remainCounts[AirdropPanelUI::kBuildingMaterials], 7.0f);
    w.Step(0.2);
    EXPECT_EQ(Crates(w).size(), 1u);
    // the last one gone, the panel goes with it
    for (int i = 0; i < 7; ++i) a->GetResource(ResourceType::buildingMaterial, 1.0f, nullptr, nullptr);
    w.Step(0.2);
    EXPECT_TRUE(Crates(w).empty());
    EXPECT_EQ(w.Ads()->airdropPanel.get(), nullptr);
    // This checks that no panel object is left under its parent, neither the first nor the rebuilt
    // one, beyond the cleared reference.
    EXPECT_EQ(w.Go("Canvas/GamePanels")->transform()->childCount(), 0);
}

TEST(Golden, TwoOrdersOfOneTypeMergeIntoOneCrate) {
    ExpeditionWorld w(1, IdleCrew);
    w.Step(0.5);
    ASSERT_EQ(w.Act({{"action", "orderGoldenAirdrop"}, {"type", "food"}}), "");
    EXPECT_FALSE(w.Go("Canvas/Choose Airdrop Panel")->activeSelf());
    w.Step(0.2);
    // Ordering closed the choice panel, so it is opened again before the second order.
    w.Go("Canvas/Choose Airdrop Panel")->SetActive(true);
    ASSERT_EQ(w.Act({{"action", "orderGoldenAirdrop"}, {"type", "food"}}), "");
    w.Step(0.1);
    std::vector<GoldenAirdropResource*> crates = GoldenCrates(w);
    ASSERT_EQ(crates.size(), 2u);
    // The second order still makes its own crate, but its 30 units go to the first: 30 + 30 = 60
    // against 0. This has to be read before landing, when the empty crate disappears.
    EXPECT_FLOAT_EQ(crates[0]->count, 60.0f);
    EXPECT_FLOAT_EQ(crates[1]->count, 0.0f);
    // the empty one vanishes on landing; the full one stays, enabled
    ASSERT_TRUE(w.StepUntil([&] { return GoldenCrates(w).size() == 1 && crates[0]->isEnable; }, 10));
    // The second pointer in the list is stale by now, so only the first may be used from here.
    EXPECT_EQ(GoldenCrates(w)[0], crates[0]);
    EXPECT_EQ(w.Ads()->airdropsList.size(), 1u);
    std::vector<float> given;
    crates[0]->GetResource(ResourceType::food, 5.0f, [&](float g, float left) { given = {g, left}; }, nullptr);
    // The second number is what is left after the take, 60 - 1 = 59, whereas the storage dispenser
    // reports its stock before the take.
    EXPECT_EQ(given, (std::vector<float>{1.0f, 59.0f}));
    const auto records = w.Ads()->CollectAirdropDatas();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0]->resourceType, ResourceType::food);
    EXPECT_FLOAT_EQ(records[0]->count, 59.0f);
}

TEST(Golden, TheButtonWaitsForItsStorage) {
    for (int level : {0, 1}) {
        ExpeditionWorld w(1, [&](nlohmann::json& d) { SetField(d, "Craft/FoodStorage", "StuffStorage", "level", level); });
        w.Step(0.2);
        auto* btn = w.Get<GoldenAirdropBtn>("Canvas/Choose Airdrop Panel/GoldenFoodBtn");
        EXPECT_EQ(btn->btn->interactable, level == 1);
        EXPECT_FLOAT_EQ(btn->collectablesItemCount.count, 30.0f);
        // The order is sent even while the button is off, so the action itself must refuse it when
        // the storage is at level 0.
        EXPECT_EQ(w.Act({{"action", "orderGoldenAirdrop"}, {"type", "food"}}).empty(), level == 1);
    }
}

TEST(Golden, ASavedCrateComesBackWhereItLayWithoutItsSound) {
    ExpeditionWorld w(1, IdleCrew);
    w.Step(0.2);
    auto record = std::make_shared<AirdropData>();
    record->posX = 6;
    record->posY = 0.5f;
    record->posZ = -3;
    record->rotY = 90;
    record->count = 25;
    record->resourceType = ResourceType::food;
    w.e().MakeCurrent();
    GoldenAirdropDelivery::Start(*w.Ads(), ResourceType::food, record->count, record);
    w.Step(0.1);
    ASSERT_EQ(GoldenCrates(w).size(), 1u);
    GoldenAirdropResource* crate = GoldenCrates(w)[0];
    // The sound flag is read before the crate lands, while it could still matter.
    EXPECT_FALSE(crate->isPlaySound);
    ASSERT_TRUE(w.StepUntil([&] { return crate->isEnable; }, 5));
    // The position is read once the crate is enabled, so it shows where the crate ended up and not
    // just where it was created.
    EXPECT_NEAR(crate->transform()->position().x, 6.0f, 0.05f);
    EXPECT_NEAR(crate->transform()->position().z, -3.0f, 0.05f);
    EXPECT_FLOAT_EQ(crate->count, 25.0f);
}

}  // namespace
}  // namespace ash::test
