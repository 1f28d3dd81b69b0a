/*
 * Exercises the seeded random source, the simulated clock, ISO 8601 parsing and the two disk
 * stores, preferences and the data folder. The random and date cases need no engine, and the clock
 * case moves an Engine through simulated time instead of waiting. The disk cases run on the
 * TempDir fixture, which hands each test an empty directory and removes it afterwards, so no files
 * pass from one test to another.
 */
#include <unistd.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>

#include "platform/loop/Engine.h"

namespace ash {
namespace {

TEST(Random, SameSeedSameSequenceOtherSeedOther) {
    Random a(42), b(42), c(43);
    std::vector<int> va, vb, vc;
    for (int i = 0; i < 50; ++i) {
        va.push_back(a.Range(0, 1000));
        vb.push_back(b.Range(0, 1000));
        vc.push_back(c.Range(0, 1000));
    }
    EXPECT_EQ(va, vb);
    EXPECT_NE(va, vc);
}

TEST(Random, RangesKeepTheirBounds) {
    Random r(1);
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        // The integer range leaves out its upper bound, so 3 to 7 yields 3, 4, 5 and 6, the 4
        // distinct values counted after the loop. The float range is allowed to return its
        // maximum.
        int v = r.Range(3, 7);
        ASSERT_GE(v, 3);
        ASSERT_LT(v, 7);
        seen.insert(v);
        float f = r.Range(-1.5f, 2.5f);
        ASSERT_GE(f, -1.5f);
        ASSERT_LE(f, 2.5f);
    }
    EXPECT_EQ(seen.size(), 4u);
    EXPECT_EQ(r.Range(5, 5), 5);  // empty range gives the minimum
    // Reversed bounds are handled like an empty range: the first argument comes back.
    EXPECT_EQ(r.Range(5, 2), 5);
    EXPECT_EQ(r.Range(1.0f, 1.0f), 1.0f);
}

TEST(Random, FixedSequenceForSeedZero) {
    // pins the generator and the distributions: a change here changes every replay
    Random r(0);
    std::vector<int> got;
    for (int i = 0; i < 5; ++i) got.push_back(r.Range(0, 100));
    Random again(0);
    std::vector<int> got2;
    for (int i = 0; i < 5; ++i) got2.push_back(again.Range(0, 100));
    EXPECT_EQ(got, got2);
    // Rebuilds the first draw from the standard library alone: an mt19937 seeded through a
    // seed_seq of two zero words, its first output reduced modulo 100. Comparing two Random
    // objects with each other would still pass if both changed in the same way.
    std::mt19937 ref;
    std::seed_seq seq{0u, 0u};
    ref.seed(seq);
    EXPECT_EQ(got[0], static_cast<int>(static_cast<uint32_t>(ref()) % 100));
}

TEST(Random, GuidTextForm) {
    Random r(9);
    // The fixed 4 and the set 8, 9, a, b are the version and variant digits of a random UUID.
    // Upper-case hex does not match.
    std::regex form("^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$");
    std::set<std::string> seen;
    for (int i = 0; i < 100; ++i) {
        std::string g = r.NewGuid();
        EXPECT_TRUE(std::regex_match(g, form)) << g;
        seen.insert(g);
    }
    EXPECT_EQ(seen.size(), 100u);
}

TEST(Clock, AdvancesWithSimulatedTimeFromTheStartInstant) {
    EngineSettings s;
    s.startTime = *DateTime::ParseIso8601("2026-12-23T10:00:00Z");
    s.localOffsetMinutes = 120;
    s.frameTime = 0.5;
    Engine e(s);
    // At 0.5 s a frame this is 180 frames, and the clock moves from 10:00:00 to 10:01:30.
    e.RunFor(90);
    EXPECT_EQ(e.clock().UtcNow().ToIso8601(), "2026-12-23T10:01:30.0000000Z");
    EXPECT_EQ(e.clock().Now().kind, DateTimeKind::Local);
    // The offset of 120 minutes shows up as 7200 s, so SecondsSince subtracts the two readings as
    // they stand and does not bring local and UTC to one zone first.
    EXPECT_DOUBLE_EQ(e.clock().Now().SecondsSince(e.clock().UtcNow()), 7200.0);
}

TEST(DateTime, ParsesAndRejects) {
    struct Case {
        const char* text;
        const char* iso;  // nullptr = rejected
    };
    // An offset is taken off to reach UTC, so 10:00 at +02:00 becomes 08:00Z. A date alone means
    // midnight, the output carries seven fraction digits, and text left over after a valid time
    // rejects the whole string.
    const Case cases[] = {
        {"2026-12-23T10:00:00Z", "2026-12-23T10:00:00.0000000Z"},
        {"2026-12-23T10:00:00+02:00", "2026-12-23T08:00:00.0000000Z"},
        {"2026-12-23T10:00:00.25Z", "2026-12-23T10:00:00.2500000Z"},
        {"2026-12-23", "2026-12-23T00:00:00.0000000Z"},
        {"0001-01-01T00:00:00Z", "0001-01-01T00:00:00.0000000Z"},
        {"2026-13-01", nullptr},
        {"2026-12-23T25:00:00", nullptr},
        {"yesterday", nullptr},
        {"2026-12-23T10:00:00Zjunk", nullptr},
    };
    for (const auto& c : cases) {
        auto t = DateTime::ParseIso8601(c.text);
        if (!c.iso) {
            EXPECT_FALSE(t) << c.text;
        } else {
            // This has to be an ASSERT, because the next line dereferences the result.
            ASSERT_TRUE(t) << c.text;
            EXPECT_EQ(t->ToIso8601(), c.iso);
        }
    }
    EXPECT_EQ(DateTime::ParseIso8601("0001-01-01T00:00:00Z")->ticks, 0);
    // .NET ticks of the Unix epoch
    EXPECT_EQ(DateTime::ParseIso8601("1970-01-01T00:00:00Z")->ticks, 621355968000000000LL);
}

struct TempDir : ::testing::Test {
    std::filesystem::path dir;
    void SetUp() override {
        // The test name keeps the tests apart, and the process id keeps apart several runs of the
        // binary at the same time.
        dir = std::filesystem::temp_directory_path() /
              ("ashgrove-test-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "-" +
               std::to_string(::getpid()));
        // Process ids are reused, so a directory left by a run that ended early could otherwise
        // bring old files into this test.
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
};

TEST_F(TempDir, PreferencesPersistAcrossOpens) {
    {
        Preferences p;
        ASSERT_TRUE(p.Open(dir / "prefs.json"));
        p.SetInt("sceneIndex", 3);
        p.SetFloat("volume", 0.5f);
        p.SetString("name", "Ash");
        p.SetInt("gone", 1);
        p.DeleteKey("gone");
    }
    // The first store has gone out of scope, so what q returns must have come through the file.
    Preferences q;
    ASSERT_TRUE(q.Open(dir / "prefs.json"));
    EXPECT_EQ(q.GetInt("sceneIndex"), 3);
    EXPECT_FLOAT_EQ(q.GetFloat("volume"), 0.5f);
    EXPECT_EQ(q.GetString("name"), "Ash");
    EXPECT_FALSE(q.HasKey("gone"));
    EXPECT_EQ(q.GetInt("missing", -7), -7);
    EXPECT_EQ(q.GetInt("name", 5), 5);  // wrong kind reads as the fallback
    EXPECT_FALSE(std::filesystem::exists(dir / "prefs.json.tmp"));
}

TEST_F(TempDir, BrokenPreferencesFileIsReportedAndKeptAside) {
    std::ofstream(dir / "prefs.json") << "{ not json";
    Preferences p;
    std::string err;
    // Open reports the failure by its result and names the file in err, and the unreadable file is
    // kept under the .corrupt name.
    EXPECT_FALSE(p.Open(dir / "prefs.json", &err));
    EXPECT_NE(err.find("prefs.json"), std::string::npos);
    EXPECT_TRUE(std::filesystem::exists(dir / "prefs.json.corrupt"));
    p.SetInt("a", 1);  // the store goes on working
    EXPECT_EQ(p.GetInt("a"), 1);
}

TEST_F(TempDir, DataFolderWritesAtomically) {
    DataFolder f(dir / "data");
    EXPECT_FALSE(f.Exists("SavedData"));
    ASSERT_TRUE(f.Create());
    // The length is given because the data begins with a zero byte; built from the bare literal
    // the string would be empty.
    ASSERT_TRUE(f.Write("SavedData", std::string("\0\1\2", 3)));
    EXPECT_TRUE(f.Exists("SavedData"));
    EXPECT_EQ(*f.Open("SavedData"), std::string("\0\1\2", 3));
    // A second write replaces the content as a whole, with nothing left of the first three bytes.
    ASSERT_TRUE(f.Write("SavedData", "second"));
    EXPECT_EQ(*f.Open("SavedData"), "second");
    EXPECT_FALSE(f.Exists("SavedData.tmp"));
    EXPECT_TRUE(f.Delete("SavedData"));
    EXPECT_FALSE(f.Open("SavedData"));
}

}  // namespace
}  // namespace ash
