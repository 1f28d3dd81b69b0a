// The camera steps (a glide to an object, following a survivor) and the branches on
// craft progress and on a container.
#include <cmath>

#include "core/vocabulary/ILootContainer.h"
#include "survivors/HumanCollector.h"
#include "tests/tutorial/TutorialTestSupport.h"
#include "tutorial/CameraFollowSceneObjTutorial.h"
#include "tests/support/LogClaims.h"

namespace ash::test {
namespace {

Transform* CameraOf(TutorialTown& t) { return t.Find("Main Camera")->transform(); }

/// Where the demo camera (50 degrees down) sits to look at `p`: over the point where the
/// ray back from `p` meets the underside of the camera plane (24 - 0.1), at its own height.
Vector3 LookPosition(TutorialTown& t, const Vector3& p) {
    // For a point at height 0 the camera sits 23.9 / tan(50°), about 20.05, behind it in z. A
    // higher point shortens that distance.
    const float planeUnderside = 23.9f;
    return Vector3(p.x, CameraOf(t)->position().y,
                   p.z - (planeUnderside - p.y) / std::tan(50.0f * 3.14159265f / 180.0f));
}

void ExpectNear(const Vector3& a, const Vector3& b, float tol) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

TEST(TutorialCamera, ALookGlidesToTheTargetOverItsMoveTimeWithTheMaskOnThenEnds) {
    TutorialTown t({Module("Look", "CameraSeeOnSceneObjTutorial", {{{"id", 2101}, {"cameraTarget", "Craft/Workbench"}, {"moveTime", 2.0}}},
                           {{"tutorialMaskPanel", "TutorialMask"}}),
                    Signals("Then", {{9999, "then"}})},
                   {Step("Look", 2101), Step("Then", 9999)});
    const Vector3 target = LookPosition(t, t.Find("Craft/Workbench")->transform()->position());
    t.Frames(1);
    EXPECT_TRUE(t.Find("TutorialMask")->activeSelf());
    // A condition that is never true turns RunUntil() into a plain wait of one second.
    t.RunUntil([] { return false; }, 1.0);
    EXPECT_EQ(t.step(), 0);
    EXPECT_GT(Vector3::Distance(CameraOf(t)->position(), target), 0.5f) << "half way after 1 of 2 seconds";
    // One second has already passed, so 1.5 more leaves about half a second of room beyond the
    // 2-second glide.
    EXPECT_TRUE(t.RunUntil([&] { return t.step() == 1; }, 1.5));
    ExpectNear(CameraOf(t)->position(), target, 0.05f);
    EXPECT_FALSE(t.Find("TutorialMask")->activeSelf());
}

TEST(TutorialCamera, ALookWhoseRayMissesLeavesTheCameraAndWaitsForASignal) {
    TutorialTown t({Module("Look", "CameraSeeOnSceneObjTutorial", {{{"id", 2201}, {"cameraTarget", "Craft/Workbench"}}}),
                    Signals("Then", {{9999, "then"}})},
                   {Step("Look", 2201), Step("Then", 9999)});
    // With the plane inactive the ray back from the workbench has nothing to meet, so no camera
    // position can be worked out and the step has no glide whose end could complete it.
    t.Find("CameraPlane")->SetActive(false);
    const Vector3 before = CameraOf(t)->position();
    t.RunUntil([] { return false; }, 2.0);
    EXPECT_EQ(t.step(), 0);
    ExpectNear(CameraOf(t)->position(), before, 1e-4f);
    ASSERT_EQ(t.Act({{"action", "tutorialSignal"}}), "");
    t.Frames(1);
    EXPECT_EQ(t.step(), 1);
}

TEST(TutorialCamera, FollowingTakesTheSurvivorThatStartsMovingAndLongFramesLandOnIt) {
    TutorialTown t({Module("Follow", "CameraFollowSceneObjTutorial", {{{"id", 2301}, {"tag", "waitForPersIdle0"}}}),
                    Signals("Then", {{9999, "then"}})},
                   {Step("Follow", 2301), Step("Then", 9999)});
    t.Frames(3);
    auto* part = dynamic_cast<CameraFollowSceneObjDataTutorial*>(t.runner()->GetDataBlock());
    ASSERT_NE(part, nullptr);
    EXPECT_EQ(part->cameraTarget.get(), nullptr);
    const Vector3 before = CameraOf(t)->position();
    t.Frames(3);
    ExpectNear(CameraOf(t)->position(), before, 1e-4f);  // no target: the camera stays
    auto* survivor = t.Find("Crew/Survivor1")->GetComponent<HumanCollector>();
    // The target is checked right after this call with no frame between, so the follow step has to
    // pick the survivor up while the move is being ordered, not on its next update.
    survivor->MoveToTarget(t.Find("Lobby")->transform(), 2.0f);
    EXPECT_EQ(part->cameraTarget.get(), survivor->transform());
    t.Frames(2);
    EXPECT_GT(Vector3::Distance(CameraOf(t)->position(), before), 0.01f) << "the camera follows the survivor";
    // a frame of half a second or more puts the camera on the target at once (a target
    // that stands still, so that the frame's own walk does not blur it)
    Transform* bench = t.Find("Craft/Workbench")->transform();
    part->cameraTarget = Ref<Transform>(bench);
    t.engine->Step(0.5);
    ExpectNear(CameraOf(t)->position(), LookPosition(t, bench->position()), 0.05f);
    // the survivor turning idle ends the follow (the tag contains waitForPersIdle)
    survivor->transform()->SetPosition(Vector3(12, 0, 8));
    survivor->YouAreIdler();
    // One frame is enough for the step to end; the position is read only after that, so the last
    // following movement is not mistaken for drift.
    t.Frames(1);
    EXPECT_EQ(t.step(), 1);
    const Vector3 after = CameraOf(t)->position();
    t.Frames(5);
    ExpectNear(CameraOf(t)->position(), after, 1e-4f);  // following stopped
}

// `level` and `upgrading` are always put on the workbench, while `item` is what the branch asks
// for. The last case uses both: a workbench at level 5 must not satisfy a question about another
// item.
struct BranchCase {
    const char* name;
    int level;
    bool upgrading;
    const char* item;
    bool jumps;
};

TEST(TutorialBranch, TheCraftBranchJumpsWhenTheItemIsAtItsLevelOrUpgradingToIt) {
    // The branch asks for level 2, and a running upgrade counts as one level more. So 1 with an
    // upgrade makes 2 and jumps, while 0 with an upgrade makes 1 and goes on to the next step.
    const BranchCase cases[] = {
        {"at the level", 2, false, "workbench", true},
        {"above it", 3, false, "workbench", true},
        {"one short and upgrading", 1, true, "workbench", true},
        {"one short and idle", 1, false, "workbench", false},
        {"two short and upgrading", 0, true, "workbench", false},
        {"an item the scene lacks", 5, false, "trainHeadTruck", false},
    };
    for (const BranchCase& c : cases) {
        SCOPED_TRACE(c.name);
        TutorialTown t({Module("Branch", "JumpToTagIfCraftItemExistTutorial",
                               {{{"id", 2401},
                                 {"jumpToTagIfTrue", "target"},
                                 {"craftedItemsDataList", {{{"craftedItem", c.item}, {"craftedItemLevel", 2}}}}}}),
                        Signals("S", {{2402, "next"}, {2403, "target"}})},
                       {Step("Branch", 2401), Step("S", 2402), Step("S", 2403)});
        ItemImprovement* bench = t.Item("Craft/Workbench");
        // Both fields are set before this test runs any frames, so the branch, which is step 0,
        // decides on these values.
        bench->level = c.level;
        bench->isInImproveProgress = c.upgrading;
        t.Frames(2);
        // Step 1 is "next" and step 2 is "target", so the index alone shows which way the branch
        // went.
        EXPECT_EQ(t.step(), c.jumps ? 2 : 1);
        EXPECT_EQ(t.started, (std::vector<int>{c.jumps ? 2 : 1}));
        // after a jump the runner reports the step before the target
        EXPECT_EQ(t.completed, (std::vector<int>{c.jumps ? 1 : 0}));
    }
}

TEST(TutorialBranch, TheContainerBranchJumpsOnceTheOpeningIsOrdered) {
    for (bool ordered : {false, true}) {
        SCOPED_TRACE(ordered ? "ordered" : "closed");
        // The leading signal step holds the tutorial at 0, which leaves time to order the opening
        // before the branch looks at the container. The branch is step 1, "next" is 2 and "target"
        // is 3.
        TutorialTown t({Signals("S", {{2501, "first"}, {2503, "next"}, {2504, "target"}}),
                        Module("Branch", "JumpToTagIfLootContainerHackedTutorial",
                               {{{"id", 2502}, {"lootContainer", "World/RubbleHeap"}, {"jumpToTagIfTrue", "target"}}})},
                       {Step("S", 2501), Step("Branch", 2502), Step("S", 2503), Step("S", 2504)});
        for (const char* s : {"Crew/Survivor0", "Crew/Survivor1", "Crew/Survivor2"})
            t.Act({{"action", "set"}, {"object", s}, {"component", "HumanCollector"}, {"field", "isEnable"}, {"value", true}});
        t.Frames(2);
        auto* heap = t.Find("World/RubbleHeap")->GetComponent<ILootContainer>();
        if (ordered) {
            ASSERT_EQ(t.Act({{"action", "tap"}, {"object", "World/RubbleHeap"}}), "");
            // The tap needs these frames to take effect before the press can order the opening.
            t.Frames(3);
            ASSERT_EQ(t.Act({{"action", "press"}}), "");
            // Pins down the moment under test: the opening is ordered but not finished. A branch
            // that looked only at IsHacked() would go on to step 2 here.
            ASSERT_TRUE(heap->IsInHackProcess());
            ASSERT_FALSE(heap->IsHacked());
        }
        // Ends step 0, so the branch is reached only now, with the container already in the state
        // wanted.
        ASSERT_EQ(t.Act({{"action", "tutorialSignal"}}), "");
        t.Frames(2);
        EXPECT_EQ(t.step(), ordered ? 3 : 2);
    }
}

TEST(TutorialBranch, ABranchToATagNoStepCarriesIsLoggedAndEndsTheTutorial) {
    // The empty item list counts as a condition that is met, so the branch jumps without any craft
    // item being set up.
    TutorialTown t({Module("Branch", "JumpToTagIfCraftItemExistTutorial",
                           {{{"id", 2601}, {"jumpToTagIfTrue", "nowhere"}, {"craftedItemsDataList", nlohmann::json::array()}}}),
                    Signals("S", {{2602, "next"}})},
                   {Step("Branch", 2601), Step("S", 2602)});
    t.Frames(2);
    // There are two steps, 0 and 1, so 2 is the position past the end.
    EXPECT_EQ(t.step(), 2);
    EXPECT_FALSE(t.runner()->isTutorialActive);
    EXPECT_EQ(t.tutorialCompleted, 1);
    // The missing target is treated as position 2, and the step before it is the one reported,
    // just as after an ordinary jump.
    EXPECT_EQ(t.completed, (std::vector<int>{1}));
    ExpectLogged("Tutorial: step 0 jumps to \"nowhere\", which no step carries; the tutorial ends");
}

}  // namespace
}  // namespace ash::test
