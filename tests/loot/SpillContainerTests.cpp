// Heaps, boxes and trees: opening by survivors at the open point, loot spawned with
// pushes from the spawn point, emptying, and the restored states.
#include <gmock/gmock.h>

#include <cmath>

#include "ContainerTestSupport.h"
#include "content/Dump.h"
#include "producers/HeapLootContainer.h"
#include "producers/HouseLootContainer.h"
#include "producers/SmallLootContainer.h"
#include "producers/TreeLootContainer.h"
#include "tests/support/LogClaims.h"

namespace ash::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::Pair;

using Portion = std::pair<float, float>;

// Drives heaps, boxes and trees from a survivor's order to the loot on the ground. An order sends
// walkers to the open point, their arrival starts the timer, and stepping the engine completes the
// opening. Heaps and trees then spill their whole stock at once, while a box becomes a producer
// whose portions drop as loot. Other tests set the opened and enabled flags themselves to reach
// the taking step without a survivor.
class HeapTest : public ::testing::Test {
protected:
    ContainerWorld w;
    HeapLootContainer* heap = nullptr;
    GameObject* spawn = nullptr;
    // Sets up one heap and its walkers, then finishes the world, so a component the heap needs at
    // start-up cannot be added after this call. The opening time is fixed at 1 s; collectors is
    // text because it goes into the designer data.
    void Make(ProduceResource out, const char* collectors = "1", int walkers = 1) {
        heap = w.Container<HeapLootContainer>("Heap", ContainerWorld::ContainerSO("HeapSO", out, "1", collectors));
        spawn = w.Object("Spawn", {5, 1, 5}, heap->gameObject());
        heap->lootSpawnPoint = Ref<Transform>(spawn->transform());
        heap->spawnForceRangeZ = {100, 130};
        heap->spawnForceRangeXY = {-50, 50};
        for (int i = 0; i < walkers; ++i) w.AddWalker("Walker" + std::to_string(i));
        w.Finish();
    }
    // Sends the survivors and lets them arrive at once, without walking. The timer is then ready,
    // but the heap opens only as the caller steps the engine.
    void Order() {
        heap->CreateOpenContainerTask();
        for (Walker* a : w.walkers) a->Arrive();
    }
};

TEST_F(HeapTest, OpeningAHeapOfFiveSpillsFiveLootAndHidesItTwoFramesLater) {
    Make(Output(ResourceType::buildingMaterial, 5, 5, 0.0f));
    Walker* a = w.walkers[0];
    heap->CreateOpenContainerTask();
    EXPECT_TRUE(heap->IsInHackProcess());
    // An assertion, because the next line reads through the task that this order hands to the
    // walker.
    ASSERT_EQ(a->moveOrders, 1);
    EXPECT_EQ(a->managerParams->collectResourceTask->target.get(), heap->transform()) << "open point defaults to the heap";
    a->Arrive();
    EXPECT_TRUE(heap->unlockTimer.isTimerActive);
    EXPECT_TRUE(a->isBusy) << "working on the heap";

    EXPECT_EQ(w.StepsUntil([&] { return heap->isHacked; }, 200), 50) << "OpenTime 1 s of 0.02 s steps";
    EXPECT_FALSE(heap->IsInHackProcess());
    const std::vector<LootDestroyResource*> loot = w.Loot();
    ASSERT_EQ(loot.size(), 5u);
    for (LootDestroyResource* l : loot) {
        EXPECT_FALSE(l->reservedCollector) << "a spill is unclaimed";
        // Measured in the very step of the opening, before the pushes can carry the loot away from
        // the spawn point.
        EXPECT_LT(Vector3::Distance(l->transform()->position(), {5, 1, 5}), 0.5f);
    }
    EXPECT_FLOAT_EQ(heap->GetRemainResourceCount(ResourceType::buildingMaterial), 0.0f);
    EXPECT_FALSE(heap->isEnable);
    // The stock is gone and the heap is switched off, yet its object stays active for now. The
    // ending is spread over frames: spill, then release of the survivor, then hiding.
    EXPECT_TRUE(heap->gameObject()->activeSelf());

    w.Frames(1);
    EXPECT_TRUE(heap->gameObject()->activeSelf());
    EXPECT_FALSE(a->isBusy) << "released one frame after the opening";
    EXPECT_EQ(a->idleCalls, 1) << "and given its next job";
    w.Frames(1);
    EXPECT_FALSE(heap->gameObject()->activeSelf()) << "hidden two frames later";
    EXPECT_TRUE(w.scheduler->uncomplectedTasksList.empty());
}

