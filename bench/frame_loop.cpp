// Cost of one frame with 10,000 objects, each with one behaviour that has frame and
// physics-step calls (a 1/30 s frame holds one or two 0.02 s physics steps).
#include <benchmark/benchmark.h>

#include "platform/loop/Engine.h"

namespace {

// Times whole engine steps over many objects and, separately, copying a two-object template and
// destroying the copy. The component's callbacks do one addition each, so the time goes mainly
// into the engine reaching them.
struct Ticker : ash::Behaviour {
    ASH_COMPONENT(Ticker)
    float acc = 0;
    int fixed = 0;
    void Update() override { acc += ash::Time::deltaTime(); }
    void FixedUpdate() override { ++fixed; }
};

void BM_Frame(benchmark::State& state) {
    ash::Engine e;
    const int n = static_cast<int>(state.range(0));
    for (int i = 0; i < n; ++i) e.scene().CreateObject("T" + std::to_string(i))->AddComponent<Ticker>();
    // One step before the clock starts keeps first-frame work out of the timing, though the step
    // still counts in the ratio of physics steps to frames.
    e.Step();
    for (auto _ : state) e.Step();
    state.counters["objects"] = n;
    state.counters["physicsStepsPerFrame"] =
        benchmark::Counter(static_cast<double>(e.physicsStepCount()) / static_cast<double>(e.frameCount()));
}
BENCHMARK(BM_Frame)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_InstantiateTemplate(benchmark::State& state) {
    ash::Engine e;
    ash::GameObject* t = e.scene().CreateTemplateObject("Crate");
    t->AddComponent<Ticker>();
    e.scene().CreateTemplateObject("Lid", t->transform())->AddComponent<Ticker>();
    for (auto _ : state) {
        ash::GameObject* c = e.scene().Instantiate(t, {1, 0, 1}, ash::Quaternion::identity());
        e.scene().Destroy(c);
        // Flushed inside the loop, so each round pays for its removal and copies do not pile up.
        e.scene().FlushDestroys(e.time());
    }
}
BENCHMARK(BM_InstantiateTemplate)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
