// Interop with the reference peer: Mono's binary formatter (the serializer the game's
// own files come from) on a C# mirror of the records (tests/nrbf/mono). For every sample:
// files Mono writes are read here with identical values, files written here are read by
// Mono with identical values, and the bytes are the same. Random records go through a
// Mono read-and-rewrite and must come back byte for byte.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/wait.h>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#include "SaveSamples.h"
#include "persistence/SaveSerializer.h"
#include "tests/support/Files.h"

namespace ash {
namespace {

namespace fs = std::filesystem;

#ifdef ASHGROVE_MONO
constexpr const char* kMono = ASHGROVE_MONO;
constexpr const char* kMirrorDir = ASHGROVE_MONO_MIRROR_DIR;
#else
constexpr const char* kMono = "";
constexpr const char* kMirrorDir = "";
#endif

// Just the exact text "true" counts, so an unset variable or CI=1 leaves a missing peer as a skip.
bool InCi() {
    const char* ci = std::getenv("CI");
    return ci && std::string(ci) == "true";
}

// An empty result means the peer can be used. The interpreter is tested first because an
// unconfigured build leaves both constants empty, and the search for the mirror would then look in
// the current directory.
std::string MonoMissing() {
    if (!*kMono) return "mono and mcs were not found when the tests were configured";
    if (!fs::exists(fs::path(kMirrorDir) / "SaveMirror.exe")) return std::string("no SaveMirror.exe in ") + kMirrorDir;
    return {};
}

// This has to be a macro: FAIL and GTEST_SKIP return from the function they stand in, so here they
// end the test itself. In CI the FAIL returns first and the skip is not reached.
#define REQUIRE_MONO()                                                                 \
    do {                                                                               \
        std::string missing = MonoMissing();                                           \
        if (!missing.empty()) {                                                        \
            if (InCi()) FAIL() << "the reference peer is required in CI: " << missing; \
            GTEST_SKIP() << missing;                                                   \
        }                                                                              \
    } while (0)

// Wraps one argument for the shell that popen starts. A quote inside closes the string, adds an
// escaped quote and opens it again, so it's becomes 'it'\''s'. An empty argument still arrives, as
// ''.
std::string Quote(const std::string& s) {
    std::string q = "'";
    for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

/// Runs SaveMirror.exe with `args`; its exit code, with its output in `output`.
int Mirror(const std::vector<std::string>& args, std::string& output) {
    std::string cmd = Quote(kMono) + " " + Quote((fs::path(kMirrorDir) / "SaveMirror.exe").string());
    for (const auto& a : args) cmd += " " + Quote(a);
    // Standard error joins the same pipe, so whatever the mirror reports there ends up in the
    // failure text of the calling test.
    cmd += " 2>&1";
    output.clear();
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return -1;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) output.append(buf, n);
    // The loop above reads to the end of the pipe, so the child is not stuck on a full pipe while
    // pclose waits for it. A child killed by a signal has no exit code and gives -1, like a popen
    // that failed.
    int status = pclose(p);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The stream is a temporary, so it is flushed and closed at the end of the statement, before
// Mirror has another process open the file.
void Spit(const fs::path& p, const std::string& bytes) { std::ofstream(p, std::ios::binary) << bytes; }

// Gives each test a folder named after the process id and the test, so that concurrent runs do not
// share files. SetUp clears it first, since an earlier process with the same id may have left one
// behind. TearDown also runs after a failed assertion or a skip in the test body.
class MonoInterop : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::path(::testing::TempDir()) /
               ("ashgrove-mono-" + std::to_string(getpid()) + "-" +
                std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }
    fs::path dir_;
    SaveSerializer serializer_{test::kMirrorLibrary};
};

// Only the sample's name crosses over to the mirror, so both sides must define the same values
// under it. DiffSaves gives an empty string when the two records agree.
TEST_F(MonoInterop, FilesWrittenByMonoReadWithIdenticalValues) {
    REQUIRE_MONO();
    for (const auto& name : test::SampleNames()) {
        SCOPED_TRACE(name);
        fs::path file = dir_ / (name + ".mono");
        std::string out;
        ASSERT_EQ(Mirror({"write", name, file.string()}, out), 0) << out;
        nrbf::ReadError err;
        auto data = SaveSerializer::Read(test::ReadBytes(file), err);
        ASSERT_TRUE(data) << err.ToString();
        EXPECT_EQ(test::DiffSaves(*test::MakeSample(name), *data), "");
    }
}

// The comparison happens in the mirror, and exit code 0 is its verdict. EXPECT rather than ASSERT
// lets the loop go on to the remaining samples after a mismatch.
TEST_F(MonoInterop, FilesWrittenHereReadByMonoWithIdenticalValues) {
    REQUIRE_MONO();
    for (const auto& name : test::SampleNames()) {
        SCOPED_TRACE(name);
        fs::path file = dir_ / (name + ".ashgrove");
        Spit(file, serializer_.Write(*test::MakeSample(name)));
        std::string out;
        EXPECT_EQ(Mirror({"check", name, file.string()}, out), 0) << out;
    }
}

TEST_F(MonoInterop, BytesAreIdenticalToMonos) {
    REQUIRE_MONO();
    for (const auto& name : test::SampleNames()) {
        SCOPED_TRACE(name);
        fs::path file = dir_ / (name + ".mono");
        std::string out;
        ASSERT_EQ(Mirror({"write", name, file.string()}, out), 0) << out;
        std::string mono = test::ReadBytes(file);
        std::string ours = serializer_.Write(*test::MakeSample(name));
        // This must end the test on a mismatch: the loop below bounds its index by ours alone and
        // would run past the end of a shorter mono.
        ASSERT_EQ(ours.size(), mono.size());
        size_t first = 0;
        while (first < ours.size() && ours[first] == mono[first]) ++first;
        EXPECT_EQ(first, ours.size()) << "first difference at byte " << first;
    }
}

// ---- random records -----------------------------------------------------------------------

class RandomSave {
public:
    // The seed decides every draw, so adding or moving one changes all that follow for that seed.
    // The engine's sequence is fixed by the standard but the distributions are not, so another
    // standard library may build a different record from the same seed.
    explicit RandomSave(uint32_t seed) : rng_(seed) {}