TEST_F(HeapTest, SpilledLootIsPushedOutOfTheSpawnPoint) {
    Make(Output(ResourceType::parts, 5, 5, 0.0f));
    // Turned before the order, so the new direction is in place when the loot spawns. The right
    // axis now lies along world z, which is why the sideways push is checked there.
    spawn->transform()->SetEulerAngles({0, 90, 0});  // forward is world +x
    Order();
    w.StepsUntil([&] { return heap->isHacked; }, 200);
    w.Run(0.1);
    for (LootDestroyResource* l : w.Loot()) {
        const Vector3 v = l->GetComponent<Rigidbody>()->velocity();
        // 100–130 N along x for one 0.02 s step on 1 kg: 2 to 2.6 m/s
        EXPECT_GT(v.x, 1.9f);
        EXPECT_LT(v.x, 2.7f);
        EXPECT_LT(std::fabs(v.z), 1.1f) << "the right-axis push is at most 50 N";
    }
}

TEST(HeapDeterminismTest, TheSameSeedSpillsTheSameWay) {
    // Each run owns a whole world, so nothing but the seed differs between runs.
    auto run = [](uint64_t seed) {
        ContainerWorld w(seed);
        auto* heap = w.Container<HeapLootContainer>("Heap", ContainerWorld::ContainerSO("HeapSO", Output(ResourceType::food, 4, 4, 0)));
        heap->spawnForceRangeZ = {100, 130};
        heap->spawnForceRangeXY = {-50, 50};
        // Opened by hand: the portion can then be taken directly, and no walker or timer takes
        // part in the random sequence.
        heap->isEnable = true;
        heap->isHacked = true;
        w.Finish();
        heap->GetResource(ResourceType::food, 4, nullptr, nullptr);
        w.Run(0.5);
        std::vector<float> out;
        for (LootDestroyResource* l : w.Loot()) {
            const Vector3 p = l->transform()->position();
            const Vector3 e = l->transform()->eulerAngles();
            out.insert(out.end(), {p.x, p.y, p.z, e.x, e.y, e.z});
        }
        return out;
    };
    const std::vector<float> a = run(11), b = run(11), c = run(12);
    // Four loot objects with three position and three angle values each. Without this check two
    // empty results would count as equal.
    ASSERT_EQ(a.size(), 24u);
    // Compared exactly, with no tolerance, since a repeated run must give identical floats. The
    // third seed shows that the spread is really random and not constant.
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
}

TEST_F(HeapTest, TwoSurvivorsHalveTheOpening) {
    Make(Output(ResourceType::buildingMaterial, 5, 5, 0.0f), "2", 2);
    Order();
    EXPECT_EQ(heap->unlockTimer.count, 2);
    // Two survivors share the 1 s: 1 / 2 = 0.5 s, or 25 steps of 0.02 s.
    EXPECT_EQ(w.StepsUntil([&] { return heap->isHacked; }, 200), 25);
    w.Frames(1);
    for (Walker* a : w.walkers) EXPECT_FALSE(a->isBusy);
}

TEST_F(HeapTest, APortionOfTwoAndAHalfSpawnsThreeLootClaimedByTheTaker) {
    Make(Output(ResourceType::buildingMaterial, 5, 5, 0.0f));
    heap->isHacked = true;
    heap->isEnable = true;
    std::vector<Portion> got;
    // The callback receives the amount given and the amount left: 5 - 2.5 = 2.5. No engine step
    // follows, so the portion has to be complete when the call returns.
    heap->GetResource(ResourceType::buildingMaterial, 2.5f, [&](float g, float r) { got.emplace_back(g, r); }, w.walkers[0]);
    EXPECT_THAT(got, ElementsAre(Pair(2.5f, 2.5f))) << "given at once, not after the produce time";
    EXPECT_FLOAT_EQ(heap->resourceGiven[ResourceType::buildingMaterial], 2.5f);
    const std::vector<LootDestroyResource*> loot = w.Loot();
    // Loot is counted per started unit, so 2.5 units make 3 objects.
    ASSERT_EQ(loot.size(), 3u);
    for (LootDestroyResource* l : loot) EXPECT_EQ(l->reservedCollector.get(), w.walkers[0]);
    // asking beyond what is left gives the rest
    heap->GetResource(ResourceType::buildingMaterial, 4, [&](float g, float r) { got.emplace_back(g, r); }, nullptr);
    // Asked for 4 with 2.5 left, the heap gives 2.5 and reports 0. That makes 3 more objects, 6 in
    // total, and the empty heap switches off.
    EXPECT_THAT(got.back(), Pair(2.5f, 0.0f));
    EXPECT_EQ(w.Loot().size(), 6u);
    EXPECT_FALSE(heap->isEnable);
}

