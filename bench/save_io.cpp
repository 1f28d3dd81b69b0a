// Save file speed: write and read a record of 10,000 producers, 1000 craft items and 500
// survivors as MS-NRBF, against the same data as JSON and against Mono's binary
// formatter on the same record (tests/nrbf/mono/SaveBench.exe, timed inside Mono).
// The summary at the end gives the ratios; the aim is at least 5x Mono both ways.
//
// Mono's timing program is looked for in $ASHGROVE_MONO_MIRROR_DIR, else in
// <build>/tests/nrbf/mono next to this executable's build folder.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <map>
#include <string>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "persistence/SaveJson.h"
#include "persistence/SaveJsonParse.h"
#include "persistence/SaveSerializer.h"

namespace {

// Times writing and reading one fixed save record as NRBF and as JSON, then prints how the two
// compare. The record and its encoded forms are built on first use and shared by the benchmarks
// and the summary. A custom reporter shows the usual table and keeps each time under its
// benchmark's name, and main looks those names up once the run is over. If the Mono program is
// there, it is started with these same three counts and its times are compared too.
constexpr int kProducers = 10000;
constexpr int kCraftItems = 1000;
constexpr int kSurvivors = 500;
// the C# mirror's assembly, so that our file and Mono's are the same bytes
constexpr const char* kLibrary = "Assembly-CSharp, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";

// The same record as Samples.Big in tests/nrbf/mono/Samples.cs (and MakeBigSample in
// tests/nrbf/SaveSamples.cpp); the summary checks that Mono's file has our size.
std::shared_ptr<ash::SavingData> BigRecord() {
    using namespace ash;
    // Every value below follows from a loop index and not from a random source, so the record can
    // be repeated exactly in the C# sample; a change to a formula here needs the same change
    // there.
    auto s = std::make_shared<SavingData>();
    auto C = [](int t, float n) { return CollectablesItemCount(static_cast<ResourceType>(t), n); };
    for (int i = 0; i < kCraftItems; i++) {
        auto c = std::make_shared<CraftItemData>();
        c->level = i % 10;
        // Gives 0 to 3 entries: item 7 gets types 7, 8 and 9 with amounts 0.5, 1.5 and 2.5. The
        // modulus keeps the type number between 0 and 46.
        for (int k = 0; k < i % 4; k++) c->collectedList->push_back(C((i + k) % 47, k + 0.5f));
        c->isInImproveProgress = i % 3 == 0;
        c->id = "craft-" + std::to_string(i);
        c->name = "Craft item " + std::to_string(i);
        s->craftItemsList->push_back(c);
    }
    for (int i = 0; i < kSurvivors; i++) {
        auto d = std::make_shared<CollectorData>();
        d->prefabIndex = i % 5;
        d->isEnable = true;
        d->hairIndex = i % 3;
        d->pos = Vector3Serialized(static_cast<float>(i), 0.0f, -i * 0.5f);
        d->id = "guid-" + std::to_string(i);
        s->collectorDatasList->push_back(d);
    }
    for (int i = 0; i < kProducers; i++) {
        auto p = std::make_shared<ResourceProducerState>();
        // Every tenth producer has the id "0", so ids are not unique in this record.
        p->id = i % 10 == 0 ? std::string("0") : "producer-" + std::to_string(i);
        p->isEnable = i % 2 == 0;
        p->isVisible = true;
        p->level = i % 4;
        // The first amount is always 0: producer 5 gets types 5 and 6 with amounts 0 and 1.25.
        for (int k = 0; k < i % 3; k++) p->resourceGiven->Add(static_cast<ResourceType>((i + k) % 47), k * 1.25f);
        p->pos = Vector3Serialized(i * 0.1f, 1.0f, i * 0.2f);
        p->rot = Vector3Serialized(0.0f, static_cast<float>(i % 360), 0.0f);
        p->producerType = static_cast<ResourceProducerType>(i % 6);
        // Puts both a missing and an empty list into the record: producers 0, 5 and 10 have null,
        // while 3 and 6 keep a list with nothing added.
        if (i % 5 == 0) p->resourcesList = nullptr;
        else
            for (int k = 0; k < i % 3; k++) p->resourcesList->push_back(C((i * 7 + k) % 47, k + 1.0f));
        if (i % 7 == 0) p->producerContainerId = "container-" + std::to_string(i / 7);
        p->name = "Producer " + std::to_string(i);
        s->resourceProducersList->push_back(p);
    }
    for (int k = 0; k < 10; k++) {
        auto t = std::make_shared<TransportState>();
        t->stateIndex = static_cast<float>(k);
        // The ids name survivors made above; truck 9 carries guid-27 and guid-28. The modulus
        // keeps them in range if the survivor count is lowered.
        t->collectorsIDsList->push_back("guid-" + std::to_string((k * 3) % kSurvivors));
        t->collectorsIDsList->push_back("guid-" + std::to_string((k * 3 + 1) % kSurvivors));
        t->id = "truck-" + std::to_string(k);
        s->transportStatesList->push_back(t);
    }
    for (int k = 0; k < 5; k++) s->backpackCollectedResources->Add(static_cast<ResourceType>(k + 4), k * 2.0f);
    s->tutorialStep = 12;
    return s;
}

// Built at the first call and kept until the program ends, so the returned reference stays valid
// and later calls do not build it again.
const ash::SavingData& Record() {
    static const auto record = BigRecord();
    return *record;
}

// Encoded with the same library name as the write benchmark, so the read benchmark decodes the
// same kind of file that one produces.
const std::string& RecordBytes() {
    static const std::string bytes = ash::SaveSerializer(kLibrary).Write(Record());
    return bytes;
}

const std::string& RecordJson() {
    static const std::string text = ash::SaveToJson(Record()).dump();
    return text;
}

// The same string is passed to each Write, so its storage can be reused between rounds. Its size
// after the last round gives the bytes per iteration for the throughput figure.
void BM_SaveWriteNrbf(benchmark::State& state) {
    ash::SaveSerializer serializer(kLibrary);
    std::string out;
    for (auto _ : state) {
        serializer.Write(Record(), out);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(out.size()));
}

void BM_SaveReadNrbf(benchmark::State& state) {
    const std::string& bytes = RecordBytes();
    for (auto _ : state) {
        ash::nrbf::ReadError error;
        auto data = ash::SaveSerializer::Read(bytes, error);
        if (!data) state.SkipWithError(error.ToString().c_str());
        benchmark::DoNotOptimize(data.get());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bytes.size()));
}

