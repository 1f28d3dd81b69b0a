// The seam's crowd against Detour's dtCrowd: the same agents, requests and mesh changes
// in both, every agent compared bit for bit after every step, on one thread and on four.
#include <DetourCommon.h>
#include <DetourCrowd.h>

#include <cstring>
#include <sstream>

#include "NavTestSupport.h"
#include "platform/navigation/NavMeshData.h"
#include "platform/navigation/detail/Crowd.h"
#include "platform/navigation/detail/MeshStore.h"

namespace ash::test {
namespace {

using navdetail::Crowd;

constexpr int kSlots = 96;

// The first field where two agents differ ("" when none).
class AgentDiff {
public:
    std::string first;

    template <class T>
    void Bits(const char* name, const T* a, const T* b, int n = 1) {
        if (!first.empty() || std::memcmp(a, b, sizeof(T) * static_cast<size_t>(n)) == 0) return;
        std::ostringstream os;
        os << name << ":";
        for (int i = 0; i < n; ++i) os << " " << +a[i] << "/" << +b[i];
        first = os.str();
    }
};

std::string Compare(const dtCrowdAgent& a, const dtCrowdAgent& b) {
    AgentDiff d;
    d.Bits("active", &a.active, &b.active);
    if (!a.active || !b.active) return d.first;
    d.Bits("state", &a.state, &b.state);
    d.Bits("targetState", &a.targetState, &b.targetState);
    d.Bits("npos", a.npos, b.npos, 3);
    d.Bits("vel", a.vel, b.vel, 3);
    d.Bits("dvel", a.dvel, b.dvel, 3);
    d.Bits("nvel", a.nvel, b.nvel, 3);
    d.Bits("disp", a.disp, b.disp, 3);
    d.Bits("desiredSpeed", &a.desiredSpeed, &b.desiredSpeed);
    d.Bits("partial", &a.partial, &b.partial);
    d.Bits("topologyOptTime", &a.topologyOptTime, &b.topologyOptTime);
    d.Bits("nneis", &a.nneis, &b.nneis);
    for (int j = 0; j < std::min(a.nneis, b.nneis); ++j) {
        d.Bits("nei.idx", &a.neis[j].idx, &b.neis[j].idx);
        d.Bits("nei.dist", &a.neis[j].dist, &b.neis[j].dist);
    }
    d.Bits("ncorners", &a.ncorners, &b.ncorners);
    const int nc = std::min(a.ncorners, b.ncorners);
    d.Bits("cornerVerts", a.cornerVerts, b.cornerVerts, nc * 3);
    d.Bits("cornerFlags", a.cornerFlags, b.cornerFlags, nc);
    d.Bits("cornerPolys", a.cornerPolys, b.cornerPolys, nc);
    d.Bits("targetRef", &a.targetRef, &b.targetRef);
    d.Bits("targetPos", a.targetPos, b.targetPos, 3);
    d.Bits("targetReplan", &a.targetReplan, &b.targetReplan);
    d.Bits("targetReplanTime", &a.targetReplanTime, &b.targetReplanTime);
    const bool waiting = a.targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH;
    if (waiting) d.Bits("targetPathqRef", &a.targetPathqRef, &b.targetPathqRef);
    const int na = a.corridor.getPathCount(), nb = b.corridor.getPathCount();
    d.Bits("corridor.count", &na, &nb);
    d.Bits("corridor.path", a.corridor.getPath(), b.corridor.getPath(), std::min(na, nb));
    d.Bits("corridor.pos", a.corridor.getPos(), b.corridor.getPos(), 3);
    d.Bits("corridor.target", a.corridor.getTarget(), b.corridor.getTarget(), 3);
    const int sa = a.boundary.getSegmentCount(), sb = b.boundary.getSegmentCount();
    d.Bits("boundary.count", &sa, &sb);
    d.Bits("boundary.center", a.boundary.getCenter(), b.boundary.getCenter(), 3);
    for (int j = 0; j < std::min(sa, sb); ++j) d.Bits("boundary.segment", a.boundary.getSegment(j), b.boundary.getSegment(j), 6);
    return d.first;
}

dtCrowdAgentParams Params(int i) {
    dtCrowdAgentParams p{};
    p.radius = 0.3f + 0.05f * static_cast<float>(i % 5);
    p.height = 2.0f;
    p.maxAcceleration = 8.0f;
    p.maxSpeed = 3.0f + 0.25f * static_cast<float>(i % 4);
    p.collisionQueryRange = p.radius * 12.0f;
    p.pathOptimizationRange = p.radius * 30.0f;
    p.separationWeight = (i % 3 == 0) ? 2.0f : 0.0f;
    // every combination of the steering flags turns up
    p.updateFlags = static_cast<unsigned char>(DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO);
    if (i % 2 == 0) p.updateFlags |= DT_CROWD_ANTICIPATE_TURNS;
    if (i % 3 == 0) p.updateFlags |= DT_CROWD_SEPARATION;
    if (i % 7 == 3) p.updateFlags &= static_cast<unsigned char>(~DT_CROWD_OBSTACLE_AVOIDANCE);
    if (i % 5 == 4) p.updateFlags &= static_cast<unsigned char>(~DT_CROWD_OPTIMIZE_VIS);
    if (i % 11 == 6) p.updateFlags &= static_cast<unsigned char>(~DT_CROWD_OPTIMIZE_TOPO);
    p.obstacleAvoidanceType = static_cast<unsigned char>(i % 4);
    p.queryFilterType = static_cast<unsigned char>(i % 2);
    return p;
}

class CrowdDifferentialTest : public ::testing::TestWithParam<int>, public NavWorld {
protected:
    dtNavMesh* mesh = nullptr;
    dtNavMeshQuery* query = nullptr;
    dtCrowd* lib = nullptr;
    std::unique_ptr<Crowd> own;
    dtQueryFilter filter;
    int step = 0;
    int threadsBefore = NavMeshSystem::WorkerThreads();
    int parallelFromBefore = NavMeshSystem::ParallelFrom();