    std::shared_ptr<SavingData> Make() {
        auto s = std::make_shared<SavingData>();
        s->craftItemsList = List<std::shared_ptr<CraftItemData>>([&] { return Craft(); });
        s->collectorDatasList = List<std::shared_ptr<CollectorData>>([&] { return Collector(); });
        if (Chance(0.9)) {
            auto k = std::make_shared<CollectorCraftData>();
            k->movementLevel = Int();
            k->expeditionLevel = Int();
            s->collectorCraftData = k;
        } else {
            // Set explicitly, so that the absent case does not depend on what a new SavingData
            // holds.
            s->collectorCraftData = nullptr;
        }
        s->lootContainersList = List<std::shared_ptr<LootContainerState>>([&] {
            auto l = std::make_shared<LootContainerState>();
            l->id = Str();
            l->isHacked = Chance(0.5);
            l->isVisible = Chance(0.5);
            l->name = Str();
            return l;
        });
        s->resourceProducersList = List<std::shared_ptr<ResourceProducerState>>([&] { return Producer(); });
        // Drawn after the producers, so it can pick up a dictionary that one of them already
        // holds.
        s->backpackCollectedResources = Amounts();
        s->tutorialStep = Int();
        s->lastDateRateUsShown = Date();
        s->isSoundOn = Chance(0.5);
        s->startExpeditionDateTime = Date();
        s->transportStatesList = List<std::shared_ptr<TransportState>>([&] {
            auto t = std::make_shared<TransportState>();
            t->pos = Vec();
            t->stateIndex = Float();
            t->collectorsIDsList = List<SaveString>([&] { return Str(); });
            t->id = Str();
            return t;
        });
        s->airdropDatasList = List<std::shared_ptr<AirdropData>>([&] {
            auto a = std::make_shared<AirdropData>();
            a->posX = Float();
            a->rotZ = Float();
            a->count = Float();
            a->resourceType = static_cast<ResourceType>(Int());
            return a;
        });
        s->comicsCount = Int();
        return s;
    }

private:
    bool Chance(double p) { return std::uniform_real_distribution<double>(0, 1)(rng_) < p; }
    int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }
    // Mostly 0 to 49, otherwise any 32-bit pattern, negative numbers included. The casts to enum
    // types elsewhere pass these on without checking that they name an enumerator.
    int32_t Int() { return Chance(0.7) ? Pick(50) : static_cast<int32_t>(rng_()); }
    float Float() {
        // Eighths are exact in binary, so 13 gives precisely 1.625; the largest is 999 / 8 =
        // 124.875.
        if (Chance(0.5)) return Pick(1000) / 8.0f;
        uint32_t bits = rng_();
        float f;
        std::memcpy(&f, &bits, 4);
        return f;  // any bit pattern, NaNs included
    }
    // Braces evaluate their elements from left to right, which keeps the order of the three draws
    // fixed.
    Vector3Serialized Vec() { return {Float(), Float(), Float()}; }
    DateTime Date() {
        if (Chance(0.3)) return {};
        return {static_cast<int64_t>(rng_() % 3155378975999999999ULL), static_cast<DateTimeKind>(Pick(3))};
    }
    // Keeps a missing string (nullopt) apart from an empty one. The small pool makes equal strings
    // turn up often and holds characters of two, three and four UTF-8 bytes, so that byte and
    // character counts differ. Pick(9) must match the pool's size.
    SaveString Str() {
        static const char* pool[] = {"", "0", "a", "producer", "Überlebende", "生存者", "🚚 truck", "id-1", "id-2"};
        if (Chance(0.15)) return std::nullopt;
        if (Chance(0.7)) return std::string(pool[Pick(9)]);
        return "s" + std::to_string(rng_());
    }
    // One call in ten gives null, and about one in five of the rest returns a dictionary handed
    // out before, so two owners can hold the same object and not merely equal ones. Keys come from
    // Int and may repeat, so n is the number of Add calls.
    ResourceAmounts Amounts() {
        if (Chance(0.1)) return nullptr;
        if (!amounts_.empty() && Chance(0.2)) return amounts_[Pick(static_cast<int>(amounts_.size()))];
        auto d = std::make_shared<Dictionary<ResourceType, float>>();
        int n = Pick(Chance(0.1) ? 100 : 6);
        for (int i = 0; i < n; ++i) d->Add(static_cast<ResourceType>(Int()), Float());
        amounts_.push_back(d);
        return d;
    }
    // Both craft items and producers draw from here, so a reused list can be shared between
    // records of different types.
    SaveList<CollectablesItemCount> Counts() {
        if (Chance(0.1)) return nullptr;
        if (!counts_.empty() && Chance(0.2)) return counts_[Pick(static_cast<int>(counts_.size()))];
        auto l = List<CollectablesItemCount>([&] { return CollectablesItemCount(static_cast<ResourceType>(Int()), Float()); });
        counts_.push_back(l);
        return l;
    }
    // Unlike the other record makers, this one can give a null element or the same item twice. The
    // list then holds one object at two positions, and the round trip has to keep that.
    std::shared_ptr<CraftItemData> Craft() {
        if (Chance(0.05)) return nullptr;
        if (!crafts_.empty() && Chance(0.1)) return crafts_[Pick(static_cast<int>(crafts_.size()))];
        auto c = std::make_shared<CraftItemData>();
        c->level = Int();
        c->collectedList = Counts();
        c->isInImproveProgress = Chance(0.5);
        c->id = Str();
        c->name = Str();
        crafts_.push_back(c);
        return c;
    }
    std::shared_ptr<CollectorData> Collector() {
        auto d = std::make_shared<CollectorData>();
        d->prefabIndex = Int();
        d->isEnable = Chance(0.5);
        d->pos = Vec();
        d->id = Str();
        return d;
    }
    std::shared_ptr<ResourceProducerState> Producer() {
        auto p = std::make_shared<ResourceProducerState>();
        p->id = Str();
        p->level = Int();
        p->resourceGiven = Amounts();
        p->pos = Vec();
        p->rot = Vec();
        p->producerType = static_cast<ResourceProducerType>(Int());
        p->resourcesList = Counts();
        p->producerContainerId = Str();
        p->name = Str();
        return p;
    }
    // Calls make once per element, in order, after the length is drawn: 0 to 7 as a rule, up to
    // 299 in one case out of ten. A null list and an empty one are different results, and both
    // occur.
    template <typename T, typename F>
    SaveList<T> List(F make) {
        if (Chance(0.1)) return nullptr;
        auto l = std::make_shared<std::vector<T>>();
        int n = Pick(Chance(0.1) ? 300 : 8);
        for (int i = 0; i < n; ++i) l->push_back(make());
        return l;
    }

