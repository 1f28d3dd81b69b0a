// The crowd's neighbour grid against Detour's dtProximityGrid: the same items in both, and
// every query answered with the same ids in the same order, across clears, from its cell
// index and from its hash chains alike.
#include <DetourProximityGrid.h>
#include <gtest/gtest.h>

#include <vector>

#include "platform/navigation/detail/ProximityGrid.h"
#include "platform/time/Random.h"

namespace ash::test {
namespace {

TEST(ProximityGrid, AnswersEveryQueryAsDetoursGridDoes) {
    struct Case {
        const char* name;
        int pool;     // cell entries the grids hold
        int items;    // ids entered per round
        float spread; // metres the items are scattered over
        float size;   // largest half-width of an item
        int maxIds;
        int ids;       // distinct ids: fewer than the items enters some twice
        bool indexed;  // whether the cell index can answer (else the chains do)
    };
    const Case cases[] = {
        {"sparse", 4096, 40, 60, 0.6f, 32, 40, true},
        {"dense: more ids in range than a query returns", 4096, 600, 12, 0.6f, 32, 600, true},
        {"pool runs out mid-round", 64, 200, 20, 1.5f, 32, 200, true},
        {"beyond the cells a short can name", 4096, 60, 200000, 0.6f, 32, 60, false},
        {"cells far apart within a short", 4096, 60, 15000, 0.6f, 32, 60, false},
        {"large items over many cells", 4096, 30, 30, 6.0f, 8, 30, true},
        {"ids entered twice", 4096, 300, 15, 1.5f, 32, 120, false},
        {"no room for any id", 4096, 50, 10, 1.0f, 0, 50, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dtProximityGrid* theirs = dtAllocProximityGrid();
        ASSERT_TRUE(theirs->init(c.pool, 1.8f));
        navdetail::ProximityGrid ours;
        ours.init(c.pool, 1.8f);
        Random rng(11);
        for (int round = 0; round < 4; ++round) {
            theirs->clear();
            ours.clear();
            for (int i = 0; i < c.items; ++i) {
                const float x = rng.Range(-c.spread, c.spread), z = rng.Range(-c.spread, c.spread);
                const float r = rng.Range(0.05f, c.size);
                const auto id = static_cast<unsigned short>(i % c.ids);
                theirs->addItem(id, x - r, z - r, x + r, z + r);
                ours.addItem(id, x - r, z - r, x + r, z + r);
            }
            // every other round unindexed: the chains answer those
            const bool index = round % 2 == 0;
            if (index) ours.index();
            ASSERT_EQ(ours.indexed(), index && c.indexed) << "round " << round;
            for (int q = 0; q < 200; ++q) {
                // a third of the queries reach beyond the items, some far beyond
                const float reach = c.spread * (q % 3 == 0 ? 1.5f : 1.0f) + (q % 7 == 0 ? 40.0f : 0.0f);
                const float x = rng.Range(-reach, reach), z = rng.Range(-reach, reach);
                const float range = rng.Range(0.5f, 8.0f);
                std::vector<unsigned short> a(static_cast<size_t>(c.maxIds) + 1), b(static_cast<size_t>(c.maxIds) + 1);
                const int na = theirs->queryItems(x - range, z - range, x + range, z + range, a.data(), c.maxIds);
                const int nb = ours.queryItems(x - range, z - range, x + range, z + range, b.data(), c.maxIds);
                a.resize(static_cast<size_t>(na));
                b.resize(static_cast<size_t>(nb));
                ASSERT_EQ(a, b) << "round " << round << ", query " << q;
            }
        }
        dtFreeProximityGrid(theirs);
    }
}

}  // namespace
}  // namespace ash::test
