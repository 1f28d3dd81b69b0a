// How much faster than real time the game runs headless:
//  - the bundled demo level played out with its bundled orders (as `ashgrove play` does);
//  - a generated city of 1000 survivors, 10,000 producers and 100 craft items whose orders
//    keep running (each item is ordered again as soon as it reaches its next level);
//  - the cost of one physics step in that city as the crowd grows from 100 to 1000
//    survivors (producers and items stay the same), to see how it scales.
// "speedup" is simulated seconds per wall-clock second.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "content/Play.h"
#include "content/Runner.h"
#include "content/SceneLoader.h"
#include "tests/support/City.h"

namespace ash {
namespace {

/// The source tree this benchmark was built from (the demo level lives in its data/).
std::filesystem::path SourceDir() {
    const std::filesystem::path here = std::filesystem::path(__FILE__).parent_path().parent_path();
    if (std::filesystem::exists(here / "data" / "demo")) return here;
    return std::filesystem::current_path();
}

// ---------------------------------------------------------------- the demo level

void BM_DemoLevelPlay(benchmark::State& state) {
    RegisterAll();
    const std::filesystem::path demo = SourceDir() / "data" / "demo";
    double simulated = 0, wall = 0;
    bool reached = true;
    for (auto _ : state) {
        RunOptions o;
        o.scene = demo / "level1.scene.json";
        o.script = demo / "level1.play.json";
        o.seconds = 1800;
        o.quiet = true;
        // each play starts a new game: no save of the run before
        o.dataDir = std::filesystem::temp_directory_path() / "ashgrove-bench-simulation";
        std::filesystem::remove_all(o.dataDir);
        const std::vector<PlayGoal> goals = LoadPlayGoals(*o.script);
        Runner runner(o);
        runner.Load();
        std::ostringstream lines;
        const PlayResult r = Play(runner, goals, lines);
        reached = reached && r.goalsReached;
        simulated += r.simulatedSeconds;
        wall += r.wallSeconds;
        state.SetIterationTime(r.wallSeconds);  // the run only, not the load
    }
    state.counters["simulatedSeconds"] = simulated / static_cast<double>(state.iterations());
    state.counters["speedup"] = wall > 0 ? simulated / wall : 0;
    state.counters["goalsReached"] = reached ? 1 : 0;
    if (!reached) state.SkipWithError("the demo's goals were not reached");
}
BENCHMARK(BM_DemoLevelPlay)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);

// ---------------------------------------------------------------- the generated city

using test::City;

constexpr double kWarmUp = 20.0;  // simulated seconds before timing: everyone on the road

void ReportCity(benchmark::State& state, City& city, int survivors, long long levelsBefore) {
    const double steps = static_cast<double>(state.iterations());
    state.counters["survivors"] = survivors;
    state.counters["busy"] = city.Busy();
    state.counters["levels"] = static_cast<double>(city.levels() - levelsBefore);
    // simulated seconds per wall second
    state.counters["speedup"] = benchmark::Counter(steps * 0.02, benchmark::Counter::kIsRate);
    // wall seconds per physics step and survivor
    state.counters["perSurvivorStep"] =
        benchmark::Counter(steps * survivors, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_GeneratedCity(benchmark::State& state) {
    const int survivors = 1000;
    City city(survivors, 10000, 100, 7);
    city.Run(kWarmUp);
    const long long before = city.levels();
    for (auto _ : state) city.Step();
    ReportCity(state, city, survivors, before);
}
// 1500 steps = 30 simulated seconds, enough for buildings to complete and be reordered
BENCHMARK(BM_GeneratedCity)->Iterations(1500)->Unit(benchmark::kMillisecond);

void BM_PhysicsStepBySurvivors(benchmark::State& state) {
    const int survivors = static_cast<int>(state.range(0));
    City city(survivors, 10000, 100, 7);
    city.Run(kWarmUp);
    const long long before = city.levels();
    for (auto _ : state) city.Step();
    ReportCity(state, city, survivors, before);
}
BENCHMARK(BM_PhysicsStepBySurvivors)
    ->Arg(100)
    ->Arg(250)
    ->Arg(500)
    ->Arg(1000)
    ->Iterations(1000)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace ash

BENCHMARK_MAIN();
