// Kept nearest-point answers: the memo's key and bounds, and the mesh's answers against a
// fresh Detour search after every kind of mesh change.
#include <DetourNavMeshQuery.h>

#include <cstring>
#include <functional>

#include "NavTestSupport.h"
#include "platform/navigation/NavMeshData.h"
#include "platform/navigation/detail/MeshStore.h"
#include "platform/navigation/detail/NearestMemo.h"

namespace ash::test {
namespace {

using navdetail::MeshStore;
using navdetail::NearestMemo;

// The first two tests drive the memo alone with hand-made keys. The fixture then builds a real
// scene and asks each probe twice through MeshStore::FindNearest, comparing the result with a
// search run directly on the same store's Detour query. The last test repeats that after each of a
// list of mesh changes, which build on one another and so must stay in order.
NearestMemo::Key KeyAt(float x, float y, float z, float extent, const dtQueryFilter& f) {
    const float p[3] = {x, y, z}, e[3] = {extent, extent, extent};
    return NearestMemo::KeyOf(p, e, f);
}

TEST(NearestMemoTest, AnswerIsKeptUnderEveryInputBitForBit) {
    const dtQueryFilter base;
    struct Case {
        const char* name;
        std::function<NearestMemo::Key()> key;
        uint64_t meshState;
        bool kept;
    };
    // Each copy departs from the base filter in one setting, so a wrong hit points to the input
    // that the key leaves out.
    dtQueryFilter include = base, exclude = base, cost = base;
    include.setIncludeFlags(0x0001);
    exclude.setExcludeFlags(0x0004);
    cost.setAreaCost(63, 1.5f);
    // -0.0f equals 0.0f in a float comparison but has other bits, and nextafter gives the closest
    // float above 1. Both must miss, so neither a comparison by value nor one with a tolerance
    // would pass.
    const Case cases[] = {
        {"the same query", [&] { return KeyAt(1, 0, 2, 10, base); }, 7, true},
        {"another mesh state", [&] { return KeyAt(1, 0, 2, 10, base); }, 8, false},
        {"-0 for 0 in the point", [&] { return KeyAt(1, -0.0f, 2, 10, base); }, 7, false},
        {"the point one step off", [&] { return KeyAt(std::nextafter(1.0f, 2.0f), 0, 2, 10, base); }, 7, false},
        {"another box", [&] { return KeyAt(1, 0, 2, 2, base); }, 7, false},
        {"other include flags", [&] { return KeyAt(1, 0, 2, 10, include); }, 7, false},
        {"other exclude flags", [&] { return KeyAt(1, 0, 2, 10, exclude); }, 7, false},
        {"another cost of the last area", [&] { return KeyAt(1, 0, 2, 10, cost); }, 7, false},
    };
    for (const Case& c : cases) {
        // A fresh memo for each case, because a lookup under another mesh state empties it and
        // would spoil the cases after it.
        NearestMemo memo;
        memo.Keep(7, KeyAt(1, 0, 2, 10, base), {42, {1.0f, 0.5f, 2.0f}});
        const NearestMemo::Answer* a = memo.Find(c.meshState, c.key());
        ASSERT_EQ(a != nullptr, c.kept) << c.name;
        if (a) {
            EXPECT_EQ(a->ref, 42u);
            EXPECT_EQ(a->point[1], 0.5f);
        }
    }
}

TEST(NearestMemoTest, HoldsAFixedNumberAndReplacesTheOldestFirst) {
    const dtQueryFilter f;
    NearestMemo memo;
    const int n = NearestMemo::kEntries;
    // The loop runs to n inclusive, so n + 1 keys go into n places and key 0 is pushed out. The
    // refs start at 1 because 0 means that no polygon was found.
    for (int i = 0; i <= n; ++i) memo.Keep(1, KeyAt(static_cast<float>(i), 0, 0, 2, f), {static_cast<dtPolyRef>(i + 1), {}});
    EXPECT_EQ(memo.size(), n);
    EXPECT_EQ(memo.Find(1, KeyAt(0, 0, 0, 2, f)), nullptr);  // the first went for the last
    for (int i = 1; i <= n; ++i) {
        const NearestMemo::Answer* a = memo.Find(1, KeyAt(static_cast<float>(i), 0, 0, 2, f));
        ASSERT_NE(a, nullptr) << i;
        // The ref belongs to its key alone, so this also catches an answer stored under the wrong
        // key.
        EXPECT_EQ(a->ref, static_cast<dtPolyRef>(i + 1));
    }
    // a new mesh state drops them all; a failed search's answer (no polygon) is kept too
    EXPECT_EQ(memo.Find(2, KeyAt(5, 0, 0, 2, f)), nullptr);
    // Find alone has emptied the memo here; nothing was kept under state 2 yet.
    EXPECT_EQ(memo.size(), 0);
    memo.Keep(2, KeyAt(5, 0, 0, 2, f), {0, {}});
    // A null pointer means the question is not in the memo, while an answer with ref 0 means it
    // was asked and nothing was near. Mixing them up would repeat every failed search.
    ASSERT_NE(memo.Find(2, KeyAt(5, 0, 0, 2, f)), nullptr);
    EXPECT_EQ(memo.Find(2, KeyAt(5, 0, 0, 2, f))->ref, 0u);
}

// A ground with a wall and a mud patch of its own area; probes on it, beside it and far off.
class KeptNearestTest : public ::testing::Test, public NavWorld {
protected:
    NavMeshSurface* surface = nullptr;
    GameObject* wall = nullptr;
    GameObject* crate = nullptr;
    NavMeshModifier* mud = nullptr;