    void SetUp() override {
        NavMeshSystem::SetWorkerThreads(GetParam());
        NavMeshSystem::SetParallelFrom(1);  // every step over the workers, however few walk
        Ground(44, 44);
        WallAlongZ("WallA", -6, -14, 10);
        WallAlongZ("WallB", 6, -10, 14);
        Box("Block", {0, 1.5f, 0}, {3, 3, 3});
        Box("Pillar", {-13, 1.5f, 12}, {2, 3, 2});
        WallAlongZ("WallC", -12, -8, 20);
        WallAlongZ("WallD", 12, -20, 6);
        // a closed pen in the south-west corner: a target inside it has only partial paths
        Box("PenN", {-17, 1.5f, -13}, {8, 3, 1});
        Box("PenE", {-13, 1.5f, -17}, {1, 3, 8});
        Box("PenS", {-17, 1.5f, -21}, {8, 3, 1});
        Box("PenW", {-21, 1.5f, -17}, {1, 3, 8});
        Surface();
        engine->Step();
        auto live = nav().liveData();
        ASSERT_EQ(live.size(), 1u);
        mesh = live[0]->store().nav();
        query = live[0]->store().query();
        ASSERT_NE(mesh, nullptr);
        lib = dtAllocCrowd();
        own = std::make_unique<Crowd>();
        ASSERT_TRUE(lib->init(kSlots, 2.0f, mesh));
        ASSERT_TRUE(own->init(kSlots, 2.0f, mesh));
        // avoidance qualities and filters set alike in both
        const unsigned char divs[4] = {5, 5, 7, 7}, rings[4] = {2, 2, 2, 3}, depth[4] = {1, 2, 3, 3};
        dtObstacleAvoidanceParams p = *lib->getObstacleAvoidanceParams(0);
        for (int i = 0; i < 4; ++i) {
            p.velBias = 0.5f;
            p.adaptiveDivs = divs[i];
            p.adaptiveRings = rings[i];
            p.adaptiveDepth = depth[i];
            lib->setObstacleAvoidanceParams(i, &p);
            own->setObstacleAvoidanceParams(i, &p);
        }
        lib->getEditableFilter(1)->setAreaCost(0, 3.0f);
        own->getEditableFilter(1)->setAreaCost(0, 3.0f);
    }
    void TearDown() override {
        dtFreeCrowd(lib);
        NavMeshSystem::SetWorkerThreads(threadsBefore);
        NavMeshSystem::SetParallelFrom(parallelFromBefore);
    }

