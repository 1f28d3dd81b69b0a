// The path blocks through the frame loop: a gate opening on its timer and sliding its one
// leaf, the refresh when that leaf arrives, a hide block swapping its look, restored open
// blocks, visibility, and the developer control that opens a block at once.
#include "platform/physics/Collider.h"
#include "tests/pathblocks/PathBlockTestSupport.h"

namespace ash::test {
namespace {

const Vector3 kSouth(0, 0, -4), kBetween(0, 0, 5), kNorth(0, 0, 15);

TEST(GatePathBlock, AGateWithOnlyGate1RefreshesTheWalkableAreaWhenGate1Arrives) {
    BlockMap m;
    m.Settle();
    GatePathBlock* g = m.gate();
    ASSERT_EQ(g->gate.get(), nullptr);
    EXPECT_FALSE(m.Walkable(kSouth, kBetween));

    // the opening timer runs out on the physics steps
    g->GetUnlockTimer()->StartTimer(0.5f, 1);
    m.FramesUntil([&] { return g->IsHacked(); }, 60);
    ASSERT_TRUE(g->IsHacked());
    EXPECT_TRUE(g->IsContainerEnable());
    EXPECT_FALSE(g->IsInHackProcess());
    EXPECT_TRUE(g->WasAnimated());
    Transform* leaf = g->gate1.get();
    EXPECT_LT(leaf->localPosition().x, 1.0f);  // it has only started to move
    EXPECT_EQ(m.updater()->RefreshesInProgress(), 0);

    // no refresh while the leaf slides; one when it arrives (1 s at 30 frames a second)
    int sliding = 0;
    while (!(leaf->localPosition() == Vector3(4, 0.5f, 0)) && sliding < 60) {
        EXPECT_EQ(m.updater()->RefreshesInProgress(), 0) << "frame " << sliding;
        m.Frames(1);
        ++sliding;
    }
    EXPECT_NEAR(sliding, 30, 2);
    EXPECT_EQ(m.updater()->RefreshesInProgress(), 1);
    EXPECT_TRUE(m.Get<GeometryHelperForNavMeshUpdater>("World/Gate")->collectedList.empty());
    m.FramesUntil([&] { return m.updater()->RefreshesInProgress() == 0; }, 60);
    EXPECT_TRUE(m.Walkable(kSouth, kBetween));
    EXPECT_FALSE(m.Walkable(kSouth, kNorth));  // the rubble still stands
}

TEST(GatePathBlock, RestoredAsOpenTheLeafStandsOpenAtOnceAndNothingAnimatesOrRefreshes) {
    BlockMap m;
    GatePathBlock* g = m.gate();
    // the restore runs before the first frame: enable, hacked, visible
    g->SetEnableState(true, nullptr);
    g->SetHackedState(true);
    g->SetVisible(true);
    EXPECT_EQ(g->gate1->localPosition(), Vector3(4, 0.5f, 0));
    m.Settle();
    EXPECT_FALSE(g->WasAnimated());
    EXPECT_EQ(g->gate1->localPosition(), Vector3(4, 0.5f, 0));
    m.Frames(60);
    EXPECT_EQ(m.updater()->RefreshesDone(), 0);
    // the start-up rebuild builds the scene as restored: the leaf and its barrier stand in the wall
    EXPECT_TRUE(m.Walkable(kSouth, kBetween));
    EXPECT_EQ(m.updater()->RefreshesInProgress(), 0);
}

TEST(HidePathBlock, OpeningSwapsTheLookAndRefreshesWithTheNewOne) {
    BlockMap m;
    m.Settle();
    HidePathBlock* h = m.rubble();
    EXPECT_TRUE(h->hideGO->activeSelf());
    EXPECT_FALSE(h->showGO->activeSelf());
    h->GetUnlockTimer()->StartTimer(0.2f, 1);
    m.FramesUntil([&] { return h->IsHacked(); }, 60);
    EXPECT_FALSE(h->hideGO->activeSelf());
    EXPECT_TRUE(h->showGO->activeSelf());
    EXPECT_EQ(m.updater()->RefreshesInProgress(), 1);  // at once, no animation
    m.FramesUntil([&] { return m.updater()->RefreshesInProgress() == 0; }, 60);
    EXPECT_TRUE(m.Walkable(kBetween, kNorth));
}

TEST(HidePathBlock, RestoredAsOpenShowsTheOpenLookFromTheFirstFrame) {
    BlockMap m;
    m.rubble()->SetHackedState(true);
    m.Frames(1);
    EXPECT_FALSE(m.rubble()->hideGO->activeSelf());
    EXPECT_TRUE(m.rubble()->showGO->activeSelf());
    // the updater's lists are taken on its first frame, after the restore
    const auto* list = m.updater()->SourcesOf(m.Get<NavMeshSurface>("NavSurface"));
    EXPECT_EQ(list->size(), 8u);
}

TEST(PathBlock, SetVisibleTrueLeavesADeactivatedBlockDeactivated) {
    BlockMap m;
    m.Settle();
    for (PathBlock* b : {static_cast<PathBlock*>(m.gate()), static_cast<PathBlock*>(m.rubble())}) {
        EXPECT_TRUE(b->IsVisible());
        b->SetVisible(true);
        EXPECT_TRUE(b->IsVisible());
        b->SetVisible(false);
        EXPECT_FALSE(b->IsVisible());
        b->SetVisible(true);
        EXPECT_FALSE(b->IsVisible());
        EXPECT_FALSE(b->gameObject()->activeSelf());
    }
}

TEST(PathBlock, TheDeveloperControlOpensTheBlockOfTheOpenPanelAtOnce) {
    BlockMap m;
    m.Settle();
    ASSERT_EQ(m.Act({{"action", "hidePathBlock"}}), "no container panel is open (name the block with \"object\": PATH)");
    ASSERT_EQ(m.Act({{"action", "tap"}, {"object", "World/Gate/Leaf1"}}), "");
    m.Frames(3);
    ClickablesContainersHandler* h = ClickablesContainersHandler::shared(*m.engine);
    ASSERT_NE(h->lootContainerPanel.get(), nullptr);
    EXPECT_EQ(h->lootContainer.get(), static_cast<ILootContainer*>(m.gate()));
    ASSERT_EQ(m.Act({{"action", "hidePathBlock"}}), "");
    EXPECT_TRUE(m.gate()->IsHacked());
    EXPECT_FALSE(m.gate()->WasAnimated());
    EXPECT_EQ(h->lootContainerPanel.get(), nullptr);
    m.FramesUntil([&] { return m.updater()->RefreshesInProgress() == 0; }, 60);
    EXPECT_EQ(m.updater()->RefreshesDone(), 1);
    EXPECT_TRUE(m.Walkable(kSouth, kBetween));
    EXPECT_EQ(m.Act({{"action", "hidePathBlock"}, {"object", "World/Gate"}}), "\"World/Gate\" is already open");
}

TEST(PathBlock, TheDumpShowsKindStateAndLook) {
    BlockMap m;
    m.Settle();
    m.gate()->SetHackedState(true);
    nlohmann::json d = BuildDump(*m.engine, false);
    const auto& gate = d["objects"]["World/Gate"]["components"]["GatePathBlock"];
    EXPECT_EQ(gate["kind"], "GatePathBlock");
    EXPECT_EQ(gate["pathBlockType"], "destroyablePathBlock");
    EXPECT_EQ(gate["isHacked"], true);
    EXPECT_EQ(gate["gate"], nullptr);
    EXPECT_EQ(gate["gate1"]["localPosition"], nlohmann::json({4.0, 0.5, 0.0}));
    const auto& rubble = d["objects"]["World/Rubble"]["components"]["HidePathBlock"];
    EXPECT_EQ(rubble["isHacked"], false);
    EXPECT_EQ(rubble["hideGO"], true);
    EXPECT_EQ(rubble["showGO"], false);
}

}  // namespace
}  // namespace ash::test