    struct Probe {
        Vector3 point;
        float extent;
        int areaMask;
    };
    struct Answer {
        dtPolyRef ref = 0;
        Vector3 onMesh;
        bool operator==(const Answer& o) const {
            // Compared as bytes, so 0 and -0 count as different and a kept point must match the
            // searched one exactly.
            return ref == o.ref && std::memcmp(&onMesh, &o.onMesh, sizeof onMesh) == 0;
        }
    };
    std::vector<Probe> probes;
    // a point left as it was when no polygon is found
    const Vector3 untouched{-123.25f, 456.5f, -789.75f};

    void SetUp() override {
        Ground();
        wall = WallAlongZ("Wall", 5, -12, 12);
        GameObject* patch = Box("Mud", {-10, 0.1f, 0}, {6, 0.2f, 6});
        mud = patch->AddComponent<NavMeshModifier>();
        // The patch gets an area other than Walkable, so the probes masked to Walkable alone must
        // pass over it while those with all areas may land on it.
        mud->overrideArea = true;
        mud->area = NavMeshAreas::Jump;
        surface = Surface();
        engine->Step();
        ASSERT_EQ(nav().liveData().size(), 1u);
        const Vector3 points[] = {
            {0, 0, 0},        // open ground
            {5, 1, 0},        // inside the wall: the nearest point is beside it
            {-10, 0.2f, 0},   // on the mud
            {-8, 0, 1},       // at the mud's edge
            {10, 0, 8},       // where the crate goes
            {0, 0, 60},       // far off the ground: nothing near
            {3, 6, -3},       // above the ground
        };
        // Seven points, two extents and two masks give 28 probes.
        for (const Vector3& p : points)
            for (float extent : {0.5f, 10.0f})
                for (int mask : {NavMesh::AllAreas, 1 << NavMeshAreas::Walkable}) probes.push_back({p, extent, mask});
        // With fewer places than probes, the oldest answers would be replaced before the second
        // round asks for them, and the count of kept answers in Check would fall short.
        ASSERT_LE(probes.size(), static_cast<size_t>(NearestMemo::kEntries));  // nothing falls out between rounds
    }