// Covers both steps, building the JSON tree and dumping it to text, because the NRBF write also
// goes all the way from record to bytes.
void BM_SaveWriteJson(benchmark::State& state) {
    for (auto _ : state) {
        std::string text = ash::SaveToJson(Record()).dump();
        benchmark::DoNotOptimize(text.data());
    }
}

// The parse to a tree and the conversion to a record are timed together, the counterpart of
// reading NRBF bytes straight into a record.
void BM_SaveReadJson(benchmark::State& state) {
    const std::string& text = RecordJson();
    for (auto _ : state) {
        std::string error;
        auto data = ash::SaveFromJson(nlohmann::ordered_json::parse(text), error);
        if (!data) state.SkipWithError(error.c_str());
        benchmark::DoNotOptimize(data.get());
    }
}

// what save write does with the text save show printed: read it, write the file's bytes
void BM_SaveWriteFromJsonText(benchmark::State& state) {
    const std::string& text = RecordJson();
    ash::SaveSerializer serializer(kLibrary);
    std::string out;
    for (auto _ : state) {
        ash::SaveJsonParseError error;
        auto data = ash::SaveFromJsonText(text, error);
        if (!data) state.SkipWithError(error.message.c_str());
        serializer.Write(*data, out);
        benchmark::DoNotOptimize(out.data());
    }
}

BENCHMARK(BM_SaveWriteNrbf)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveReadNrbf)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveWriteJson)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveReadJson)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveWriteFromJsonText)->Unit(benchmark::kMillisecond);

// Keeps each benchmark's real time per iteration (nanoseconds) for the summary.
class RecordingReporter : public benchmark::ConsoleReporter {
public:
    std::map<std::string, double> ns;
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const auto& r : runs) {
            // Leaves out aggregates such as mean and median. If a benchmark is repeated under one
            // name, the last run replaces the earlier ones.
            if (r.run_type != Run::RT_Iteration || r.iterations == 0) continue;
            // The accumulated time is in seconds for all iterations: 0.5 s over 20 iterations is
            // stored as 25,000,000 ns.
            ns[r.benchmark_name()] = r.real_accumulated_time * 1e9 / static_cast<double>(r.iterations);
        }
        // Handing the runs on is what keeps the normal console table.
        ConsoleReporter::ReportRuns(runs);
    }
};

