// Houses that unlock the containers inside them, pallets whose props follow their stock,
// the sectors' outline switches and the oil pump.
#include <gmock/gmock.h>

#include "ContainerTestSupport.h"
#include "producers/HeapLootContainer.h"
#include "producers/HouseLootContainer.h"
#include "producers/OilPump.h"
#include "producers/PalleteResourceProducer.h"
#include "producers/PropFolder.h"
#include "producers/SectorLootContainersHelper.h"
#include "producers/SmallLootContainer.h"
#include "tests/support/LogClaims.h"

namespace ash::test {
namespace {

using ::testing::ElementsAre;

// Runs containers in a small game world and checks their flags, shown props and outlines after
// opening, taking or restoring. A test sets up its objects, ends the set-up with w.Finish(), then
// drives them through orders, arrivals, portions or restore setters, with engine steps in between
// where time matters. The house opens containers nested below it, the pallet ties props to stock,
// the sector derives its outline switches from which gates are open, and the pump waits for its
// container. Fields and references that an object needs at start-up are therefore filled before
// w.Finish().
class HouseTest : public ::testing::Test {
protected:
    ContainerWorld w;
    HouseLootContainer* house = nullptr;
    SmallLootContainer* inner = nullptr;
    SmallLootContainer* tapped = nullptr;
    PalleteResourceProducer* pallet = nullptr;
    GameObject *roof = nullptr, *door = nullptr;
    NavSpy* nav = nullptr;
    Walker* a = nullptr;
    void SetUp() override {
        GameObject* go = w.Object("House", {10, 0, 0});
        go->AddComponent<Outlinable>();
        house = go->AddComponent<HouseLootContainer>();
        house->SOData = std::make_shared<RequiredResourcesSO>();
        house->SOData->name = "HouseSO";
        Tag(house->SOData->additionalParamsList, "HackCollectorsCount", "1");
        Tag(*house->SOData, "OpenTime", "0.5");
        roof = w.Object("Roof", {10, 3, 0}, go);
        door = w.Object("Door", {10, 0, -2}, go);
        house->roof = Ref<GameObject>(roof);
        house->door = Ref<GameObject>(door);
        GameObject* rooms = w.Object("Rooms", {10, 0, 0}, go);
        inner = w.Container<SmallLootContainer>("Cupboard", ContainerWorld::ContainerSO("CupboardSO", Output(ResourceType::food, 1, 3, 0.5f)),
                                                {9, 0, 0}, rooms);
        // This flag is the one difference in behaviour between the two small containers: without
        // it the cupboard opens together with the house, while the safe keeps the default and must
        // stay closed.
        inner->isNeedTap = false;
        tapped = w.Container<SmallLootContainer>("Safe", ContainerWorld::ContainerSO("SafeSO", Output(ResourceType::parts, 1, 3, 0.5f)),
                                                 {11, 0, 0}, rooms);
        // Passes false for enabled, so a pallet found enabled after the opening must have been
        // switched on by the house.
        pallet = w.Producer<PalleteResourceProducer>("Pallet", ProducerSO("PalletSO", {Output(ResourceType::buildingMaterial, 1, 4)}),
                                                     false, {10, 0, 1}, rooms);
        nav = go->AddComponent<NavSpy>();
        a = w.AddWalker("A");
        w.Finish();
    }
};

TEST_F(HouseTest, OpeningOpensTheInnerContainersThatNeedNoTap) {
    EXPECT_EQ(house->GetOpenPoint(), door->transform()) << "the door without an open point";
    house->CreateOpenContainerTask();
    EXPECT_EQ(a->managerParams->collectResourceTask->target.get(), door->transform());
    a->Arrive();
    // OpenTime is 0.5 s and one survivor works, so 0.5 / 0.02 gives 25 steps. The limit of 200
    // keeps a house that never opens from hanging the test.
    EXPECT_EQ(w.StepsUntil([&] { return house->IsHacked(); }, 200), 25);

    EXPECT_FALSE(house->IsContainerEnable());
    EXPECT_FALSE(house->IsInHackProcess());
    EXPECT_FALSE(roof->activeSelf());
    EXPECT_FALSE(door->activeSelf());
    // Cupboard, safe and pallet. They sit under Rooms, not directly under the house, and the
    // fixture never fills this list, so the house has to collect them from deeper levels itself.
    EXPECT_EQ(house->lootContainersList.size(), 3u);

    EXPECT_TRUE(inner->IsHacked());
    EXPECT_TRUE(inner->IsContainerEnable());
    EXPECT_THAT(w.OfferedBy(inner), ElementsAre(ResourceType::food));
    EXPECT_TRUE(pallet->IsHacked()) << "pallets need no tap";
    EXPECT_TRUE(pallet->isEnable);
    EXPECT_FALSE(tapped->IsHacked()) << "a container that needs a tap stays closed";
    EXPECT_FALSE(tapped->IsContainerEnable());

    // Exactly one refresh, made with true; a heap's opening passes false.
    EXPECT_THAT(nav->calls, ElementsAre(true));
    EXPECT_FALSE(a->isBusy);
    EXPECT_EQ(a->idleCalls, 1) << "the starting survivor is reported done";
}

TEST_F(HouseTest, RestoredStateAndVisibility) {
    house->SetEnableState(false, nullptr);
    EXPECT_FALSE(house->IsContainerEnable());
    // Sets the opened state directly, without survivors or a timer. The roof follows, but the
    // inner containers do not, because they have states of their own to restore.
    house->SetHackedState(true);
    EXPECT_FALSE(roof->activeSelf());
    EXPECT_FALSE(inner->IsHacked()) << "a restored house does not reopen what is inside";
    house->SetVisible(true);
    EXPECT_TRUE(house->IsVisible());
    // Hiding is one-way. The house was still visible at the first SetVisible(true), so that call
    // proved nothing about showing; after this line the same call must leave it hidden.
    house->SetVisible(false);
    house->SetVisible(true);
    EXPECT_FALSE(house->IsVisible());
    EXPECT_TRUE(house->IsNeedTap());
    EXPECT_TRUE(house->GetLootItems().empty());
    ExpectLogged("HouseLootContainer.GetLootItems is not supported");
}

// A pallet with 20 units and 10 props, so half of the stock can go before a prop has to disappear.
class PalletTest : public ::testing::Test {
protected:
    ContainerWorld w;
    PalleteResourceProducer* pallet = nullptr;
    GameObject* stack = nullptr;
    // Builds the pallet and finishes the world. A positive givenBefore is written before
    // w.Finish(), so the pallet starts up with that amount already gone, as after a restore; with
    // 0 the map gets no entry here.
    void Make(float givenBefore = 0.0f) {
        pallet = w.Producer<PalleteResourceProducer>("Pallet", ProducerSO("PalletSO", {Output(ResourceType::buildingMaterial, 1, 20, 0.1f)}));
        pallet->gameObject()->AddComponent<Outlinable>();
        stack = w.Props("Stack", pallet->gameObject(), 10);
        pallet->resourceItemsFolder = Ref<GameObject>(stack);
        if (givenBefore > 0.0f) pallet->resourceGiven[ResourceType::buildingMaterial] = givenBefore;
        w.Finish();
    }
    // Orders a portion and lets it complete: 0.12 s outlasts the 0.1 s produce time, so the props
    // can be counted right after the call.
    void Take(float n) {
        pallet->GetResource(ResourceType::buildingMaterial, n, nullptr, nullptr);
        w.Run(0.12);
    }
};

TEST_F(PalletTest, PropsFollowTheStockOnceFewerUnitsThanPropsRemain) {
    Make();
    std::vector<int> shown;
    for (int i = 0; i < 20; ++i) {
        Take(1);
        shown.push_back(props::ShownCount(stack));
    }
    // The count is the smaller of units left and 10 props. After the 10th portion 10 units remain
    // and 10 props show; after the 11th it is 9 and 9, down to 0 after the 20th.
    EXPECT_THAT(shown, ElementsAre(10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0));
    EXPECT_FALSE(pallet->isEnable);
    EXPECT_TRUE(pallet->gameObject()->activeSelf()) << "the pallet stays, emptied";
    EXPECT_TRUE(pallet->IsVisible());
}

TEST_F(PalletTest, ARestoredPalletShowsWhatIsLeft) {
    Make(15);
    // 20 units less the 15 already given leaves 5, below the 10 props, so the count is right from
    // the start without a portion being taken.
    EXPECT_EQ(props::ShownCount(stack), 5);
    EXPECT_FALSE(stack->transform()->GetChild(0)->gameObject()->activeSelf()) << "the first props go first";
}

TEST_F(PalletTest, IsNeverOpenedByATap) {
    Make();
    pallet->CreateOpenContainerTask();
    pallet->OnPlayerTapObject();
    EXPECT_TRUE(w.scheduler->uncomplectedTasksList.empty());
    EXPECT_FALSE(pallet->IsNeedTap());
    // Code that asks a container for its timer has to cope with null, since a pallet has no timed
    // opening.
    EXPECT_EQ(pallet->GetUnlockTimer(), nullptr);
    EXPECT_EQ(pallet->GetOpenPoint(), pallet->transform());
    EXPECT_EQ(pallet->GetOpenTypeAnim(), CollectAnimationType::none);
    EXPECT_TRUE(pallet->GetLootItems().empty());
    // Nothing has been taken, so the pallet is still full; being switched off is enough to stop it
    // from producing.
    pallet->SetEnableState(false, nullptr);
    EXPECT_FALSE(pallet->CanProduce(ResourceType::buildingMaterial));
}

// Two gates and a box. FirstGate stands outside the sector and must be opened earlier, Gate is the
// sector's own path block, and Box is ordinary content behind it.
class SectorTest : public ::testing::Test {
protected:
    ContainerWorld w;
    HeapLootContainer *firstGate = nullptr, *gate = nullptr, *box = nullptr;
    SectorLootContainersHelper* sector = nullptr;
    void SetUp() override {
        auto so = ContainerWorld::ContainerSO("GateSO", Output(ResourceType::buildingMaterial, 1, 1, 0));
        firstGate = w.Container<HeapLootContainer>("FirstGate", so, {0, 0, 10});
        GameObject* area = w.Object("SectorB", {0, 0, 20});
        sector = area->AddComponent<SectorLootContainersHelper>();
        gate = w.Container<HeapLootContainer>("Gate", so, {0, 0, 20}, area);
        box = w.Container<HeapLootContainer>("Box", so, {0, 0, 25}, area);
        sector->openSectorPathBlock = Ref<Outlinable>(gate->GetComponent<Outlinable>());
        sector->anotherPathBlockList.emplace_back(firstGate->GetComponent<Outlinable>());
        w.Finish();
    }
    // Recomputes the switches before reading them, so the result reflects the gates' present
    // state. The first value is the gate's outline, the second the box's.
    std::pair<bool, bool> Drawing() {
        sector->DrawSectorOutlines();
        return {gate->GetComponent<Outlinable>()->IsDrawingOn(), box->GetComponent<Outlinable>()->IsDrawingOn()};
    }
};

TEST_F(SectorTest, OutlinesFollowThePathBlocksThatOpenTheSector) {
    EXPECT_EQ(Drawing(), std::make_pair(false, false)) << "an earlier path block is closed";
    // Gate and box. FirstGate is not a child of the sector's object, so it is known to the sector
    // just through anotherPathBlockList.
    EXPECT_EQ(sector->lootContainersList.size(), 2u);
    firstGate->SetHackedState(true);
    EXPECT_EQ(Drawing(), std::make_pair(true, false)) << "the sector's own gate may be opened now";
    gate->SetHackedState(true);
    EXPECT_EQ(Drawing(), std::make_pair(true, true)) << "the sector is open";
    // Closes the gate again before hiding it, so that being hidden is the sole reason left for the
    // sector to count as open.
    gate->SetHackedState(false);
    gate->gameObject()->SetActive(false);
    EXPECT_EQ(Drawing(), std::make_pair(true, true)) << "a gate no longer shown leaves the sector open";
    EXPECT_TRUE(firstGate->GetComponent<Outlinable>()->IsDrawingOn()) << "outside the sector: untouched";
}

TEST(OilPumpTest, RocksAndTurnsOnlyOnceItsContainerIsOpened) {
    ContainerWorld w;
    auto* well = w.Container<HeapLootContainer>("Well", ContainerWorld::ContainerSO("WellSO", Output(ResourceType::fuel, 1, 1, 0)));
    GameObject* rig = w.Object("Pump", {}, well->gameObject());
    auto* pump = rig->AddComponent<OilPump>();
    pump->openContainer = Ref<GameObject>(well->gameObject());
    pump->pumpTr = Ref<Transform>(w.Object("Beam", {}, rig)->transform());
    pump->pumpWheelTr = Ref<Transform>(w.Object("Wheel", {}, rig)->transform());
    pump->moveDuration = 1.0f;
    pump->wheelSpeed = 90.0f;
    w.Finish();
    // Lets half a second pass with the well closed. Duration and wheel speed are already set, so
    // an unguarded wheel would have turned by 45 degrees.
    w.Run(0.5);
    EXPECT_FALSE(pump->isWorking);
    EXPECT_NEAR(Quaternion::Angle(pump->pumpWheelTr->localRotation(), Quaternion::identity()), 0.0f, 1e-3f);

    well->SetHackedState(true);
    // The pump notices the opened container during its own frame, so one frame has to run before
    // isWorking is read.
    w.Frames(1);
    EXPECT_TRUE(pump->isWorking);
    // Euler angles are read from 0 to 360, so a beam at -25 comes back as 335; 335 - 360 restores
    // the sign.
    auto beamX = [&] {
        const float x = pump->pumpTr->localEulerAngles().x;
        return x > 180.0f ? x - 360.0f : x;
    };
    // One run equals moveDuration, so each reading falls at an end of the swing: -25, 25, then -25
    // again. The half-degree tolerance covers the extra frame run above.
    w.Run(1.0);
    EXPECT_NEAR(beamX(), -25.0f, 0.5f);
    w.Run(1.0);
    EXPECT_NEAR(beamX(), 25.0f, 0.5f);
    w.Run(1.0);
    EXPECT_NEAR(beamX(), -25.0f, 0.5f) << "and back, for ever";
    // 90 degrees a second about the wheel's own x axis, for about 3 s
    const Vector3 up = pump->pumpWheelTr->localRotation() * Vector3::up();
    // Turning up about x gives y = cos and z = sin of the angle, so atan2 recovers it, wrapped to
    // -180..180. About 270 degrees reads as about -90, which is why the size is compared without
    // its sign. A frame adds 1.8 degrees, so the tolerance of 4 covers about two.
    const float turned = std::atan2(up.z, up.y) * Mathf::Rad2Deg;
    EXPECT_NEAR(std::fabs(turned), 90.0f, 4.0f);  // 270 degrees leaves the up axis a quarter turn away
}

}  // namespace
}  // namespace ash::test