TEST_F(HeapTest, AMissingLootTemplateIsLoggedAndSpawnsNothing) {
    Make(Output(ResourceType::fuel, 2, 2, 0.0f));
    Order();
    w.StepsUntil([&] { return heap->isHacked; }, 200);
    EXPECT_TRUE(w.Loot().empty());
    ExpectLogged("no loot template for fuel");
    // The stock counts as given even though no loot could be made, so the heap still ends empty.
    EXPECT_FLOAT_EQ(heap->GetRemainResourceCount(ResourceType::fuel), 0.0f);
}

TEST_F(HeapTest, OpeningRefreshesTheNavigationAroundTheHeap) {
    // Built without Make, which would finish the world before the spy could be added to the heap.
    heap = w.Container<HeapLootContainer>("Heap", ContainerWorld::ContainerSO("HeapSO", Output(ResourceType::food, 1, 1, 0)));
    auto* nav = heap->gameObject()->AddComponent<NavSpy>();
    w.AddWalker("A");
    w.Finish();
    Order();
    w.StepsUntil([&] { return heap->isHacked; }, 200);
    EXPECT_THAT(nav->calls, ElementsAre(false));
}

TEST(HeapInHouseTest, AnEmptiedHeapSwitchesOffTheContainerAboveIt) {
    ContainerWorld w;
    GameObject* house = w.Object("House");
    auto* h = house->AddComponent<HouseLootContainer>();
    h->SOData = std::make_shared<RequiredResourcesSO>();
    auto* heap = w.Container<HeapLootContainer>("Heap", ContainerWorld::ContainerSO("HeapSO", Output(ResourceType::food, 1, 1, 0)),
                                                {}, w.Object("Inside", {}, house));
    heap->isEnable = true;
    heap->isHacked = true;
    w.Finish();
    EXPECT_TRUE(h->IsContainerEnable());
    // Takes the single unit. A heap gives at once, so the house is already switched off on the
    // next line without a frame in between. The heap sits under Inside, so the container above it
    // is found across a plain object.
    heap->GetResource(ResourceType::food, 1, nullptr, nullptr);
    EXPECT_FALSE(h->IsContainerEnable());
}

// A box of 6 parts in portions of 2, with a lid and an open point of its own. SetUp leaves the
// world unfinished so that a test can still change the designer data; every test calls w.Finish()
// itself.
class BoxTest : public ::testing::Test {
protected:
    ContainerWorld w;
    SmallLootContainer* box = nullptr;
    GameObject* lid = nullptr;
    void SetUp() override {
        box = w.Container<SmallLootContainer>("Box", ContainerWorld::ContainerSO("BoxSO", Output(ResourceType::parts, 2, 6, 1.0f)));
        lid = w.Object("Lid", {5, 1, 5}, box->gameObject());
        box->objectsToOpen.emplace_back(lid->transform());
        box->openAngle = {0, 0, -90};
        GameObject* point = w.Object("OpenPoint", {5, 0, 3}, box->gameObject());
        box->openPoint = Ref<Transform>(point->transform());
        w.AddWalker("A");
    }
    // Read from 0 to 360, so a lid turned by the open angle of -90 shows as 270.
    float LidZ() const { return lid->transform()->localEulerAngles().z; }
};

