// Refreshing a live mesh: in the background with a fixed swap frame, and only the tiles that changed.
#include "NavTestSupport.h"
#include "tests/support/LogClaims.h"

namespace ash::test {
namespace {

// A wall across the whole ground closes the east from the west.
class ClosedMapTest : public ::testing::Test, public NavWorld {
protected:
    NavMeshSurface* surface = nullptr;
    GameObject* wall = nullptr;
    void SetUp() override {
        Ground();
        // x 4.5–5.5 lies inside one tile column (tiles are 64 cells of a sixth of a metre)
        wall = WallAlongZ("Wall", 5, -21, 21);
        surface = Surface();
        ASSERT_FALSE(NavMesh::HasPath({-10, 0, 0}, {15, 0, 0}));
    }
};

TEST_F(ClosedMapTest, BoundedRebuildAfterRemovingTheWallOpensTheStraightPath) {
    std::shared_ptr<NavMeshData> data = surface->navMeshData();
    const Bounds world = data->sourceBounds();
    const int tiles = data->tileCount();
    wall->SetActive(false);

    auto op = NavMeshBuilder::UpdateNavMeshDataAsync(data, surface->GetBuildSettings(), surface->CollectSources(), world);
    ASSERT_TRUE(op);
    const long long started = engine->frameCount();
    EXPECT_FALSE(op->isDone());
    EXPECT_EQ(nav().pendingBuilds(), 1);
    // until the swap the old mesh stays in use
    while (!op->isDone()) {
        EXPECT_FALSE(NavMesh::HasPath({-10, 0, 0}, {15, 0, 0}));
        engine->Step();
        ASSERT_LE(engine->frameCount(), started + 10);
    }
    EXPECT_EQ(engine->frameCount(), started + NavMeshSystem::kSwapDelayFrames);
    EXPECT_TRUE(op->succeeded());
    EXPECT_EQ(nav().pendingBuilds(), 0);

    NavMeshPath path;
    ASSERT_TRUE(NavMesh::CalculatePath({-10, 0, 0}, {15, 0, 0}, NavMesh::AllAreas, path));
    EXPECT_EQ(path.status, NavMeshPathStatus::PathComplete);
    EXPECT_NEAR(path.Length(), 25.0f, 0.05f);
    EXPECT_EQ(path.corners.size(), 2u);
    // only the column of tiles under the wall was rebuilt
    EXPECT_EQ(data->lastRebuiltTiles(), 4);
    EXPECT_EQ(data->tileCount(), tiles);
    EXPECT_EQ(data->sourceBounds().center, world.center);
}

TEST_F(ClosedMapTest, RefreshesOfOneMeshTakeEffectInTheOrderStarted) {
    std::shared_ptr<NavMeshData> data = surface->navMeshData();
    const Bounds world = data->sourceBounds();
    const NavMeshBuildSettings settings = surface->GetBuildSettings();
    GameObject* second = WallAlongZ("Second", -5, -21, 21);
    auto withSecond = surface->CollectSources();
    auto opA = NavMeshBuilder::UpdateNavMeshDataAsync(data, settings, withSecond, world);
    wall->SetActive(false);
    second->SetActive(false);
    auto opB = NavMeshBuilder::UpdateNavMeshDataAsync(data, settings, surface->CollectSources(), world);
    const long long started = engine->frameCount();
    long long doneA = 0, doneB = 0;
    for (int i = 0; i < 10 && !(doneA && doneB); ++i) {
        engine->Step();
        if (opA->isDone() && !doneA) doneA = engine->frameCount();
        if (opB->isDone() && !doneB) doneB = engine->frameCount();
        if (doneA && !doneB) {
            // between the two: the first refresh's mesh, with both walls
            EXPECT_FALSE(NavMesh::HasPath({-10, 0, 0}, {0, 0, 0}));
        }
    }
    EXPECT_EQ(doneA, started + NavMeshSystem::kSwapDelayFrames);
    EXPECT_EQ(doneB, doneA + NavMeshSystem::kSwapDelayFrames);
    EXPECT_TRUE(NavMesh::HasPath({-10, 0, 0}, {15, 0, 0}));
}

TEST_F(ClosedMapTest, AgentsOnRebuiltTilesKeepWalking) {
    // one agent walks north along the wall's tile column while the wall is taken away
    NavMeshAgent* a = Agent("Walker", {7, 0, -15});
    ASSERT_TRUE(a->SetDestination({7, 0, 15}));
    engine->RunFor(1.0);
    wall->SetActive(false);
    auto op = surface->UpdateNavMesh(surface->navMeshData());
    RunUntil([&] { return op->isDone(); }, 2);
    ASSERT_TRUE(op->isDone());
    EXPECT_TRUE(a->isOnNavMesh());
    RunUntil([&] { return !a->pathPending() && a->remainingDistance() <= 0.1f; }, 20);
    EXPECT_LT(Flat(a->transform()->position(), {7, 0, 15}), 0.2f);
    // and now it can cross where the wall stood
    ASSERT_TRUE(a->SetDestination({-10, 0, 15}));
    RunUntil([&] { return !a->pathPending() && a->remainingDistance() <= 0.1f; }, 20);
    EXPECT_LT(Flat(a->transform()->position(), {-10, 0, 15}), 0.2f);
}

TEST_F(ClosedMapTest, AgentsStayOnAMeshRebuiltWithOtherSettingsOrAGrownVolume) {
    NavMeshAgent* a = Agent("Walker", {-15, 0, -15});
    ASSERT_TRUE(a->SetDestination({-15, 0, 15}));
    engine->RunFor(1.0);
    std::shared_ptr<NavMeshData> data = surface->navMeshData();
    // wider agents: every tile is new, and so is the mesh object under the crowd
    surface->agentRadius = 0.8f;
    ASSERT_TRUE(NavMeshBuilder::UpdateNavMeshData(*data, surface->GetBuildSettings(), surface->CollectSources(),
                                                  data->sourceBounds()));
    EXPECT_NEAR(data->buildSettings().agentRadius, 0.8f, 1e-6f);
    EXPECT_TRUE(a->SetDestination({-15, 0, 15}));
    engine->RunFor(1.0);
    // a far larger ground: more tiles than the mesh had room for
    Box("Plain", {0, -0.5f, 0}, {400, 1, 400});
    ASSERT_TRUE(NavMeshBuilder::UpdateNavMeshData(*data, surface->GetBuildSettings(), surface->CollectSources(), Bounds()));
    EXPECT_GT(data->tileCount(), 500);  // 400 m at 17 m a tile
    RunUntil([&] { return !a->pathPending() && a->remainingDistance() <= 0.1f; }, 30);
    EXPECT_LT(Flat(a->transform()->position(), {-15, 0, 15}), 0.2f);
    NavMeshHit hit;
    EXPECT_TRUE(NavMesh::SamplePosition({150, 0, 150}, hit, 0.5f, NavMesh::AllAreas));
}

TEST(NavMeshRefreshTest, RefreshingOneTileGivesTheSameMeshAsAFullBuild) {
    NavWorld w;
    w.Ground(60, 60);
    std::vector<GameObject*> crates;
    for (int i = 0; i < 12; ++i)
        crates.push_back(w.Box("Crate" + std::to_string(i), {-25.0f + 4.3f * i, 1.0f, -20.0f + 3.7f * i}, {2, 2, 1.5f}));
    NavMeshSurface* s = w.Surface();
    std::shared_ptr<NavMeshData> refreshed = s->navMeshData();
    const Bounds world = refreshed->sourceBounds();
    const NavMeshBuildSettings settings = s->GetBuildSettings();

    // move one crate by a metre, well inside its tile, and refresh in place
    crates[6]->transform()->SetPosition({-25.0f + 4.3f * 6 + 1.0f, 1.0f, -20.0f + 3.7f * 6});
    auto sources = s->CollectSources();
    ASSERT_TRUE(NavMeshBuilder::UpdateNavMeshData(*refreshed, settings, sources, world));
    EXPECT_GE(refreshed->lastRebuiltTiles(), 1);
    EXPECT_LE(refreshed->lastRebuiltTiles(), 4);
    auto full = NavMeshBuilder::BuildNavMeshData(settings, sources, world);
    EXPECT_EQ(full->lastRebuiltTiles(), full->tileCount());  // every tile built (none is empty)
    EXPECT_EQ(full->tileCount(), refreshed->tileCount());

    auto probe = [&](std::vector<Vector3>& points, std::vector<float>& lengths) {
        NavMeshHit hit;
        for (float z = -29; z <= 29; z += 0.9f)
            for (float x = -29; x <= 29; x += 0.9f)
                points.push_back(NavMesh::SamplePosition({x, 0.5f, z}, hit, 0.6f, NavMesh::AllAreas) ? hit.position
                                                                                                   : Vector3(-1, -1, -1));
        NavMeshPath p;
        for (int i = 0; i < 10; ++i) {
            NavMesh::CalculatePath({-28, 0, -28.0f + 5.5f * i}, {28, 0, 27.0f - 5.5f * i}, NavMesh::AllAreas, p);
            lengths.push_back(p.Length());
        }
    };
    std::vector<Vector3> pa, pb;
    std::vector<float> la, lb;
    probe(pa, la);
    s->SetNavMeshData(full);
    probe(pb, lb);
    ASSERT_EQ(pa.size(), pb.size());
    int differ = 0;
    for (size_t i = 0; i < pa.size(); ++i) differ += !(pa[i] == pb[i]);
    EXPECT_EQ(differ, 0);
    EXPECT_EQ(la, lb);
}

TEST(NavMeshRefreshTest, SmallerVolumeDropsTheTilesOutsideIt) {
    NavWorld w;
    w.Ground(60, 60);
    NavMeshSurface* s = w.Surface();
    auto data = s->navMeshData();
    const int before = data->tileCount();
    NavMeshHit hit;
    ASSERT_TRUE(NavMesh::SamplePosition({25, 0, 25}, hit, 0.5f, NavMesh::AllAreas));
    Bounds west({-15, 0, 0}, {30, 4, 60});
    ASSERT_TRUE(NavMeshBuilder::UpdateNavMeshData(*data, s->GetBuildSettings(), s->CollectSources(), west));
    EXPECT_LT(data->tileCount(), before);
    EXPECT_FALSE(NavMesh::SamplePosition({25, 0, 25}, hit, 0.5f, NavMesh::AllAreas));
    EXPECT_TRUE(NavMesh::SamplePosition({-15, 0, 25}, hit, 0.5f, NavMesh::AllAreas));
    // the mesh ends at the volume's edge (less the agent's radius)
    ASSERT_TRUE(NavMesh::SamplePosition({3, 0, 0}, hit, 5.0f, NavMesh::AllAreas));
    EXPECT_LE(hit.position.x, 0.0f);
    EXPECT_GT(hit.position.x, -1.0f);
}

TEST(NavMeshRefreshTest, VolumeSurfaceBuildsOnlyInsideItsBox) {
    NavWorld w;
    w.Ground(60, 60);
    GameObject* go = w.scene().CreateObject("Island");
    go->transform()->SetPosition({10, 0, 10});
    auto* s = go->AddComponent<NavMeshSurface>();
    s->collectObjects = CollectObjects::Volume;
    s->size = {8, 4, 8};
    s->center = {0, 0, 0};
    s->BuildNavMesh();
    NavMeshHit hit;
    EXPECT_TRUE(NavMesh::SamplePosition({10, 0, 10}, hit, 0.5f, NavMesh::AllAreas));
    EXPECT_FALSE(NavMesh::SamplePosition({0, 0, 0}, hit, 2.0f, NavMesh::AllAreas));
    EXPECT_NEAR(s->navMeshData()->sourceBounds().center.x, 10.0f, 1e-4f);
}

TEST(NavMeshRefreshTest, BadRequestsAreLoggedAndReportedDone) {
    NavWorld w;
    w.Ground();
    NavMeshSurface* s = w.Surface();
    auto op = NavMeshBuilder::UpdateNavMeshDataAsync(nullptr, s->GetBuildSettings(), {}, Bounds());
    ASSERT_TRUE(op);
    EXPECT_TRUE(op->isDone());
    EXPECT_FALSE(op->succeeded());
    ExpectLogged("no mesh data");
    // an empty source list with no volume empties the mesh, and says so only by its tiles
    auto data = s->navMeshData();
    auto op2 = NavMeshBuilder::UpdateNavMeshDataAsync(data, s->GetBuildSettings(), {}, Bounds());
    w.RunUntil([&] { return op2->isDone(); }, 1);
    ASSERT_TRUE(op2->isDone());
    EXPECT_EQ(data->tileCount(), 0);
    // a volume needing millions of tiles is refused, not attempted
    auto op3 = NavMeshBuilder::UpdateNavMeshDataAsync(data, s->GetBuildSettings(), {}, Bounds({0, 0, 0}, {1e6f, 10, 1e6f}));
    w.RunUntil([&] { return op3->isDone(); }, 1);
    ASSERT_TRUE(op3->isDone());
    EXPECT_FALSE(op3->succeeded());
    ExpectLogged("million tiles");
}

}  // namespace
}  // namespace ash::test
