// The same scene and the same seed give the same walk, bit for bit, background builds
// included, whatever the number of threads the agents' step runs on.
#include "NavTestSupport.h"

namespace ash::test {
namespace {

// RunCrowd builds a walled world from a seed, sends fifty agents through it and records their
// positions and remaining distances after each simulated second. The test runs it on one worker
// thread and again on five, then compares the recordings second by second. A run with another seed
// must end elsewhere, so equal recordings cannot come from a walk that ignores the seed.
struct Snapshot {
    std::vector<Vector3> positions;
    std::vector<float> remaining;
    bool operator==(const Snapshot&) const = default;
};

std::vector<Snapshot> RunCrowd(uint64_t seed) {
    NavWorld w(seed);
    w.Ground(60, 60);
    w.WallAlongZ("WallA", -8, -30, 18);
    w.WallAlongZ("WallB", 8, -18, 30);
    for (int i = 0; i < 5; ++i) {
        GameObject* o = w.scene().CreateObject("Obstacle" + std::to_string(i));
        o->transform()->SetPosition({-20.0f + 10.0f * i, 1, 20.0f - 9.0f * i});
        auto* ob = o->AddComponent<NavMeshObstacle>();
        ob->size = {2, 2, 2};
        // Obstacles 0, 2 and 4 cut the mesh while 1 and 3 are left for agents to steer around, so
        // both ways of avoiding are compared.
        ob->carving = (i % 2) == 0;
    }
    GameObject* gate = w.Box("Gate", {0, 1.5f, 0}, {6, 3, 1});
    NavMeshSurface* surface = w.Surface();
    Random& rnd = w.engine->random();
    std::vector<NavMeshAgent*> agents;
    for (int i = 0; i < 50; ++i) {
        // Elements of a braced list are evaluated left to right, so x is drawn before z and the
        // sequence of draws is fixed.
        Vector3 at{rnd.Range(-28.0f, 28.0f), 0, rnd.Range(-28.0f, 28.0f)};
        NavMeshAgent* a = w.Agent("Agent" + std::to_string(i), at, rnd.Range(2.5f, 5.0f));
        a->stoppingDistance = rnd.Range(0.0f, 1.0f);
        agents.push_back(a);
    }
    std::vector<Snapshot> out;
    for (int second = 0; second < 12; ++second) {
        for (NavMeshAgent* a : agents)
            if (second % 4 == 0) a->SetDestination({rnd.Range(-28.0f, 28.0f), 0, rnd.Range(-28.0f, 28.0f)});
        if (second == 3) {
            // The rebuild starts while agents are walking and its operation is not waited for, so
            // the following snapshots also depend on when the new mesh arrives.
            gate->SetActive(false);
            surface->UpdateNavMesh(surface->navMeshData());
        }
        w.engine->RunFor(1.0);
        Snapshot s;
        for (NavMeshAgent* a : agents) {
            s.positions.push_back(a->transform()->position());
            s.remaining.push_back(a->remainingDistance());
        }
        out.push_back(std::move(s));
    }
    return out;
}

TEST(NavDeterminismTest, FiftyAgentsWalkTheSameWayTwiceOnAnyNumberOfThreads) {
    const int threads = NavMeshSystem::WorkerThreads();
    const int parallelFrom = NavMeshSystem::ParallelFrom();
    NavMeshSystem::SetWorkerThreads(1);
    std::vector<Snapshot> a = RunCrowd(7);
    NavMeshSystem::SetWorkerThreads(5);
    NavMeshSystem::SetParallelFrom(1);  // fifty agents are shared out too
    std::vector<Snapshot> b = RunCrowd(7);
    // These settings are static and outlive the test, so they go back before the first ASSERT,
    // which could return early.
    NavMeshSystem::SetWorkerThreads(threads);
    NavMeshSystem::SetParallelFrom(parallelFrom);
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i) {
        ASSERT_EQ(a[i].positions.size(), 50u);
        for (size_t k = 0; k < a[i].positions.size(); ++k) {
            EXPECT_EQ(a[i].positions[k], b[i].positions[k]) << "second " << i << " agent " << k;
        }
        EXPECT_TRUE(a[i].remaining == b[i].remaining) << "second " << i;
    }
    // and the agents did walk
    int moved = 0;
    // Each comparison adds 0 or 1. The distance runs from the end of the first second to the end
    // of the twelfth, and up to nine agents may finish near where they were.
    for (size_t k = 0; k < 50; ++k) moved += Vector3::Distance(a.front().positions[k], a.back().positions[k]) > 1.0f;
    EXPECT_GT(moved, 40);
    // a different seed gives a different walk (the test would not notice otherwise)
    std::vector<Snapshot> c = RunCrowd(8);
    EXPECT_FALSE(a.back() == c.back());
}

}  // namespace
}  // namespace ash::test
