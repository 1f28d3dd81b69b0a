// The changing map on the generated 200 m x 200 m city: the navigation mesh updater's
// partial refresh after one heap opens (its stored source list, the sources inside the
// heap's bounds, the tiles that changed) against the full rebuild of the surface, and the
// cost of a frame while such a refresh runs in the background.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

#include "navigation/GeometryHelperForNavMeshUpdater.h"
#include "navigation/NavMeshUpdater.h"
#include "platform/loop/Engine.h"
#include "platform/navigation/NavMeshBuilder.h"
#include "platform/navigation/NavMeshSurface.h"
#include "platform/physics/Collider.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"

using namespace ash;

namespace {

constexpr float kHalf = 100.0f;
using Clock = std::chrono::steady_clock;

double Ms(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double, std::milli>(b - a).count(); }

struct City {
    std::unique_ptr<Engine> engine;
    NavMeshSurface* surface = nullptr;
    NavMeshUpdater* updater = nullptr;
    GeometryHelperForNavMeshUpdater* heap = nullptr;
    Collider* heapBody = nullptr;

    City() {
        EngineSettings s;
        s.seed = 42;
        engine = std::make_unique<Engine>(s);
        engine->log().SetEcho(false);
        engine->MakeCurrent();
        Scene& sc = engine->scene();
        sc.BeginBatch();
        GameObject* ground = sc.CreateObject("Ground");
        ground->transform()->SetPosition({0, -0.5f, 0});
        ground->AddComponent<BoxCollider>()->size = {2 * kHalf, 1, 2 * kHalf};
        Random& r = engine->random();
        for (int i = 0; i < 100; ++i) {
            GameObject* h = sc.CreateObject("House" + std::to_string(i));
            h->transform()->SetPosition({r.Range(-90.0f, 90.0f), 2, r.Range(-90.0f, 90.0f)});
            h->transform()->SetRotation(Quaternion::Euler(0, r.Range(0.0f, 90.0f), 0));
            h->AddComponent<BoxCollider>()->size = {r.Range(3.0f, 8.0f), 4, r.Range(3.0f, 8.0f)};
        }
        // the heap that opens: a 2 m block inside one tile
        GameObject* heapGo = sc.CreateObject("Heap");
        heapGo->transform()->SetPosition({27, 1, 27});
        auto* body = heapGo->AddComponent<BoxCollider>();
        body->size = {2, 2, 2};
        heapBody = body;
        heap = heapGo->AddComponent<GeometryHelperForNavMeshUpdater>();
        GameObject* area = sc.CreateObject("WorldArea");
        area->SetLayer(2);
        area->transform()->SetPosition({0, 2, 0});
        auto* areaBox = area->AddComponent<BoxCollider>();
        areaBox->size = {2 * kHalf, 10, 2 * kHalf};
        areaBox->enabled = false;
        GameObject* nav = sc.CreateObject("NavSurface");
        surface = nav->AddComponent<NavMeshSurface>();
        surface->layerMask = ~(1 << 2);
        updater = sc.CreateObject("NavUpdater")->AddComponent<NavMeshUpdater>();
        updater->navMeshSurfacesList.emplace_back(surface);
        updater->worldArea = Ref<Collider>(areaBox);
        sc.EndBatch();
        // the start-up: the first bake, the updater's lists, its full rebuild
        for (int i = 0; i < 30 && !updater->FullRebuildDone(); ++i) engine->Step();
    }
    Bounds world() const { return updater->worldArea->bounds(); }
};

void BM_FullRebuild(benchmark::State& state) {
    City city;
    NavMeshBuildSettings settings = city.surface->GetBuildSettings();
    int tiles = 0;
    for (auto _ : state) {
        // the full rebuild routine's work: the whole scene collected, every tile built
        std::vector<NavMeshBuildSource> sources = city.surface->CollectSources();
        auto data = NavMeshBuilder::BuildNavMeshData(settings, sources, city.world());
        tiles = data->lastRebuiltTiles();
        benchmark::DoNotOptimize(data);
    }
    state.counters["tiles_built"] = tiles;
}
BENCHMARK(BM_FullRebuild)->Unit(benchmark::kMillisecond);

void BM_PartialRefreshAfterAHeapOpens(benchmark::State& state) {
    City city;
    NavMeshBuildSettings settings = city.surface->GetBuildSettings();
    std::shared_ptr<NavMeshData> data = city.surface->navMeshData();
    const std::vector<NavMeshBuildSource> stored = *city.updater->SourcesOf(city.surface);
    const Bounds heapBounds = city.heapBody->bounds();

    // the full rebuild, timed a few times, for the ratio
    double fullMs = 1e30;
    for (int i = 0; i < 3; ++i) {
        auto a = Clock::now();
        auto fresh = NavMeshBuilder::BuildNavMeshData(settings, city.surface->CollectSources(), city.world());
        fullMs = std::min(fullMs, Ms(a, Clock::now()));
        benchmark::DoNotOptimize(fresh);
    }

    // opened, then standing again (so every round rebuilds the heap's tile)
    bool open = false;
    double refreshMs = 0;
    int rebuilt = 0;
    for (auto _ : state) {
        open = !open;
        auto a = Clock::now();
        std::vector<NavMeshBuildSource> list = stored;
        if (open) {
            // the refresh's work: the heap's sources out of the stored list; nothing new collected
            std::erase_if(list, [&](const NavMeshBuildSource& s) { return s.component.get() == city.heapBody; });
        } else {
            for (NavMeshBuildSource& s : city.updater->CollectSourcesInBounds(*city.surface, heapBounds))
                if (std::find(list.begin(), list.end(), s) == list.end()) list.push_back(std::move(s));
        }
        NavMeshBuilder::UpdateNavMeshData(*data, settings, list, city.world());
        refreshMs += Ms(a, Clock::now());
        rebuilt = data->lastRebuiltTiles();
    }
    const double perRefresh = refreshMs / static_cast<double>(std::max<int64_t>(1, state.iterations()));
    state.counters["tiles_rebuilt"] = rebuilt;
    state.counters["full_rebuild_ms"] = fullMs;
    state.counters["refresh_ms"] = perRefresh;
    state.counters["full_to_refresh_ratio"] = fullMs / perRefresh;
}
BENCHMARK(BM_PartialRefreshAfterAHeapOpens)->Unit(benchmark::kMillisecond);

// Arg 1 paces the frames at 30 a second as the game runs (the pause between frames is not
// timed); Arg 0 steps them back to back, so the frame that swaps the result in waits for
// the worker when it has not finished within those microseconds.
void BM_FrameWithARefreshRunning(benchmark::State& state) {
    const bool paced = state.range(0) != 0;
    City city;
    // the usual frame: nothing changing
    double baseline = 0;
    const int quiet = 60;
    for (int i = 0; i < quiet; ++i) {
        auto a = Clock::now();
        city.engine->Step();
        baseline += Ms(a, Clock::now());
    }
    baseline /= quiet;

    double worst = 0, sum = 0;
    long frames = 0;
    bool open = false;
    for (auto _ : state) {
        // the heap opens (or, to repeat, comes back): the refresh runs over the next frames
        open = !open;
        city.heap->UpdateGeometry(!open);
        while (city.updater->RefreshesInProgress() > 0) {
            auto a = Clock::now();
            city.engine->Step();
            const double ms = Ms(a, Clock::now());
            worst = std::max(worst, ms);
            sum += ms;
            ++frames;
            if (paced) std::this_thread::sleep_until(a + std::chrono::microseconds(33333));
        }
    }
    state.counters["usual_frame_ms"] = baseline;
    state.counters["refresh_frame_mean_ms"] = frames ? sum / frames : 0;
    state.counters["refresh_frame_worst_ms"] = worst;
    state.counters["worst_over_usual_ms"] = worst - baseline;
    state.counters["frames_per_refresh"] = state.iterations() ? static_cast<double>(frames) / state.iterations() : 0;
}
BENCHMARK(BM_FrameWithARefreshRunning)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(40)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
