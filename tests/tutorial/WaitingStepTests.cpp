// The waiting steps on the demo level: stock in one storage beyond its reservations,
// craft levels, opened containers, idle survivors, producers in a sector, taps.
#include "core/vocabulary/ILootContainer.h"
#include "craft/AbstractStorage.h"
#include "survivors/HumanCollector.h"
#include "tests/tutorial/TutorialTestSupport.h"

namespace ash::test {
namespace {

// Builds small tutorial levels and checks the condition that ends each kind of waiting goal. A
// town takes modules, which hold goals by id, and an ordered list of steps that pick a module and
// an id. The tests then change the scene, advance frames and read t.step(), the index of the
// current step. Goals are polled as frames pass, so a change shows only after Frames or RunUntil.
// Then() supplies goal 9999, a filler step before or after the goal under test, which the
// tutorialSignal action ends.
nlohmann::json Then() { return Module("Then", "DelayForSignalByTagTutorial", {{{"id", 9999}}}); }

TEST(TutorialWaits, FillStorageCountsStockBeyondReservationsNotBookings) {
    TutorialTown t({Module("Fill", "DelayForFillStorageTutorial",
                           {{{"id", 1101}, {"needResourcesList", {{{"resourceType", "buildingMaterial"}, {"count", 40}}}}}},
                           {{"tipGO", "TutorialMask"}}),
                    Then()},
                   {Step("Fill", 1101), Step("Then", 9999)});
    auto* storage = t.Find("Craft/BuildingMaterialStorage")->GetComponent<AbstractStorage>();
    t.Frames(2);
    const float held = storage->GetAlreadyCollectedResource(ResourceType::buildingMaterial);
    // The top-up below is 40 - held, so it is a positive amount only while the storage starts
    // under 40.
    ASSERT_LT(held, 40.0f);
    // stock promised to a craft item but not stored does not count
    ASSERT_EQ(t.Act({{"action", "receive"}, {"object", "Craft/Workbench"}, {"resource", "buildingMaterial"}, {"count", 50}}), "");
    // 40 in stock of which 10 are reserved for an opening: not enough
    ASSERT_EQ(t.Act({{"action", "receive"}, {"object", "Craft/BuildingMaterialStorage"}, {"resource", "buildingMaterial"},
                     {"count", 40 - held}}),
              "");
    storage->ReserveResource(ResourceType::buildingMaterial, 10);
    t.Frames(3);
    EXPECT_EQ(t.step(), 0);
    EXPECT_NE(t.Find("TutorialMask"), nullptr);
    // The free amount goes from 40 - 10 = 30 back to 40, so a stock that exactly equals the needed
    // count is enough.
    storage->ReleaseReservedResources(ResourceType::buildingMaterial, 10);
    t.Frames(1);
    EXPECT_EQ(t.step(), 1);
    // The tip is looked up a frame after the index moved, so removal need not fall in the same
    // frame as the step change.
    t.Frames(1);
    EXPECT_EQ(t.Find("TutorialMask"), nullptr) << "the step's tip object is removed with its goal";
}

TEST(TutorialWaits, ItemCraftWaitsForTheLevelItselfNotForTheUpgradeToIt) {
    TutorialTown t({Module("Craft", "DelayForItemCraftTutorial",
                           {{{"id", 1201},
                             {"craftedItemsDataList",
                              {{{"craftedItem", "axe"}, {"craftedItemLevel", 1}}, {{"craftedItem", "workbench"}, {"craftedItemLevel", 1}}}}}}),
                    Module("Missing", "DelayForItemCraftTutorial",
                           {{{"id", 1202}, {"craftedItemsDataList", {{{"craftedItem", "trainHeadTruck"}, {"craftedItemLevel", 0}}}}}}),
                    Then()},
                   {Step("Craft", 1201), Step("Missing", 1202), Step("Then", 9999)});
    ItemImprovement* axe = t.Item("Craft/Axe");
    ItemImprovement* bench = t.Item("Craft/Workbench");
    t.Frames(2);
    // The axe now meets its entry, which leaves the workbench alone to hold the step: all listed
    // items must reach their level, not just one.
    axe->level = 1;
    bench->isInImproveProgress = true;  // one level short and upgrading
    t.Frames(2);
    EXPECT_EQ(t.step(), 0);
    bench->level = 1;
    t.Frames(1);
    EXPECT_EQ(t.step(), 1);
    // The goal asks for level 0, which an absent item would meet if it were read as level 0, so
    // staying at step 1 shows that absence is not taken for a level.
    t.Frames(3);
    EXPECT_EQ(t.step(), 1) << "a craft type the scene does not have never counts";
}

TEST(TutorialWaits, AContainerStepOnAnAlreadyOpenedContainerEndsAtItsFirstPoll) {
    TutorialTown t({Module("Opened", "DelayForLootContainerHackedTutorial", {{{"id", 1301}, {"lootContainer", "World/Box"}},
                                                                              {{"id", 1302}, {"lootContainer", "World/Tree"}}}),
                    Then()},
                   {Step("Then", 9999), Step("Opened", 1301), Step("Opened", 1302)});
    t.Frames(1);
    // The box is opened while the filler step is still current, so goal 1301 can only find it by
    // its state, not by an opening that happens during the step.
    t.Find("World/Box")->GetComponent<ILootContainer>()->SetHackedState(true);
    ASSERT_EQ(t.Act({{"action", "tutorialSignal"}}), "");
    t.Frames(1);
    ASSERT_EQ(t.step(), 1);
    t.Frames(1);
    EXPECT_EQ(t.step(), 2) << "opened before its step began";
    ASSERT_EQ(t.Act({{"action", "tutorialSignal"}}), "");  // taken, but the goal is the opening
    t.Frames(3);
    EXPECT_EQ(t.step(), 2);
    t.Find("World/Tree")->GetComponent<ILootContainer>()->SetHackedState(true);
    t.Frames(1);
    // Index 3 is one past the last of the three steps, which is how a finished list reads here.
    EXPECT_EQ(t.step(), 3);
}

TEST(TutorialWaits, AnIdleSurvivorEndsAStepTaggedWaitForPersIdle) {
    TutorialTown t({Module("Idle", "DelayForPersIdleTutorial", {{{"id", 1401}, {"tag", "other"}}, {{"id", 1402}, {"tag", "waitForPersIdle1"}}}),
                    Then()},
                   {Step("Idle", 1401), Step("Idle", 1402), Step("Then", 9999)});
    auto* survivor = t.Find("Crew/Survivor0")->GetComponent<HumanCollector>();
    t.Frames(3);
    survivor->YouAreIdler();
    t.Frames(2);
    EXPECT_EQ(t.step(), 0) << "a tag without waitForPersIdle is not told";
    // Goal 1401 has not ended, so the test moves to step 1 by hand; the frame after it lets that
    // step begin before the survivor reports idle again.
    t.runner()->StartStep(1);
    t.Frames(1);
    survivor->transform()->SetPosition(Vector3(12, 0, 8));  // away from the lobby
    survivor->YouAreIdler();
    t.Frames(1);
    // The goal's tag is waitForPersIdle1, so the match must accept text after waitForPersIdle
    // rather than ask for equality.
    EXPECT_EQ(t.step(), 2);
}

TEST(TutorialWaits, ResourceInSectorWaitsForAProducerOnAnActiveObject) {
    TutorialTown t({Module("Sector", "DelayForResourceEnableInSectorTutorial",
                           {{{"id", 1501}, {"sectorFolder", "Outskirts"}, {"resourceType", "food"}}}),
                    Then()},
                   {Step("Sector", 1501), Step("Then", 9999)});
    t.Frames(5);
    EXPECT_EQ(t.step(), 0) << "the outskirts are switched off";
    ASSERT_EQ(t.Act({{"action", "activate"}, {"object", "Outskirts"}}), "");
    // RunUntil sets an upper limit instead of a fixed frame count, so the goal may notice the
    // activated sector at any poll within it.
    EXPECT_TRUE(t.RunUntil([&] { return t.step() == 1; }, 5));
}

TEST(TutorialWaits, ATapOnTheTargetEndsTheClickStepAndItsFlagStaysRaised) {
    TutorialTown t({Module("Click", "DelayForSceneObjClickTutorial",
                           {{{"id", 1601}, {"target", "World/RubbleHeap"}}, {{"id", 1602}, {"target", "World/Tree"}}}),
                    Then()},
                   {Step("Click", 1601), Step("Then", 9999), Step("Click", 1602)});
    t.Frames(2);
    ASSERT_EQ(t.Act({{"action", "tap"}, {"object", "World/RubbleHeap"}}), "");
    EXPECT_TRUE(t.RunUntil([&] { return t.step() == 1; }, 1));
    ASSERT_EQ(t.Act({{"action", "tutorialSignal"}}), "");
    // The first frame lets the signal end the filler at index 1 and the second polls goal 1602.
    // World/Tree was not tapped, so only the flag left by the rubble heap's tap can take the index
    // to 3.
    t.Frames(2);
    // a later step of the same module answers its goal at its first poll
    EXPECT_EQ(t.step(), 3);
}

}  // namespace
}  // namespace ash::test