TEST_F(BoxTest, DefaultsOfTheKinds) {
    // Plain objects outside the world: they have no game object, so only their constructors'
    // defaults may be read.
    SmallLootContainer s;
    TreeLootContainer t;
    HeapLootContainer h;
    EXPECT_EQ(s.openTypeAnim, CollectAnimationType::CrowbarWorking);
    EXPECT_EQ(t.openTypeAnim, CollectAnimationType::Chop);
    EXPECT_EQ(h.openTypeAnim, CollectAnimationType::CrowbarWorking);
    EXPECT_EQ(s.spawnForceRangeZ.x, 100.0f);
    EXPECT_EQ(s.spawnForceRangeZ.y, 130.0f);
    EXPECT_EQ(s.spawnForceRangeXY.x, -50.0f);
    EXPECT_EQ(t.spawnForceRangeZ.x, 80.0f);
    EXPECT_EQ(t.spawnForceRangeXY.y, 100.0f);
    EXPECT_EQ(h.GetPathBlockType(), PathBlockType::removeablePathBlock);
    EXPECT_EQ(t.GetPathBlockType(), PathBlockType::destroyablePathBlock);
    w.Finish();
}

TEST_F(BoxTest, OpensWithoutSpillingTurnsItsLidAndOffersItself) {
    w.Finish();
    Walker* a = w.walkers[0];
    box->CreateOpenContainerTask();
    // The survivor goes to the set open point, not to the box itself.
    EXPECT_EQ(a->managerParams->collectResourceTask->target.get(), box->openPoint.get());
    a->Arrive();
    w.StepsUntil([&] { return box->isHacked; }, 200);
    // No extra frame is run here, unlike with a heap, whose survivor is released one frame after
    // the opening.
    EXPECT_FALSE(a->isBusy) << "released at once";
    EXPECT_EQ(a->idleCalls, 1);
    EXPECT_TRUE(w.Loot().empty()) << "a box never spills";
    EXPECT_NEAR(LidZ(), 270.0f, 0.01f);
    EXPECT_TRUE(box->isEnable);
    EXPECT_THAT(w.OfferedBy(box), ElementsAre(ResourceType::parts));
    w.Frames(2);
    EXPECT_EQ(w.CopiesOf("ResourcePanel(Clone)"), 1) << "its resource panel, once";
}

TEST_F(BoxTest, LootingSkillShortensThePortionDownToATenthOfASecond) {
    w.Finish();
    struct Case {
        int lootingLevel;
        float time;
    };
    // The time is 1 s * (1 - level / 5), held at 0.1 s or more. Level 2 gives 0.6; level 5 would
    // give 0 and level 7 a negative time, so both end at 0.1.
    for (const Case c : {Case{0, 1.0f}, Case{2, 0.6f}, Case{5, 0.1f}, Case{7, 0.1f}}) {
        // Changed between calls on the same box, so the time has to be worked out from the present
        // level on each call.
        w.human->skills->lootingLevel = c.lootingLevel;
        EXPECT_FLOAT_EQ(box->GetCurrentItem(ResourceType::parts)->produceTime, c.time) << c.lootingLevel;
    }
}

TEST_F(BoxTest, EachPortionIsSpawnedAsLootClaimedByItsLooter) {
    w.Finish();
    box->isHacked = true;
    box->SetEnableState(true, nullptr);
    w.human->skills->lootingLevel = 2;
    std::vector<Portion> got;
    // Asks for 5 but gets one portion of 2, the produce count, which leaves 6 - 2 = 4.
    box->GetResource(ResourceType::parts, 5, [&](float g, float r) { got.emplace_back(g, r); }, w.walkers[0]);
    w.Run(0.58);
    EXPECT_TRUE(got.empty()) << "waits the shortened 0.6 s";
    // Brings the total to 0.62 s, just past the shortened time of 0.6 s.
    w.Run(0.04);
    EXPECT_THAT(got, ElementsAre(Pair(2.0f, 4.0f)));
    const std::vector<LootDestroyResource*> loot = w.Loot();
    ASSERT_EQ(loot.size(), 2u);
    EXPECT_EQ(loot[0]->reservedCollector.get(), w.walkers[0]);
}

TEST_F(BoxTest, ARestoredOpenedBoxShowsItsLidTurnedAndAHiddenOneStaysHidden) {
    w.Finish();
    box->SetEnableState(true, nullptr);
    // No frame runs before the lid is read, so restoring puts it straight into its end position.
    box->SetHackedState(true);
    box->SetVisible(true);
    EXPECT_NEAR(LidZ(), 270.0f, 0.01f);
    EXPECT_TRUE(box->IsHacked());
    box->SetVisible(false);
    EXPECT_FALSE(box->IsVisible());
    box->SetVisible(true);
    EXPECT_FALSE(box->IsVisible()) << "SetVisible(true) never shows a hidden container";
}

