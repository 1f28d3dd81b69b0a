// The crowd's velocity planning against Detour's dtObstacleAvoidanceQuery: the same
// neighbours, walls and settings in both, and the same velocity, bit for bit, and the same
// number of samples, over crowded, walled-in, standing and overlapping cases; both ways of
// scoring a round (SIMD lanes and one sample at a time) are held against it.
#include <DetourCommon.h>
#include <DetourObstacleAvoidance.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "platform/navigation/detail/AvoidanceQuery.h"
#include "platform/time/Random.h"

namespace ash::test {
namespace {

struct Quality {
    unsigned char divs, rings, depth;
    float velBias;
};

// a point on the ground `dist` metres from `at`, in a random direction
void Around(Random& rng, const float* at, float dist, float* out) {
    const float a = rng.Range(0.0f, 6.2831853f);
    out[0] = at[0] + std::cos(a) * dist;
    out[1] = at[1] + rng.Range(-0.2f, 0.2f);
    out[2] = at[2] + std::sin(a) * dist;
}

void Velocity(Random& rng, float maxSpeed, float* out) {
    const float a = rng.Range(0.0f, 6.2831853f), s = rng.Range(0.0f, maxSpeed);
    out[0] = std::cos(a) * s;
    out[1] = 0;
    out[2] = std::sin(a) * s;
}

// a recorded sample: its velocity on the ground, its penalty and the penalty's parts
void Recorded(const dtObstacleAvoidanceDebugData& d, int i, float* out) {
    const float v[7] = {d.getSampleVelocity(i)[0],
                        d.getSampleVelocity(i)[2],
                        d.getSamplePenalty(i),
                        d.getSampleDesiredVelocityPenalty(i),
                        d.getSampleCurrentVelocityPenalty(i),
                        d.getSamplePreferredSidePenalty(i),
                        d.getSampleCollisionTimePenalty(i)};
    std::memcpy(out, v, sizeof(v));
}

// the crowd's weights with the given pattern
dtObstacleAvoidanceParams Settings(float velBias, unsigned char divs, unsigned char rings, unsigned char depth) {
    dtObstacleAvoidanceParams params{};
    params.velBias = velBias;
    params.weightDesVel = 2.0f;
    params.weightCurVel = 0.75f;
    params.weightSide = 0.75f;
    params.weightToi = 2.5f;
    params.horizTime = 2.5f;
    params.gridSize = 33;
    params.adaptiveDivs = divs;
    params.adaptiveRings = rings;
    params.adaptiveDepth = depth;
    return params;
}

TEST(AvoidanceQuery, PlansEveryVelocityAsDetoursQueryDoes) {
    // the game's four qualities, the crowd's default, and odd ones at the limits (with an
    // even number of divisions Detour's pattern holds a point it never wrote, so its
    // answers cannot be held against anything)
    const Quality qualities[] = {{5, 2, 1, 0.5f}, {5, 2, 2, 0.5f}, {7, 2, 3, 0.5f}, {7, 3, 3, 0.5f},
                                 {7, 2, 5, 0.4f}, {1, 1, 2, 0.5f}, {3, 4, 4, 0.3f}, {9, 1, 3, 0.6f},
                                 {31, 5, 2, 0.5f}, {0, 0, 0, 0.5f}};
    dtObstacleAvoidanceQuery* theirs = dtAllocObstacleAvoidanceQuery();
    ASSERT_TRUE(theirs->init(navdetail::AvoidanceQuery::kMaxCircles, navdetail::AvoidanceQuery::kMaxSegments));
    navdetail::AvoidanceQuery lanes(navdetail::AvoidanceQuery::Scoring::Lanes);
    navdetail::AvoidanceQuery plain(navdetail::AvoidanceQuery::Scoring::Plain);
    navdetail::AvoidanceQuery* const ours[] = {&lanes, &plain};
    ASSERT_TRUE(lanes.ready() && plain.ready());
    // each sample's penalties, as both record them
    dtObstacleAvoidanceDebugData* debugTheirs = dtAllocObstacleAvoidanceDebugData();
    dtObstacleAvoidanceDebugData* debugOurs = dtAllocObstacleAvoidanceDebugData();
    ASSERT_TRUE(debugTheirs->init(1024));
    ASSERT_TRUE(debugOurs->init(1024));
    Random rng(23);
    int moved = 0, stood = 0;
    for (int scenario = 0; scenario < 6000; ++scenario) {
        SCOPED_TRACE(scenario);
        const Quality& q = qualities[scenario % (sizeof(qualities) / sizeof(qualities[0]))];
        const dtObstacleAvoidanceParams params = Settings(q.velBias, q.divs, q.rings, q.depth);

        const float pos[3] = {rng.Range(-20.0f, 20.0f), rng.Range(-1.0f, 1.0f), rng.Range(-20.0f, 20.0f)};
        const float rad = rng.Range(0.2f, 0.6f);
        // some stand (no speed), some want nothing, some move at once
        const float vmax = scenario % 17 == 0 ? 0.0f : rng.Range(0.5f, 5.0f);
        float vel[3], dvel[3];
        Velocity(rng, vmax, vel);
        Velocity(rng, vmax, dvel);
        if (scenario % 11 == 0) dvel[0] = dvel[2] = 0;
        if (scenario % 13 == 0) vel[0] = vel[2] = 0;

        theirs->reset();
        for (auto* q : ours) q->reset();
        // a crowd around, near ones overlapping; one more than either takes now and then
        const int ncircles = rng.Range(0, navdetail::AvoidanceQuery::kMaxCircles + 2);
        for (int i = 0; i < ncircles; ++i) {
            float p[3], v[3], dv[3];
            const float r = rng.Range(0.2f, 0.6f);
            Around(rng, pos, i % 4 == 0 ? rng.Range(0.0f, rad + r) : rng.Range(0.3f, 6.0f), p);
            Velocity(rng, 4.0f, v);
            Velocity(rng, 4.0f, dv);
            if (i % 5 == 1) dtVcopy(v, vel);  // walking alongside: no relative motion
            theirs->addCircle(p, r, v, dv);
            for (auto* q : ours) q->addCircle(p, r, v, dv);
        }
        // walls around, some brushing the agent, some running along its velocity
        const int nsegments = rng.Range(0, navdetail::AvoidanceQuery::kMaxSegments + 2);
        for (int i = 0; i < nsegments; ++i) {
            float a[3], b[3];
            if (i % 4 == 0) {
                float mid[3];
                Around(rng, pos, rng.Range(0.0f, 0.012f), mid);
                const float dir = rng.Range(0.0f, 6.2831853f), half = rng.Range(0.1f, 3.0f);
                a[0] = mid[0] - std::cos(dir) * half, a[1] = mid[1], a[2] = mid[2] - std::sin(dir) * half;
                b[0] = mid[0] + std::cos(dir) * half, b[1] = mid[1], b[2] = mid[2] + std::sin(dir) * half;
            } else if (i % 4 == 1) {
                Around(rng, pos, rng.Range(0.3f, 3.0f), a);
                dtVmad(b, a, dvel, rng.Range(0.5f, 2.0f));
            } else {
                Around(rng, pos, rng.Range(0.3f, 6.0f), a);
                Around(rng, a, rng.Range(0.2f, 5.0f), b);
            }
            theirs->addSegment(a, b);
            for (auto* q : ours) q->addSegment(a, b);
        }

        float nvelTheirs[3] = {9, 9, 9};
        const int nsTheirs = theirs->sampleVelocityAdaptive(pos, rad, vmax, vel, dvel, nvelTheirs, &params, debugTheirs);
        float nvelOurs[3] = {7, 7, 7};
        for (auto* ourQuery : ours) {
            SCOPED_TRACE(ourQuery == &lanes ? "lanes" : "plain");
            nvelOurs[0] = nvelOurs[1] = nvelOurs[2] = 7;
            const int nsOurs = ourQuery->sampleVelocityAdaptive(pos, rad, vmax, vel, dvel, nvelOurs, &params, debugOurs);
            ASSERT_EQ(nsTheirs, nsOurs) << "divs " << +q.divs << ", rings " << +q.rings << ", depth " << +q.depth;
            ASSERT_EQ(std::memcmp(nvelTheirs, nvelOurs, sizeof(nvelOurs)), 0)
                << "divs " << +q.divs << ": " << nvelTheirs[0] << "," << nvelTheirs[2] << " / " << nvelOurs[0] << ","
                << nvelOurs[2];
            // every sample scored in full, with each of its penalties
            ASSERT_EQ(debugTheirs->getSampleCount(), debugOurs->getSampleCount());
            for (int i = 0; i < debugOurs->getSampleCount(); ++i) {
                float a[7], b[7];
                Recorded(*debugTheirs, i, a);
                Recorded(*debugOurs, i, b);
                ASSERT_EQ(std::memcmp(a, b, sizeof(a)), 0) << "sample " << i << ": penalty " << a[2] << " / " << b[2];
            }
            // and the same velocity without the record, which the crowd asks for
            float nvelBare[3] = {5, 5, 5};
            ASSERT_EQ(ourQuery->sampleVelocityAdaptive(pos, rad, vmax, vel, dvel, nvelBare, &params), nsOurs);
            ASSERT_EQ(std::memcmp(nvelTheirs, nvelBare, sizeof(nvelBare)), 0);
        }
        (nvelOurs[0] != 0 || nvelOurs[2] != 0 ? moved : stood)++;
    }
    // the cases were not all alike
    EXPECT_GT(moved, 3000);
    EXPECT_GT(stood, 100);
    dtFreeObstacleAvoidanceDebugData(debugTheirs);
    dtFreeObstacleAvoidanceDebugData(debugOurs);
    dtFreeObstacleAvoidanceQuery(theirs);
}

TEST(AvoidanceQuery, PassesOverASampleJustBelowTheBestWhereDetoursEarlyReturnDoes) {
    // Found by search: a sample whose full penalty rounds to just below the best so far,
    // while Detour's early test (no impact could beat the best) already gives up on it;
    // alone in the open, without the sample record, as the crowd asks
    struct Case {
        unsigned char divs, rings;
        float vmax, velX, velZ, dvelX, dvelZ;
    };
    const Case cases[] = {
        {5, 1, 0x1.ab6938p+0f, -0x1.f0c84p-1f, -0x1.0fb8f8p-1f, 0x1.1d1b84p+0f, -0x1.07bce2p+0f},
        {5, 1, 0x1.1c02f4p+0f, 0x1.57493ap-4f, 0x1.83f1ccp-3f, 0x1.83bb1ap-4f, -0x1.40613cp-3f},
    };
    dtObstacleAvoidanceQuery* theirs = dtAllocObstacleAvoidanceQuery();
    ASSERT_TRUE(theirs->init(navdetail::AvoidanceQuery::kMaxCircles, navdetail::AvoidanceQuery::kMaxSegments));
    for (const auto scoring : {navdetail::AvoidanceQuery::Scoring::Lanes, navdetail::AvoidanceQuery::Scoring::Plain}) {
        navdetail::AvoidanceQuery ours(scoring);
        for (const Case& c : cases) {
            SCOPED_TRACE(c.vmax);
            const dtObstacleAvoidanceParams params = Settings(0.5f, c.divs, c.rings, 3);
            const float pos[3] = {0, 0, 0}, vel[3] = {c.velX, 0, c.velZ}, dvel[3] = {c.dvelX, 0, c.dvelZ};
            theirs->reset();
            ours.reset();
            float nvelTheirs[3], nvelOurs[3];
            theirs->sampleVelocityAdaptive(pos, 0.4f, c.vmax, vel, dvel, nvelTheirs, &params, nullptr);
            ours.sampleVelocityAdaptive(pos, 0.4f, c.vmax, vel, dvel, nvelOurs, &params);
            EXPECT_EQ(std::memcmp(nvelTheirs, nvelOurs, sizeof(nvelOurs)), 0)
                << nvelTheirs[0] << "," << nvelTheirs[2] << " / " << nvelOurs[0] << "," << nvelOurs[2];
        }
    }
    dtFreeObstacleAvoidanceQuery(theirs);
}

}  // namespace
}  // namespace ash::test