    static dtQueryFilter Filter(int mask) {
        navdetail::AreaCosts costs;
        // The costs are read at every call, so an edit through SetAreaCost reaches both the kept
        // and the fresh query at once.
        for (int a = 0; a < NavMeshAreas::Count; ++a) costs[static_cast<size_t>(a)] = NavMesh::GetAreaCost(a);
        return navdetail::MakeFilter(mask, costs);
    }
    Answer Kept(const MeshStore& store, const Probe& p) const {
        // Starting from the marker point shows whether FindNearest writes a position when it finds
        // nothing: Fresh leaves the marker in that case, so any write makes the two differ.
        Answer a{0, untouched};
        a.ref = store.FindNearest(p.point, Vector3(p.extent, p.extent, p.extent), Filter(p.areaMask), a.onMesh);
        return a;
    }
    // what Detour's own search gives, asked afresh
    Answer Fresh(const MeshStore& store, const Probe& p) const {
        const float c[3] = {p.point.x, p.point.y, p.point.z}, e[3] = {p.extent, p.extent, p.extent};
        float out[3] = {c[0], c[1], c[2]};
        const dtQueryFilter f = Filter(p.areaMask);
        Answer a{0, untouched};
        // Detour also reports success when no polygon is in the box and leaves the ref at 0, so
        // the status alone does not tell whether something was found.
        if (dtStatusFailed(store.query()->findNearestPoly(c, e, &f, &a.ref, out))) a.ref = 0;
        if (a.ref) a.onMesh = {out[0], out[1], out[2]};
        return a;
    }
    // every probe on every live mesh, twice (the second from the kept answers), against a
    // fresh search; the fresh answers by mesh and probe
    std::vector<std::vector<Answer>> Check(const char* after) {
        std::vector<std::vector<Answer>> fresh;
        for (const auto& data : nav().liveData()) {
            const MeshStore& store = data->store();
            fresh.emplace_back();
            // The counter runs on over the store's life, so only its growth during this call is
            // judged.
            const uint64_t keptBefore = store.nearestKeptAnswers();
            for (int round = 0; round < 2; ++round)
                for (size_t i = 0; i < probes.size(); ++i) {
                    const Answer want = Fresh(store, probes[i]);
                    EXPECT_TRUE(Kept(store, probes[i]) == want) << after << ": mesh " << fresh.size() << ", probe " << i
                                                                 << ", round " << round;
                    // Only the first round is recorded, which gives one answer per probe for
                    // comparing with the next change.
                    if (round == 0) fresh.back().push_back(want);
                }
            // The second round alone must add 28. The first may add more when neither the mesh nor
            // the filter has changed since the last call, hence at least.
            EXPECT_GE(store.nearestKeptAnswers() - keptBefore, probes.size()) << after;
        }
        return fresh;
    }
};

TEST_F(KeptNearestTest, AnswersMatchAFreshSearchAfterEveryMeshChange) {
    // Declared outside the list because one entry creates the crate and later ones move and remove
    // it through the same reference.
    GameObject* crateObject = nullptr;
    struct Change {
        const char* name;
        std::function<void()> apply;
        bool movesAnswers;  // some answer on the first mesh differs from the round before
    };
    auto rebuildNow = [this] {
        auto data = surface->navMeshData();
        ASSERT_TRUE(NavMeshBuilder::UpdateNavMeshData(*data, surface->GetBuildSettings(), surface->CollectSources(),
                                                      data->sourceBounds()));
    };
    auto rebuildInBackground = [this] {
        auto op = surface->UpdateNavMesh(surface->navMeshData());
        ASSERT_TRUE(op);
        // The operation completes as frames go by; the limit of 20 turns one that never finishes
        // into a failure instead of a hang.
        for (int i = 0; i < 20 && !op->isDone(); ++i) engine->Step();
        ASSERT_TRUE(op->isDone());
        ASSERT_TRUE(op->succeeded());
    };
    const Change changes[] = {
        {"a bake of the tiles under the moved wall", [&] { wall->transform()->SetPosition({4, 1.5f, 0}); rebuildNow(); }, true},
        {"a background rebuild without the wall", [&] { wall->SetActive(false); rebuildInBackground(); }, true},
        {"a carving crate added",
         [&] {
             // Placed over the probe point at x 10, z 8, so that the cut changes that probe's
             // answer.
             crateObject = Box("Crate", {10, 1, 8}, {3, 2, 3});
             auto* o = crateObject->AddComponent<NavMeshObstacle>();
             o->size = {3, 2, 3};
             o->carving = true;
             // Without this the cut would wait until the crate had stood still for a while, and
             // the single step here and after the move would not be enough.
             o->carveOnlyStationary = false;
             engine->Step();
         },
         true},
        {"the crate moved", [&] { crateObject->transform()->SetPosition({10, 1, 9.5f}); engine->Step(); }, true},
        {"the crate removed", [&] { crateObject->SetActive(false); engine->Step(); }, true},
        {"the mud's cost edited", [&] { NavMesh::SetAreaCost(NavMeshAreas::Jump, 5.0f); }, false},
        {"the mud made walkable, rebuilt in the background",
         [&] { mud->area = NavMeshAreas::Walkable; rebuildInBackground(); }, true},
        {"the whole mesh set up again with another agent radius",
         [&] { surface->agentRadius = 0.8f; rebuildInBackground(); }, true},
        {"a second surface for another agent type",
         [&] {
             // The new mesh joins the live ones and is probed by Check too, while the first mesh
             // must keep its answers.
             NavMeshSurface* second = Surface();
             second->agentTypeID = 1;
             second->agentRadius = 0.3f;
             engine->Step();
             ASSERT_EQ(nav().liveData().size(), 2u);
         },
         false},
    };
    // Area costs are static and outlast the fixture, so the old value is saved here and put back
    // after the loop.
    const float jumpCost = NavMesh::GetAreaCost(NavMeshAreas::Jump);
    auto before = Check("the first bake");
    for (const Change& c : changes) {
        c.apply();
        // An ASSERT inside a change only leaves that lambda, so the failure is looked up here.
        // Breaking out rather than returning still restores the area cost below.
        if (HasFatalFailure()) break;
        auto after = Check(c.name);
        // Only the first mesh is compared, and in both directions: a change marked false must
        // leave all its answers as they were. One marked true must alter at least one, or the
        // round would not show that stale answers are dropped.
        EXPECT_EQ(after[0] != before[0], c.movesAnswers) << c.name;
        before = std::move(after);
    }
    NavMesh::SetAreaCost(NavMeshAreas::Jump, jumpCost);
}

}  // namespace
}  // namespace ash::test
