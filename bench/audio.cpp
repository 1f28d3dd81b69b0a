// What the sound costs: a simulated minute of the bundled demo (its run script: taps on
// the heaps, the box and the tree, the crew digging, chopping and looting, the theme
// playing on) without a mixer, with the mixer recording, and the render of that minute
// into a 48 kHz WAV. "sim_min_per_s" is simulated minutes per wall-clock second.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "content/Runner.h"
#include "content/SceneLoader.h"
#include "platform/audio/AudioMixer.h"

namespace ash {
namespace {

std::filesystem::path SourceDir() {
    const std::filesystem::path here = std::filesystem::path(__FILE__).parent_path().parent_path();
    if (std::filesystem::exists(here / "data" / "demo")) return here;
    return std::filesystem::current_path();
}

RunOptions DemoMinute(bool audio) {
    RunOptions o;
    o.scene = SourceDir() / "data" / "demo" / "level1.scene.json";
    o.script = SourceDir() / "data" / "demo" / "level1.script.json";
    o.seconds = 60;
    o.quiet = true;
    o.dataDir = std::filesystem::temp_directory_path() / "ashgrove-bench-audio";
    if (audio) o.audio = std::filesystem::temp_directory_path() / "ashgrove-bench-audio.wav";
    return o;
}

/// The simulated minute, loading included; with `audio` the mixer records and renders.
void BM_DemoMinute(benchmark::State& state) {
    const bool audio = state.range(0) != 0;
    RegisterAll();
    for (auto _ : state) {
        Runner r(DemoMinute(audio));
        r.Load();
        r.Run();
        std::string err;
        if (!r.WriteAudio(&err)) state.SkipWithError(err.c_str());
    }
    state.counters["sim_min_per_s"] = benchmark::Counter(1.0, benchmark::Counter::kIsIterationInvariantRate);
    state.SetLabel(audio ? "--audio" : "no audio");
}
BENCHMARK(BM_DemoMinute)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

/// The render alone: one simulated minute of recorded voices into a WAV file.
void BM_RenderMinute(benchmark::State& state) {
    RegisterAll();
    Runner r(DemoMinute(true));
    r.Load();
    r.Run();
    AudioMixer* m = r.engine().FindSystem<AudioMixer>();
    const auto out = std::filesystem::temp_directory_path() / "ashgrove-bench-render.wav";
    for (auto _ : state) {
        std::string err;
        if (!m->WriteWav(out, 60.0, &err)) state.SkipWithError(err.c_str());
    }
    state.counters["voices"] = static_cast<double>(m->voices().size());
    state.counters["sim_min_per_s"] = benchmark::Counter(1.0, benchmark::Counter::kIsIterationInvariantRate);
    std::filesystem::remove(out);
}
BENCHMARK(BM_RenderMinute)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace ash

BENCHMARK_MAIN();
