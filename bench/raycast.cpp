// 10,000 ray casts against a city-sized scene: a ground mesh, a grid of boxes on several
// layers (buildings, containers), spheres and capsules (survivors, loot), as the world tap,
// the obstacle test and the truck tilt rays use them.
#include <benchmark/benchmark.h>

#include "platform/loop/Engine.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace {

using namespace ash;

// Builds a city once, steps the engine, then times batches of 10,000 rays against it. Each ray's
// origin and direction are computed from its index, so every iteration casts the same set and the
// hit rate does not depend on how many iterations run. The casts go through static Physics calls
// that take no engine, so the city has to stay alive around the loop.
struct City {
    Engine engine;
    explicit City(int side) {
        Scene& s = engine.scene();
        GameObject* ground = s.CreateObject("Terrain");
        auto* m = ground->AddComponent<MeshCollider>();
        // a 40 × 40 grid of ground cells over ±200 m
        const int n = 40;
        // Stores 41 x 41 corners row by row, so corner (x, z) sits at index z * 41 + x, which the
        // triangle indices below rely on.
        for (int z = 0; z <= n; ++z)
            for (int x = 0; x <= n; ++x)
                m->vertices.push_back({-200.0f + 400.0f * x / n, 0.0f, -200.0f + 400.0f * z / n});
        for (int z = 0; z < n; ++z)
            for (int x = 0; x < n; ++x) {
                // The cell's four corners: for x = 2, z = 1 they are a = 43, b = 44, c = 84 and d
                // = 85. Both triangles share the diagonal from a to d and are wound the same way.
                int a = z * (n + 1) + x, b = a + 1, c = a + (n + 1), d = c + 1;
                m->triangles.insert(m->triangles.end(), {a, c, d, a, d, b});
            }
        for (int i = 0; i < side; ++i)
            for (int j = 0; j < side; ++j) {
                GameObject* go = s.CreateObject("B" + std::to_string(i) + "_" + std::to_string(j));
                go->transform()->SetPosition({-190.0f + 380.0f * i / side, 2.0f, -190.0f + 380.0f * j / side});
                // Neither 7 nor 0 is among the layers that BM_Raycast10k masks out, so its rays
                // can hit all the boxes.
                go->SetLayer((i + j) % 4 == 0 ? 7 : 0);
                go->AddComponent<BoxCollider>()->size = {3, 4, 3};
                // Also true for the whole first row and column, where the product is 0: a side of
                // 10 gives 36 capsules beside 100 boxes.
                if ((i * j) % 7 == 0) {
                    GameObject* p = s.CreateObject("P" + std::to_string(i) + "_" + std::to_string(j));
                    p->transform()->SetPosition(go->transform()->position() + Vector3(2.5f, -1.0f, 0));
                    p->AddComponent<CapsuleCollider>();
                    p->AddComponent<Rigidbody>()->isKinematic = true;
                }
            }
        engine.Step();
    }
};

// Spreads the origins without a random source: i = 10 gives x = -170 and z = -10. The pattern
// repeats after 360 rays.
Vector3 Origin(int i) {
    return {-180.0f + static_cast<float>((i * 37) % 360), 30.0f, -180.0f + static_cast<float>((i * 53) % 360)};
}
// Sideways parts reach at most 3 and 2 against 6 downwards, a length of 7, so a ray from 30 m up
// comes to ground height within 35 m, well inside the 100 m range.
Vector3 Direction(int i) { return Vector3(static_cast<float>((i % 7) - 3), -6.0f, static_cast<float>((i % 5) - 2)).normalized(); }

void BM_Raycast10k(benchmark::State& state) {
    City city(static_cast<int>(state.range(0)));
    long hits = 0;
    for (auto _ : state) {
        for (int i = 0; i < 10000; ++i) {
            RaycastHit hit;
            hits += Physics::Raycast(Origin(i), Direction(i), hit, 100.0f, LayerMask::AllExcept({2, 9, 10})) ? 1 : 0;
        }
        benchmark::DoNotOptimize(hits);
    }
    state.counters["colliders"] = static_cast<double>(city.engine.GetSystem<PhysicsWorld>().liveColliderCount());
    state.counters["hitRate"] = static_cast<double>(hits) / (10000.0 * static_cast<double>(state.iterations()));
}
BENCHMARK(BM_Raycast10k)->Arg(10)->Arg(32)->Unit(benchmark::kMillisecond);

void BM_RaycastAll10k(benchmark::State& state) {
    City city(static_cast<int>(state.range(0)));
    size_t hits = 0;
    for (auto _ : state) {
        for (int i = 0; i < 10000; ++i) {
            // the obstacle test: a short horizontal ray just above the ground
            Vector3 o = Origin(i);
            // At 1 m the ray runs above the ground mesh and at a height the boxes, which span 0 to
            // 4, can block.
            o.y = 1.0f;
            hits += Physics::RaycastAll(o, {1, 0, 0.3f}, 12.0f).size();
        }
        benchmark::DoNotOptimize(hits);
    }
}
BENCHMARK(BM_RaycastAll10k)->Arg(32)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
