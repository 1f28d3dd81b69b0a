// Loading and unloading a scene file by its number of objects: chains of objects at the
// nesting limit, so that the cost of deep trees shows. The time per object should stay
// flat as the count grows (loading and teardown are linear in the number of objects).
#include <benchmark/benchmark.h>

#include <string>

#include "content/SceneLoader.h"
#include "platform/loop/Engine.h"

namespace {

std::string Chain(int depth, int tag) {
    std::string s;
    for (int i = 1; i <= depth; ++i)
        s += "{\"name\": \"n" + std::to_string(tag) + "_" + std::to_string(i) + "\"" + (i < depth ? ", \"children\": [" : "");
    s += "}";
    for (int i = 1; i < depth; ++i) s += "]}";
    return s;
}

void BM_LoadScene(benchmark::State& state) {
    const int chains = static_cast<int>(state.range(0));
    std::string text = "{\"objects\": [";
    for (int i = 0; i < chains; ++i) text += (i ? ", " : "") + Chain(ash::kMaxObjectDepth, i);
    text += "]}";
    const nlohmann::json doc = nlohmann::json::parse(text);
    for (auto _ : state) {
        ash::Engine e;
        ash::LoadScene(e, doc, "bench.scene.json");
        benchmark::DoNotOptimize(e.scene().objects().size());
    }
    const double objects = static_cast<double>(chains) * ash::kMaxObjectDepth;
    state.counters["objects"] = objects;
    state.counters["perObject"] =
        benchmark::Counter(objects * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate |
                                                                                   benchmark::Counter::kInvert);
}
BENCHMARK(BM_LoadScene)->Arg(50)->Arg(100)->Arg(200)->Arg(400)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
