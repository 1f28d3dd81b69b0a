// A day of play: the bundled demo level for 24 simulated hours with its run script and
// then orders placed again every ten minutes (materials delivered, assembling started,
// workers added, expeditions sent), so that every system keeps working all day. The heap
// in use (malloc's count of allocated bytes) and the resident size are taken after the
// first hour and at the end: a day of play should not grow (aim: within 5%).
//   bench_soak [--benchmark_...]          ASHGROVE_SOAK_HOURS overrides the 24 hours
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "content/Runner.h"
#include "content/SceneLoader.h"

namespace ash {
namespace {

std::filesystem::path SourceDir() {
    const std::filesystem::path here = std::filesystem::path(__FILE__).parent_path().parent_path();
    if (std::filesystem::exists(here / "data" / "demo")) return here;
    return std::filesystem::current_path();
}

double HeapInUse() { return static_cast<double>(mallinfo2().uordblks); }

double ResidentBytes() {
    long pages = 0, resident = 0;
    if (std::FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(f);
    }
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE));
}

/// The demo's own script, then its orders again every ten minutes until `seconds`.
std::filesystem::path WriteRepeatingScript(double seconds) {
    const auto demo = SourceDir() / "data" / "demo";
    nlohmann::json script = ReadJsonFile(demo / "level1.script.json");
    nlohmann::json& actions = script.is_array() ? script : script["actions"];
    nlohmann::json orders = nlohmann::json::array();
    for (const auto& a : actions) {
        const std::string name = a.value("action", "");
        if (name == "receive" || name == "startAssembling" || name == "addWorker" || name == "spend") orders.push_back(a);
    }
    for (double t = 600; t < seconds; t += 600)
        for (auto a : orders) {
            a["at"] = t + a["at"].get<double>();
            actions.push_back(std::move(a));
        }
    auto path = std::filesystem::temp_directory_path() / ("ashgrove-soak-" + std::to_string(getpid()) + ".json");
    std::ofstream(path) << script.dump();
    return path;
}

void BM_DayOfPlay(benchmark::State& state) {
    double hours = 24;
    if (const char* h = std::getenv("ASHGROVE_SOAK_HOURS")) hours = std::atof(h);
    const double seconds = hours * 3600;
    const auto script = WriteRepeatingScript(seconds);
    const auto dataDir = std::filesystem::temp_directory_path() / ("ashgrove-soak-data-" + std::to_string(getpid()));
    for (auto _ : state) {
        RunOptions o;
        o.scene = SourceDir() / "data" / "demo" / "level1.scene.json";
        o.script = script;
        o.seconds = seconds;
        o.quiet = true;
        o.dataDir = dataDir;
        Runner runner(o);
        runner.Load();
        double heapHour = 0, rssHour = 0;
        runner.Run([&](Engine& e) {
            if (heapHour == 0 && e.frameTime() >= 3600) {
                malloc_trim(0);
                heapHour = HeapInUse();
                rssHour = ResidentBytes();
            }
            return false;
        });
        malloc_trim(0);
        const double heapEnd = HeapInUse(), rssEnd = ResidentBytes();
        state.counters["heap_1h_MB"] = heapHour / 1e6;
        state.counters["heap_end_MB"] = heapEnd / 1e6;
        state.counters["heap_growth_pct"] = heapHour > 0 ? 100.0 * (heapEnd - heapHour) / heapHour : 0;
        state.counters["rss_1h_MB"] = rssHour / 1e6;
        state.counters["rss_end_MB"] = rssEnd / 1e6;
        state.counters["rss_growth_pct"] = rssHour > 0 ? 100.0 * (rssEnd - rssHour) / rssHour : 0;
        state.counters["log_kept"] = static_cast<double>(runner.engine().log().lines().size());
        state.counters["log_dropped"] = static_cast<double>(runner.engine().log().dropped());
        state.counters["speedup"] = seconds / runner.wallSeconds();
    }
    std::filesystem::remove(script);
    std::filesystem::remove_all(dataDir);
}
BENCHMARK(BM_DayOfPlay)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
}  // namespace ash

BENCHMARK_MAIN();