std::filesystem::path MirrorDir() {
    // An empty variable counts as unset.
    if (const char* d = std::getenv("ASHGROVE_MONO_MIRROR_DIR"); d && *d) return d;
    char self[4096];
    // readlink does not end the text with a zero, so one byte of the buffer is held back for the
    // terminator written below.
    ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    if (n <= 0) return {};
    self[n] = 0;
    // Drops the program's name and its folder: /b/bench/save_io leads to /b/tests/nrbf/mono.
    return std::filesystem::path(self).parent_path().parent_path() / "tests" / "nrbf" / "mono";
}

// Mono's {"writeNs", "readNs", "bytes"}, or null when Mono or the program is missing.
nlohmann::json TimeMono() {
    auto exe = MirrorDir() / "SaveBench.exe";
    if (!std::filesystem::exists(exe)) {
        std::cout << "Mono comparison skipped: no " << exe << " (build nrbf_tests with mono and mcs installed)\n";
        return nullptr;
    }
    // The quotes keep a path with spaces in one piece, and joining the error stream to the output
    // lets the failure message below show what went wrong.
    std::string cmd = "mono '" + exe.string() + "' " + std::to_string(kProducers) + " " + std::to_string(kCraftItems) +
                      " " + std::to_string(kSurvivors) + " 5 2>&1";
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return nullptr;
    std::string out;
    char buf[512];
    size_t got;
    while ((got = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, got);
    // The pipe has been read to its end by now, so the child cannot be stuck on a full pipe while
    // it is waited for. A shell that finds no mono also ends up here, with a nonzero status.
    if (pclose(p) != 0) {
        std::cout << "Mono comparison failed: " << out << "\n";
        return nullptr;
    }
    // The last argument turns exceptions off; text that is not JSON comes back as a discarded
    // value, tested next.
    auto j = nlohmann::json::parse(out, nullptr, false);
    if (j.is_discarded()) {
        std::cout << "Mono comparison: unexpected output: " << out << "\n";
        return nullptr;
    }
    return j;
}

}  // namespace

// The benchmark library takes its own flags out of the arguments first, and whatever it does not
// recognise ends the program with 1. The Mono program starts only after all the benchmarks are
// done, so it does not compete with them for the processor.
int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    // A benchmark left out by a filter has no entry and yields 0, which the checks below use to
    // skip its line and avoid dividing by it.
    auto at = [&](const char* name) {
        auto it = reporter.ns.find(name);
        return it == reporter.ns.end() ? 0.0 : it->second;
    };
    double writeNrbf = at("BM_SaveWriteNrbf"), readNrbf = at("BM_SaveReadNrbf");
    double writeJson = at("BM_SaveWriteJson"), readJson = at("BM_SaveReadJson");
    std::printf("\nRecord: %d producers, %d craft items, %d survivors; %zu bytes as MS-NRBF, %zu as JSON\n", kProducers,
                kCraftItems, kSurvivors, RecordBytes().size(), RecordJson().size());
    // Above 1 means NRBF is the faster: 40 ms for JSON against 8 ms prints 5.0x.
    if (writeNrbf > 0 && writeJson > 0) std::printf("JSON write / NRBF write: %.1fx\n", writeJson / writeNrbf);
    if (readNrbf > 0 && readJson > 0) std::printf("JSON read  / NRBF read:  %.1fx\n", readJson / readNrbf);
    nlohmann::json mono = TimeMono();
    // Both NRBF times are needed here, since each is a divisor in one of the two closing ratios.
    if (!mono.is_null() && writeNrbf > 0 && readNrbf > 0) {
        double monoWrite = mono.value("writeNs", 0.0), monoRead = mono.value("readNs", 0.0);
        std::printf("Mono formatter: write %.1f ms, read %.1f ms, %lld bytes (%s)\n", monoWrite / 1e6, monoRead / 1e6,
                    static_cast<long long>(mono.value("bytes", 0LL)),
                    mono.value("bytes", 0LL) == static_cast<long long>(RecordBytes().size()) ? "same size as ours"
                                                                                            : "SIZE DIFFERS from ours");
        std::printf("Mono write / Ashgrove write: %.1fx (aim: at least 5x)\n", monoWrite / writeNrbf);
        std::printf("Mono read  / Ashgrove read:  %.1fx (aim: at least 5x)\n", monoRead / readNrbf);
    }
    return 0;
}