TEST_F(BoxTest, AnEmptyBoxSwitchesOffAndStays) {
    box->SOData->itemsList[0].produceTime = 0.0f;
    w.Finish();
    box->isHacked = true;
    box->SetEnableState(true, nullptr);
    // Three requests of 2 cover the 6 parts. They are made back to back, and the run below gives
    // them time to complete.
    for (int i = 0; i < 3; ++i) box->GetResource(ResourceType::parts, 2, nullptr, nullptr);
    w.Run(0.3);
    EXPECT_FALSE(box->isEnable);
    EXPECT_TRUE(box->gameObject()->activeSelf());
    EXPECT_EQ(w.Loot().size(), 6u);
}

TEST(TreeTest, FellingSwapsTheTreesSpillsTheWoodAndLeavesTheTrunk) {
    ContainerWorld w;
    auto* tree = w.Container<TreeLootContainer>("Tree", ContainerWorld::ContainerSO("TreeSO", Output(ResourceType::buildingMaterial, 3, 3, 0)));
    GameObject* standing = w.Object("Standing", {}, tree->gameObject());
    GameObject* felled = w.Object("Felled", {}, tree->gameObject());
    // Hidden by hand to give the starting state; the opening then swaps the two objects.
    felled->SetActive(false);
    tree->hideGameObject = Ref<GameObject>(standing);
    tree->showGameObject = Ref<GameObject>(felled);
    Walker* a = w.AddWalker("A");
    w.Finish();
    tree->CreateOpenContainerTask();
    a->Arrive();
    w.StepsUntil([&] { return tree->isHacked; }, 200);
    EXPECT_FALSE(standing->activeSelf());
    EXPECT_TRUE(felled->activeSelf());
    EXPECT_EQ(w.Loot().size(), 3u);
    EXPECT_FALSE(tree->isEnable);
    // Well past the two frames after which an emptied heap is hidden.
    w.Frames(5);
    EXPECT_TRUE(tree->gameObject()->activeSelf()) << "an emptied tree is not hidden";
    // The swap works in both directions: setting the state back to closed shows the standing tree
    // again.
    tree->SetHackedState(false);
    EXPECT_TRUE(standing->activeSelf());
    EXPECT_FALSE(felled->activeSelf());
}

TEST(ContainerDumpTest, ShowsTheContainersAndTheLootOnTheGround) {
    ContainerWorld w;
    auto* heap = w.Container<HeapLootContainer>("Heap", ContainerWorld::ContainerSO("HeapSO", Output(ResourceType::food, 2, 2, 0)));
    heap->id = "heap-1";
    Walker* a = w.AddWalker("A");
    w.Finish();
    heap->CreateOpenContainerTask();
    a->Arrive();
    w.Frames(10);
    nlohmann::json d = BuildDump(*w.engine, false);
    // A reference into d, valid until d is assigned again below, so the heap's entry is read
    // completely before that.
    const nlohmann::json& h = d["objects"]["World/Heap"]["components"]["HeapLootContainer"];
    EXPECT_EQ(h["id"], "heap-1");
    EXPECT_EQ(h["kind"], "HeapLootContainer");
    EXPECT_EQ(h["isHacked"], false);
    EXPECT_EQ(h["isInHackProcess"], true);
    EXPECT_EQ(h["isContainerEnable"], false);
    EXPECT_EQ(h["isVisible"], true);
    EXPECT_EQ(h["timer"]["active"], true);
    // Ten frames of 0.02 s are 0.2 s of the 1 s opening.
    EXPECT_NEAR(h["timer"]["progress"].get<float>(), 0.2f, 1e-4f);
    w.StepsUntil([&] { return heap->isHacked; }, 200);
    d = BuildDump(*w.engine, false);
    int loot = 0;
    // Spawned loot has no path known beforehand, so the whole dump is searched. The contains
    // checks come first because looking up a missing key with [] would insert it.
    for (auto& [path, obj] : d["objects"].items())
        if (obj.contains("components") && obj["components"].contains("LootDestroyResource")) {
            ++loot;
            EXPECT_EQ(obj["components"]["LootDestroyResource"]["lootOnGround"], true);
            EXPECT_EQ(obj["components"]["LootDestroyResource"]["resourcesList"][0]["resourceType"], "food");
        }
    EXPECT_EQ(loot, 2);
}

}  // namespace
}  // namespace ash::test
