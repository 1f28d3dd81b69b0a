// A ten-step tutorial on the demo level mixing the step kinds, driven as a player would:
// a look at the rubble heap, a tap on it, its opening, stock, an ordered axe, a branch on
// the heap, a look at the axe, a signal, and a last wait for the crew's stock.
#include "tests/tutorial/TutorialTestSupport.h"

namespace ash::test {
namespace {

TEST(TutorialEndToEnd, TenStepsCompleteFromTapsAndOrdersWithTheDumpedStepRising) {
    nlohmann::json modules = {
        Module("LookHeap", "CameraSeeOnSceneObjTutorial", {{{"id", 3001}, {"cameraTarget", "World/RubbleHeap"}}},
               {{"tutorialMaskPanel", "TutorialMask"}}),
        Module("TapHeap", "DelayForSceneObjClickTutorial", {{{"id", 3002}, {"target", "World/RubbleHeap"}}}),
        Module("HeapOpened", "DelayForLootContainerHackedTutorial", {{{"id", 3003}, {"lootContainer", "World/RubbleHeap"}}}),
        Module("Stock", "DelayForFillStorageTutorial",
               {{{"id", 3004}, {"needResourcesList", {{{"resourceType", "buildingMaterial"}, {"count", 4}}}}},
                {{"id", 3010}, {"needResourcesList", {{{"resourceType", "buildingMaterial"}, {"count", 1}}}}}}),
        Module("Axe", "DelayForItemCraftTutorial",
               {{{"id", 3005}, {"craftedItemsDataList", {{{"craftedItem", "axe"}, {"craftedItemLevel", 1}}}}}}),
        Module("HeapBranch", "JumpToTagIfLootContainerHackedTutorial",
               {{{"id", 3006}, {"lootContainer", "World/RubbleHeap"}, {"jumpToTagIfTrue", "showAxe"}}}),
        Module("Skipped", "DelayForSignalByTagTutorial", {{{"id", 3007}, {"tag", "neverShown"}}}),
        Module("LookAxe", "CameraSeeOnSceneObjTutorial", {{{"id", 3008}, {"tag", "showAxe"}, {"cameraTarget", "Craft/Axe"}, {"moveTime", 0.5}}}),
        Module("Done", "DelayForSignalByTagTutorial", {{{"id", 3009}, {"tag", "playerSaysDone"}}}),
    };
    // Steps run in this order, not in module order, and a module can serve several of them: Stock
    // is used at index 3 with part 3004 and again at index 9 with part 3010.
    nlohmann::json steps = {Step("LookHeap", 3001), Step("TapHeap", 3002), Step("HeapOpened", 3003), Step("Stock", 3004),
                            Step("Axe", 3005),      Step("HeapBranch", 3006), Step("Skipped", 3007), Step("LookAxe", 3008),
                            Step("Done", 3009),     Step("Stock", 3010)};
    TutorialTown t(modules, steps);
    ASSERT_EQ(t.runner()->GetStepsCount(), 10);
    // Act returns an empty string when the action was accepted, so comparing with "" stops the
    // test at the first refusal and prints its reason.
    for (const char* s : {"Crew/Survivor0", "Crew/Survivor1", "Crew/Survivor2"})
        ASSERT_EQ(t.Act({{"action", "set"}, {"object", s}, {"component", "HumanCollector"}, {"field", "isEnable"}, {"value", true}}), "");
    ASSERT_EQ(t.Act({{"action", "activate"}, {"object", "Outskirts"}}), "");

    // the dump's step after every change
    std::vector<int> dumped;
    // RunUntil calls the lambda before each frame and once more at the end, so the first call
    // records step 0 before anything has run. Only a change is recorded. Because the condition is
    // >=, a step that overshoots still passes here; the exact path is checked against dumped at
    // the end.
    auto watch = [&](double seconds, int until) {
        return t.RunUntil([&] {
            const int s = t.RunnerDump()["step"].get<int>();
            if (dumped.empty() || dumped.back() != s) dumped.push_back(s);
            return s >= until;
        }, seconds);
    };
    ASSERT_TRUE(watch(3, 1)) << "the look at the heap ends with the camera move";
    ASSERT_EQ(t.Act({{"action", "tap"}, {"object", "World/RubbleHeap"}}), "");
    ASSERT_TRUE(watch(1, 2));
    ASSERT_EQ(t.Act({{"action", "press"}}), "");  // Open on the container panel
    ASSERT_TRUE(watch(120, 3)) << "the crew opens the heap";
    ASSERT_TRUE(watch(120, 4)) << "stock arrives";
    ASSERT_EQ(t.Act({{"action", "craft"}, {"id", "axe"}}), "");
    ASSERT_TRUE(watch(300, 5)) << "the axe is built";
    // From step 5 the wait is for 7, the index of the step tagged showAxe. Stopping at 6 would run
    // out the second and fail.
    ASSERT_TRUE(watch(1, 7)) << "the heap is open: the branch jumps over the step tagged neverShown";
    ASSERT_TRUE(watch(3, 8));
    ASSERT_EQ(t.Act({{"action", "tutorialSignal"}}), "");
    // One signal has to be enough for two steps: it ends step 8, and step 9 then ends on the stock
    // alone, with no further action from the test.
    ASSERT_TRUE(watch(1, 10));

    EXPECT_EQ(dumped, (std::vector<int>{0, 1, 2, 3, 4, 5, 7, 8, 9, 10}));
    // Step 0 is absent because the start of play raises no OnStepStart, and 10 is absent because
    // it is the step count, not a step.
    EXPECT_EQ(t.started, (std::vector<int>{1, 2, 3, 4, 5, 7, 8, 9}));
    // The branch shows up as 6, not 5: step 5 was started but has no completion of its own, while
    // the jumped-over step 6 is reported complete without ever having started.
    EXPECT_EQ(t.completed, (std::vector<int>{0, 1, 2, 3, 4, 6, 7, 8, 9}));
    EXPECT_EQ(t.tutorialCompleted, 1);
    auto dump = t.RunnerDump();
    EXPECT_EQ(BuildDump(*t.engine, false)["objects"]["Tutorial"]["components"]["Tutorial"], dump)
        << "the run dump shows the runner as watched";
    EXPECT_EQ(dump["isTutorialActive"], false);
    EXPECT_EQ(dump["stepsCount"], 10);
    EXPECT_EQ(dump["currentStep"], nullptr);
    // The runner's error lines carry the prefix "Tutorial:", so one hit means that a step was
    // broken somewhere along the run.
    for (const auto& l : t.engine->log().lines()) EXPECT_EQ(l.text.find("Tutorial:"), std::string::npos) << l.text;
}

}  // namespace
}  // namespace ash::test