    dtPolyRef Nearest(float x, float z, float* at) {
        const float p[3] = {x, 0, z}, ext[3] = {2, 4, 2};
        dtPolyRef ref = 0;
        query->findNearestPoly(p, ext, &filter, &ref, at);
        return ref;
    }
    void Add(int i, float x, float z) {
        const float p[3] = {x, 0, z};
        dtCrowdAgentParams ap = Params(i);
        ASSERT_EQ(lib->addAgent(p, &ap), own->addAgent(p, &ap));
    }
    void Target(int idx, float x, float z) {
        float at[3];
        dtPolyRef ref = Nearest(x, z, at);
        ASSERT_EQ(lib->requestMoveTarget(idx, ref, at), own->requestMoveTarget(idx, ref, at));
    }
    // both stepped, then every slot compared; false at the first difference
    bool StepAndCompare(float dt) {
        lib->update(dt, nullptr);
        // the mesh's tile changes, as the system hands them: corners kept while nothing changed
        own->setTileChanges(nav().liveData()[0]->store().tileChanges());
        own->update(dt);
        ++step;
        for (int i = 0; i < kSlots; ++i) {
            std::string d = Compare(*lib->getAgent(i), *own->getAgent(i));
            if (!d.empty()) {
                ADD_FAILURE() << "step " << step << ", agent " << i << ": " << d << " (library/ours)";
                return false;
            }
        }
        EXPECT_EQ(lib->getVelocitySampleCount(), own->getVelocitySampleCount()) << "step " << step;
        return true;
    }
};

TEST_P(CrowdDifferentialTest, EveryAgentMatchesDetoursCrowdStepByStep) {
    // two groups cross the walls' gaps towards each other's side
    for (int i = 0; i < 64; ++i) {
        const float row = static_cast<float>(i / 8), col = static_cast<float>(i % 8);
        const bool west = i % 2 == 0;
        Add(i, (west ? -18.0f : 16.0f) + col * 0.3f, -14.0f + row * 3.6f + col * 0.2f);
    }
    for (int i = 0; i < 64; ++i) Target(i, i % 2 == 0 ? 17.0f : -17.0f, 14.0f - static_cast<float>(i % 16) * 1.8f);
    const float dt = 1.0f / 30.0f;
    int active = 0;
    // what the scenario went through: searches in the path queue, replans, parts of paths,
    // corridors down to one polygon with corners to cut towards
    int queued = 0, replans = 0, partial = 0, sideways = 0, onePolygon = 0;
    int looped = -1;  // the agent whose corridor turns back (from step 400)
    for (int s = 0; s < 900; ++s) {
        if (s == 120) {  // half of them change their minds, some towards the closed pen
            for (int i = 0; i < 64; i += 2) {
                if (i % 8 == 0)
                    Target(i, -17.0f, -17.0f);
                else
                    Target(i, 0.0f + static_cast<float>(i % 5), -17.0f + static_cast<float>(i % 3));
            }
        }
        if (s == 200) {  // some leave, newcomers take their slots and more
            for (int i = 5; i < 64; i += 9) {
                lib->removeAgent(i);
                own->removeAgent(i);
            }
            for (int i = 0; i < 12; ++i) Add(64 + i, -10.0f + static_cast<float>(i), 18.0f);
            for (int i = 0; i < kSlots; ++i)
                if (lib->getAgent(i)->active && lib->getAgent(i)->targetState == DT_CROWDAGENT_TARGET_NONE) Target(i, 10.0f, -18.0f);
        }
        if (s == 260) {  // stops, a velocity walker, changed parameters
            for (int i = 1; i < 64; i += 10) {
                lib->resetMoveTarget(i);
                own->resetMoveTarget(i);
            }
            const float v[3] = {1.0f, 0, -0.5f};
            lib->requestMoveVelocity(3, v);
            own->requestMoveVelocity(3, v);
            dtCrowdAgentParams ap = Params(17);
            ap.maxSpeed = 0;
            lib->updateAgentParameters(7, &ap);
            own->updateAgentParameters(7, &ap);
        }
        if (s == 300) {  // one put somewhere else by hand, its path reset
            float at[3];
            dtPolyRef ref = Nearest(-2.0f, 16.0f, at);
            for (dtCrowdAgent* ag : {lib->getEditableAgent(9), own->getEditableAgent(9)}) {
                ag->corridor.reset(ref, at);
                ag->boundary.reset();
                dtVcopy(ag->npos, at);
                dtVset(ag->vel, 0, 0, 0);
            }
            Target(9, 15.0f, 15.0f);
            // one that stands (no speed) with a target across the field, where the crate
            // lands: its corridor stays as it is, so its corners are kept step after step
            const float at2[3] = {10.0f, 0, 13.0f};
            dtCrowdAgentParams still = Params(80);
            still.maxSpeed = 0;
            still.updateFlags &= static_cast<unsigned char>(~DT_CROWD_SEPARATION);
            const int stander = lib->addAgent(at2, &still);
            ASSERT_EQ(stander, own->addAgent(at2, &still));
            Target(stander, 10.0f, 2.0f);
        }
        if (s == 400) {  // two put by hand, standing, where the move along the mesh still changes them
            dtCrowdAgentParams still = Params(81);
            still.maxSpeed = 0;
            still.updateFlags = 0;
            // one above the ground: the move brings it down to the surface
            const float up[3] = {-3.0f, 0, 12.0f};
            const int raised = lib->addAgent(up, &still);
            ASSERT_EQ(raised, own->addAgent(up, &still));
            float at[3];
            dtPolyRef ref = Nearest(up[0], up[2], at);
            at[1] += 0.4f;
            for (dtCrowdAgent* ag : {lib->getEditableAgent(raised), own->getEditableAgent(raised)}) {
                ag->corridor.reset(ref, at);
                dtVcopy(ag->npos, at);
            }
            // one that stands still on its own polygon until its corridor is made to turn
            // back onto that polygon (below): the move then cuts the loop
            const float there[3] = {-2.0f, 0, 2.0f};
            looped = lib->addAgent(there, &still);
            ASSERT_EQ(looped, own->addAgent(there, &still));
        }
        if (s == 410) {
            const dtPathCorridor& c = lib->getAgent(looped)->corridor;
            const dtPolyRef first = c.getFirstPoly();
            float at[3], far[3];
            dtVcopy(at, c.getPos());
            const dtPolyRef end = Nearest(-2.0f, -6.0f, far);
            dtPolyRef path[8];
            int npath = 0;
            query->findPath(first, end, at, far, &filter, path, &npath, 8);
            ASSERT_GE(npath, 2);
            const dtPolyRef loop[3] = {first, path[1], first};
            for (dtCrowdAgent* ag : {lib->getEditableAgent(looped), own->getEditableAgent(looped)}) {
                ag->corridor.setCorridor(at, loop, 3);  // where it stands, bit for bit
                ag->targetRef = first;
                dtVcopy(ag->targetPos, at);
                ag->targetState = DT_CROWDAGENT_TARGET_VALID;
            }
        }
        if (s == 330) {  // a crate lands across the eastern gap: paths through it go
            GameObject* crate = Box("Crate", {10, 1.0f, 8}, {4, 2, 4});
            auto* cut = crate->AddComponent<NavMeshObstacle>();
            cut->carving = true;
            cut->carveOnlyStationary = false;  // cut in at once, within the steps below
        }
        if (s >= 330 && s <= 340) {  // the carve happens between two crowd steps, in the same mesh
            engine->Step();
            ASSERT_EQ(nav().liveData()[0]->store().nav(), mesh);
        }
        if (!StepAndCompare(dt)) break;
        if (s == 410) {
            EXPECT_EQ(lib->getAgent(looped)->corridor.getPathCount(), 1);  // the loop was cut
        }
        active = 0;
        for (int i = 0; i < kSlots; ++i) {
            const dtCrowdAgent* ag = lib->getAgent(i);
            if (!ag->active) continue;
            ++active;
            queued += ag->targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH ? 1 : 0;
            replans += ag->targetReplan ? 1 : 0;
            partial += ag->partial ? 1 : 0;
            sideways += ag->nneis > 0 && ag->nvel[0] * ag->dvel[2] - ag->nvel[2] * ag->dvel[0] != 0 ? 1 : 0;
            onePolygon += (ag->params.updateFlags & DT_CROWD_OPTIMIZE_VIS) && ag->ncorners > 0 && ag->corridor.getPathCount() == 1;
        }
    }
    EXPECT_GT(queued, 0);
    EXPECT_GT(replans, 0);
    EXPECT_GT(partial, 0);
    EXPECT_GT(sideways, 0);
    EXPECT_GT(onePolygon, 0);
    EXPECT_GT(active, 60);
    // standing agents had moves along the mesh left out
    EXPECT_GT(own->stillMovesKept(), 1000);
    // the scenario did move people
    int walked = 0;
    for (int i = 0; i < kSlots; ++i) {
        const dtCrowdAgent* ag = lib->getAgent(i);
        if (ag->active && ag->npos[0] > 0) ++walked;
    }
    EXPECT_GT(walked, 10);
}

INSTANTIATE_TEST_SUITE_P(Threads, CrowdDifferentialTest, ::testing::Values(1, 4));

}  // namespace
}  // namespace ash::test
