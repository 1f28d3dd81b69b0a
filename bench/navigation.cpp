// Navigation costs: a crowd of 500 agents on a 200 m x 200 m map with 100 obstacles (per
// frame), and a full build of that map against a refresh that touches one tile.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <vector>

#include "platform/loop/Engine.h"
#include "platform/navigation/NavMesh.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/navigation/NavMeshBuilder.h"
#include "platform/navigation/NavMeshObstacle.h"
#include "platform/navigation/NavMeshSurface.h"
#include "platform/navigation/NavMeshSystem.h"
#include "platform/physics/Collider.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"

using namespace ash;

namespace {

// Measures navigation on a generated map: a flat ground box and houses with random places, turns
// and sizes, baked once while the city is being set up. The crowd benchmark advances the
// navigation system directly instead of stepping the engine, and the two build benchmarks pass
// collected sources to the builder themselves. Random numbers come from the engine's generator,
// which has a fixed seed, so the order of the draws decides the layout.
constexpr float kHalf = 100.0f;  // the map is 200 m x 200 m

struct City {
    std::unique_ptr<Engine> engine;
    NavMeshSurface* surface = nullptr;
    std::vector<GameObject*> houses;

    explicit City(int houseCount) {
        EngineSettings s;
        s.seed = 42;
        engine = std::make_unique<Engine>(s);
        Scene& sc = engine->scene();
        GameObject* ground = sc.CreateObject("Ground");
        // The box is 1 m thick and centred at -0.5, which puts its top at height 0, the height
        // RandomPoint uses.
        ground->transform()->SetPosition({0, -0.5f, 0});
        ground->AddComponent<BoxCollider>()->size = {2 * kHalf, 1, 2 * kHalf};
        Random& r = engine->random();
        for (int i = 0; i < houseCount; ++i) {
            GameObject* h = sc.CreateObject("House" + std::to_string(i));
            // A 4 m high box centred at 2 stands on the ground. Centres stay within 90 m of the
            // middle, so even an 8 m by 8 m house turned by 45 degrees, reaching about 5.7 m from
            // its centre, stays on the map.
            h->transform()->SetPosition({r.Range(-90.0f, 90.0f), 2, r.Range(-90.0f, 90.0f)});
            h->transform()->SetRotation(Quaternion::Euler(0, r.Range(0.0f, 90.0f), 0));
            h->AddComponent<BoxCollider>()->size = {r.Range(3.0f, 8.0f), 4, r.Range(3.0f, 8.0f)};
            houses.push_back(h);
        }
        surface = sc.CreateObject("Surface")->AddComponent<NavMeshSurface>();
        surface->navMeshData();  // the first bake
    }
    // Takes x first, then z, from the same generator as the houses, so an extra call shifts every
    // later draw.
    Vector3 RandomPoint() {
        Random& r = engine->random();
        return {r.Range(-95.0f, 95.0f), 0, r.Range(-95.0f, 95.0f)};
    }
};

// Times one navigation frame of 1/30 s. Arg 1 makes the obstacles carve the mesh, arg 0 leaves
// them to be steered around; the rest of the set-up is the same for both.
void BM_Crowd500With100Obstacles(benchmark::State& state) {
    const bool carving = state.range(0) != 0;
    City city(60);
    Scene& sc = city.engine->scene();
    Random& r = city.engine->random();
    for (int i = 0; i < 100; ++i) {
        GameObject* o = sc.CreateObject("Obstacle" + std::to_string(i));
        o->transform()->SetPosition({r.Range(-90.0f, 90.0f), 1, r.Range(-90.0f, 90.0f)});
        auto* ob = o->AddComponent<NavMeshObstacle>();
        ob->size = {2, 2, 4};
        ob->carving = carving;
    }
    std::vector<NavMeshAgent*> agents;
    for (int i = 0; i < 500; ++i) {
        GameObject* g = sc.CreateObject("Agent" + std::to_string(i));
        g->transform()->SetPosition(city.RandomPoint());
        auto* a = g->AddComponent<NavMeshAgent>();
        a->speed = r.Range(3.0f, 5.0f);
        a->stoppingDistance = 0.5f;
        agents.push_back(a);
    }
    NavMeshSystem& nav = city.engine->GetSystem<NavMeshSystem>();
    const float dt = 1.0f / 30.0f;
    nav.OnFrame(dt);  // obstacles cut, agents placed
    // Destinations wait until the frame above has placed the agents.
    for (NavMeshAgent* a : agents) a->SetDestination(city.RandomPoint());
    for (int i = 0; i < 30; ++i) nav.OnFrame(dt);  // paths planned, everyone walking

    long frames = 0;
    for (auto _ : state) {
        nav.OnFrame(dt);
        // Once every 30 frames, one simulated second, agents that have arrived get a new goal, so
        // the crowd does not come to rest in a long run. The clock is paused for the check and the
        // requests, not for the frames that follow them.
        if (++frames % 30 == 0) {
            state.PauseTiming();
            // An agent whose path is still pending is passed over, so its request is not replaced
            // before it is answered.
            for (NavMeshAgent* a : agents)
                if (!a->pathPending() && a->remainingDistance() <= a->stoppingDistance) a->SetDestination(city.RandomPoint());
            state.ResumeTiming();
        }
    }
    int walking = 0;
    // Counted once after the last frame, so it is a snapshot and not an average. The agents'
    // speeds are drawn from 3 to 5, well above the 0.5 threshold.
    for (NavMeshAgent* a : agents) walking += a->velocity().magnitude() > 0.5f;
    state.counters["agents_walking"] = walking;
    state.SetLabel(carving ? "carving obstacles" : "steered-around obstacles");
}
BENCHMARK(BM_Crowd500With100Obstacles)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

// Sources, bounds and settings are gathered before the loop, so only the build itself is timed.
void BM_FullBuild(benchmark::State& state) {
    City city(100);
    auto sources = city.surface->CollectSources();
    Bounds world = city.surface->navMeshData()->sourceBounds();
    NavMeshBuildSettings settings = city.surface->GetBuildSettings();
    int tiles = 0;
    for (auto _ : state) {
        auto data = NavMeshBuilder::BuildNavMeshData(settings, sources, world);
        tiles = data->lastRebuiltTiles();
        benchmark::DoNotOptimize(data);
    }
    state.counters["tiles_built"] = tiles;
}
BENCHMARK(BM_FullBuild)->Unit(benchmark::kMillisecond);

void BM_OneTileRefresh(benchmark::State& state) {
    City city(100);
    std::shared_ptr<NavMeshData> data = city.surface->navMeshData();
    Bounds world = data->sourceBounds();
    NavMeshBuildSettings settings = city.surface->GetBuildSettings();

    // one full build, timed once, for the ratio
    auto sources = city.surface->CollectSources();
    auto t0 = std::chrono::steady_clock::now();
    auto fresh = NavMeshBuilder::BuildNavMeshData(settings, sources, world);
    const double fullSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    benchmark::DoNotOptimize(fresh);

    // a crate set down in the middle of one tile, and taken away again, in turn
    const float tile = settings.TileWorldSize();
    GameObject* crate = city.engine->scene().CreateObject("Crate");
    crate->transform()->SetPosition({tile * 2.5f, 0.5f, tile * 2.5f});
    crate->AddComponent<BoxCollider>()->size = {1, 1, 1};
    // Collected after the crate was added, while the earlier list was taken before it, so the two
    // differ by the crate. The crate then stays in the scene; only the list handed to the updater
    // changes.
    auto with = city.surface->CollectSources();
    auto without = sources;
    bool on = false;
    int rebuilt = 0;
    double seconds = 0;
    for (auto _ : state) {
        // Flipped before the update, so the first round adds the crate to data baked without it.
        // Passing the same list twice running would leave nothing to refresh.
        on = !on;
        auto a = std::chrono::steady_clock::now();
        NavMeshBuilder::UpdateNavMeshData(*data, settings, on ? with : without, world);
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - a).count();
        rebuilt = data->lastRebuiltTiles();
    }
    state.counters["tiles_rebuilt"] = rebuilt;
    state.counters["tiles_total"] = data->tileCount();
    state.counters["full_build_ms"] = fullSeconds * 1e3;
    // Divides the single full build by the mean refresh: 0.5 s against 100 refreshes totalling 1 s
    // gives 0.5 / 0.01 = 50. The checks avoid a division by zero.
    if (state.iterations() > 0 && seconds > 0)
        state.counters["full_to_refresh_ratio"] = fullSeconds / (seconds / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_OneTileRefresh)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