    std::mt19937 rng_;
    // These three keep what was already handed out, so that later draws can return the same
    // pointer. They belong to one RandomSave, so nothing is shared between seeds.
    std::vector<ResourceAmounts> amounts_;
    std::vector<SaveList<CollectablesItemCount>> counts_;
    std::vector<std::shared_ptr<CraftItemData>> crafts_;
};

// The seeds are fixed, so each run tests the same twelve records and a failure can be repeated
// from the seed in the trace. Both file names are reused, as Spit truncates its file on opening.
TEST_F(MonoInterop, RandomRecordsComeBackFromMonoByteForByte) {
    REQUIRE_MONO();
    for (uint32_t seed = 1; seed <= 12; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        auto original = RandomSave(seed).Make();
        std::string ours = serializer_.Write(*original);
        fs::path in = dir_ / "random.ashgrove", out = dir_ / "random.mono";
        Spit(in, ours);
        std::string output;
        ASSERT_EQ(Mirror({"rewrite", in.string(), out.string()}, output), 0) << output;
        std::string mono = test::ReadBytes(out);
        EXPECT_EQ(mono.size(), ours.size());
        // Compared as a bool so that a mismatch does not print two binary strings; the size check
        // above already gives a first hint.
        EXPECT_TRUE(mono == ours);
        nrbf::ReadError err;
        auto back = SaveSerializer::Read(mono, err);
        ASSERT_TRUE(back) << err.ToString();
        EXPECT_EQ(test::DiffSaves(*original, *back), "");
    }
}

}  // namespace
}  // namespace ash
