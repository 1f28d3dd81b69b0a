// The navigation mesh updater through the frame loop: the start-up rebuild, the partial
// refresh of one changed object (its old sources out, the new ones inside its bounds in),
// the geometry helper's lists, and refreshes that overlap.
#include "tests/pathblocks/PathBlockTestSupport.h"
#include "tests/support/LogClaims.h"

namespace ash::test {
namespace {

size_t SourceCount(BlockMap& m) {
    const auto* list = m.updater()->SourcesOf(m.Get<NavMeshSurface>("NavSurface"));
    return list ? list->size() : 0;
}

bool HasSourceOf(BlockMap& m, const std::string& path) {
    const Component* c = m.Get<Collider>(path);
    for (const NavMeshBuildSource& s : *m.updater()->SourcesOf(m.Get<NavMeshSurface>("NavSurface")))
        if (s.component.get() == c) return true;
    return false;
}

TEST(NavMeshUpdater, StartsWithTheSurfacesListsAndRebuildsEverythingAfterAFewFrames) {
    BlockMap m;
    m.Frames(1);
    NavMeshUpdater* u = m.updater();
    // ground, pillar, four walls, the shed's body, two barriers; leaves and rubble are left out
    EXPECT_EQ(SourceCount(m), 9u);
    EXPECT_TRUE(HasSourceOf(m, "World/Gate/Leaf1/Barrier"));
    EXPECT_FALSE(HasSourceOf(m, "World/Gate/Leaf1"));
    EXPECT_EQ(u->RefreshesInProgress(), 1);
    const double start = m.engine->frameTime();
    m.FramesUntil([&] { return u->FullRebuildDone(); }, 60);
    EXPECT_TRUE(u->FullRebuildDone());
    EXPECT_EQ(u->RefreshesInProgress(), 0);
    EXPECT_GE(u->LastRefreshTime() - start, NavMeshUpdater::kFullRebuildDelay - 1e-6);
    // the full rebuild leaves the stored lists alone
    EXPECT_EQ(SourceCount(m), 9u);
    nlohmann::json dump = BuildDump(*m.engine, false);
    const auto& d = dump["objects"]["NavUpdater"]["components"]["NavMeshUpdater"];
    EXPECT_EQ(d["surfaces"][0]["surface"], "NavSurface");
    EXPECT_EQ(d["surfaces"][0]["sources"], 9);
    EXPECT_EQ(d["refreshesInProgress"], 0);
}

TEST(NavMeshUpdater, AGoneObjectOpensTheWayThroughWhereItStood) {
    BlockMap m;
    m.Settle();
    const Vector3 south(0, 0, -12), north(0, 0, -4);
    const float around = m.WalkLength(south, north);
    ASSERT_GT(around, 0.0f);
    EXPECT_GT(around, 9.0f);  // round the 8 m pillar

    auto* helper = m.Get<GeometryHelperForNavMeshUpdater>("World/Pillar");
    EXPECT_EQ(helper->collectedList.size(), 1u);
    // the pillar's collider stays (a cleared heap keeps its body): only the build forgets it
    helper->UpdateGeometry(false);
    EXPECT_TRUE(helper->collectedList.empty());
    EXPECT_EQ(m.updater()->RefreshesInProgress(), 1);
    const int frames = m.FramesUntil([&] { return m.updater()->RefreshesInProgress() == 0; }, 60);
    // 0.1 s at 30 frames a second, then the seam's two-frame swap
    EXPECT_LE(frames, 3 + 1 + 2 + 1);
    EXPECT_FALSE(HasSourceOf(m, "World/Pillar"));
    EXPECT_NEAR(m.WalkLength(south, north), 8.0f, 0.5f);

    // a later change of the same object has nothing left to remove
    const size_t before = SourceCount(m);
    helper->UpdateGeometry(false);
    m.FramesUntil([&] { return m.updater()->RefreshesInProgress() == 0; }, 60);
    EXPECT_EQ(SourceCount(m), before);
    EXPECT_EQ(m.updater()->RefreshesDone(), 2);
}

TEST(NavMeshUpdater, ExceptedCollidersStayAndIncludedOnesLeaveAndComeBackOnlyInsideTheBounds) {
    BlockMap m([](nlohmann::json& doc) {
        // the pillar's helper: the west wall counted as its own, its own collider excepted
        for (auto& o : doc["objects"])
            if (o["name"] == "World")
                for (auto& c : o["children"])
                    if (c["name"] == "Pillar")
                        c["components"][1]["fields"] = {{"includeCollidersList", {"World/WallW"}},
                                                        {"exceptCollidersList", {"World/Pillar"}}};
    });
    m.Settle();
    auto* helper = m.Get<GeometryHelperForNavMeshUpdater>("World/Pillar");
    ASSERT_EQ(helper->collectedList.size(), 1u);
    EXPECT_EQ(helper->collectedList[0].get(), m.Get<Collider>("World/WallW"));

    // the wall lies outside the pillar's bounds: removed, and not collected again
    helper->UpdateGeometry(true);
    m.FramesUntil([&] { return m.updater()->RefreshesInProgress() == 0; }, 60);
    EXPECT_TRUE(HasSourceOf(m, "World/Pillar"));
    EXPECT_FALSE(HasSourceOf(m, "World/WallW"));

    // moved into the pillar's bounds it comes back with the next refresh
    m.Find("World/WallW")->transform()->SetPosition({0, 0.5f, -8});
    m.Find("World/WallW")->GetComponent<BoxCollider>()->size = {4, 1, 0.5f};
    helper->UpdateGeometry(true);
    m.FramesUntil([&] { return m.updater()->RefreshesInProgress() == 0; }, 60);
    EXPECT_TRUE(HasSourceOf(m, "World/WallW"));
    EXPECT_TRUE(HasSourceOf(m, "World/Pillar"));
}

TEST(NavMeshUpdater, TwoRefreshesWithinATenthOfASecondBothTakeEffect) {
    BlockMap m;
    m.Settle();
    m.Get<GeometryHelperForNavMeshUpdater>("World/Pillar")->UpdateGeometry(false);
    m.Frames(1);
    m.Get<GeometryHelperForNavMeshUpdater>("World/Gate")->UpdateGeometry(false);
    EXPECT_EQ(m.updater()->RefreshesInProgress(), 2);
    m.FramesUntil([&] { return m.updater()->RefreshesInProgress() == 0; }, 60);
    EXPECT_FALSE(HasSourceOf(m, "World/Pillar"));
    EXPECT_FALSE(HasSourceOf(m, "World/Gate/Leaf1/Barrier"));
    EXPECT_TRUE(m.Walkable({0, 0, -12}, {0, 0, 5}));
}

TEST(NavMeshUpdater, AHelperWithoutItsOwnColliderRefreshesNothing) {
    BlockMap m;
    m.Settle();
    GameObject* loose = m.engine->scene().CreateObject("Loose");
    auto* helper = loose->AddComponent<GeometryHelperForNavMeshUpdater>();
    helper->UpdateGeometry(true);
    ExpectLogged("Bounds collider not set");
    EXPECT_EQ(m.updater()->RefreshesInProgress(), 0);
}

TEST(NavMeshUpdater, ADestroyedColliderLeavesTheBuild) {
    BlockMap m;
    m.Settle();
    auto* helper = m.Get<GeometryHelperForNavMeshUpdater>("World/Pillar");
    helper->UpdateGeometry(false);
    // the object goes before the refresh runs: its source must not stay behind
    m.engine->scene().Destroy(m.Find("World/Pillar"));
    m.FramesUntil([&] { return m.updater()->RefreshesInProgress() == 0; }, 60);
    EXPECT_EQ(SourceCount(m), 8u);
    EXPECT_NEAR(m.WalkLength({0, 0, -12}, {0, 0, -4}), 8.0f, 0.5f);
}

}  // namespace
}  // namespace ash::test
