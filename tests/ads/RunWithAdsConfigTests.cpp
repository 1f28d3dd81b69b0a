// A headless run of a scene with the ad bridge: the configuration address from the run
// options wins over the scene's, script actions play the Android side's answers and the
// requests, and the dump shows the configuration, the counters and the recorded calls.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "TestHttpServer.h"
#include "content/Dump.h"
#include "content/Runner.h"
#include "content/SceneLoader.h"

namespace ash::test {
namespace {

namespace fs = std::filesystem;

// A directory for one test's files, named after the process and the running test so that tests run
// side by side do not share it. It asks gtest for the current test, so it can only be made while a
// test runs.
struct TempDir {
    fs::path path;
    TempDir() {
        path = fs::temp_directory_path() / ("ashgrove-ads-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what an earlier process with the same number may have left.
        fs::remove_all(path);
        fs::create_directories(path);
    }
    ~TempDir() { fs::remove_all(path); }
    fs::path Write(const std::string& name, const nlohmann::json& j) const {
        // The stream is a temporary that closes at the end of this statement, so the text is
        // written out before the path is handed on.
        std::ofstream(path / name) << j.dump(2);
        return path / name;
    }
};

// The simulated network fails a rewarded ad after 0.5 s and fills an interstitial after 0.2 s; the
// script times below leave room for both delays.
nlohmann::json SceneWithAdsUrl(const std::string& sceneUrl) {
    return {{"scene", "AdsScene"},
            {"settings",
             {{"adsConfigUrl", sceneUrl},
              {"web", {{"totalTimeout", 2}}},
              {"android", {{"network", {{"reward", {{"answer", "fail"}, {"delay", 0.5}}}, {"interstitial", {{"answer", "fill"}, {"delay", 0.2}}}}}}}}},
            {"objects",
             {{{"name", "NBSDKManager"}, {"components", {{{"type", "NBSDKManager"}}}}},
              {{"name", "Banner"}, {"components", {{{"type", "CallBanner"}}}}}}}};
}

// The options hold paths into the directory, not the contents, so the directory has to outlive the
// run. The data directory is named here but not created.
RunOptions Options(const TempDir& dir, const nlohmann::json& scene, const nlohmann::json& script, double seconds) {
    RunOptions o;
    o.scene = dir.Write("ads.scene.json", scene);
    o.script = dir.Write("ads.script.json", script);
    o.seconds = seconds;
    o.quiet = true;
    o.dataDir = dir.path / "data";
    return o;
}

TEST(RunWithAdsConfig, TheRunUsesTheGivenAddressAndTheDumpShowsTheBridge) {
    TestHttpServer server({{"/cfg.json", Reply(200, R"({"ivTag": true, "ivTime": 30, "messageAdTag": true, "isShowIcon": true, "autoFullAdTime": 40})")}});
    ASSERT_TRUE(server.ok());
    TempDir dir;
    // The request at 1 is filled at 1.2. The one at 2 falls into the cooldown and makes no Android
    // call. The rewarded ad asked for at 3 fails at 3.5. The callback at 5 reports a success
    // without a request of its own, which makes the interstitial count 2 for a single
    // showInterstitialAd.
    RunOptions o = Options(dir, SceneWithAdsUrl(server.Url("/scene-own.json")), nlohmann::json::array({
                                                {{"at", 1}, {"action", "adsRequest"}, {"call", "ShowInterstitial"}},
                                                {{"at", 2}, {"action", "adsRequest"}, {"call", "ShowInterstitial"}},
                                                {{"at", 3}, {"action", "adsRequest"}, {"call", "ShowReward"}, {"position", "speed"}},
                                                {{"at", 5}, {"action", "androidCallback"}, {"function", "onIntertstialSuccess"}},
                                            }), 6);
    o.adsConfigUrl = server.Url("/cfg.json");
    // Declared after the server and the directory, so it is destroyed before either of them.
    Runner r(o);
    r.Load();
    r.Run();
    const nlohmann::json d = BuildDump(r.engine());
    // The dump is const, so operator[] adds no missing key: each name looked up must exist.
    const auto& bridge = d["objects"]["NBSDKManager"]["components"]["NBSDKManager"];
    EXPECT_EQ(bridge["configSource"], server.Url("/cfg.json"));
    EXPECT_EQ(bridge["config"]["ivTime"], 30);
    EXPECT_EQ(bridge["counters"]["_watch_interstitial_times"], 2);  // the stand-in's fill and the script's
    EXPECT_EQ(bridge["counters"]["KOVA_INTERSTITIAL_TIMES"], 2);
    EXPECT_EQ(bridge["cooldowns"]["interstitial"]["running"], true);
    // A single path shows that /scene-own.json was never asked for and that the configuration was
    // fetched once.
    EXPECT_EQ(server.paths(), std::vector<std::string>{"/cfg.json"});
    // the calls in order: CallBanner's two at its first frame (configuration not in yet:
    // refused), then the requests of the script
    std::vector<std::string> methods;
    for (const auto& c : d["systems"]["android"]["calls"]) methods.push_back(c["method"]);
    EXPECT_EQ(methods, (std::vector<std::string>{"showInterstitialAd", "showRewardAd"}));
    EXPECT_EQ(d["objects"]["Banner"]["components"]["CallBanner"]["time"], 75.0);
    // the failed rewarded ad still gave its reward
    bool rewarded = false;
    for (const auto& l : d["log"])
        if (l["text"] == "adsRequest: the reward of ShowReward ran") rewarded = true;
    EXPECT_TRUE(rewarded);
    // the web request was handed over at its fixed frame
    EXPECT_EQ(d["systems"]["web"]["requests"][0]["deliveredFrame"], 2);
}

TEST(RunWithAdsConfig, SameRunSameDump) {
    // One server serves both rounds because its address, with a port picked at run time, is part
    // of the scene and shows up in the dump. A server per round could change the port and with it
    // the text compared.
    TestHttpServer server({{"/cfg.json", Reply(200, R"({"ivTag": true, "ivTime": 3})")}});
    TempDir dir;
    RunOptions o = Options(dir, SceneWithAdsUrl(server.Url("/cfg.json")), nlohmann::json::array({
                                                {{"at", 0.5}, {"action", "adsRequest"}, {"call", "ShowInterstitial"}},
                                                {{"at", 4}, {"action", "adsRequest"}, {"call", "ShowInterstitial"}},
                                            }), 5);
    std::string first;
    for (int i = 0; i < 2; ++i) {
        // The second round must not start from data the first one stored. In the first round the
        // directory may not exist yet, which remove_all accepts.
        fs::remove_all(o.dataDir);
        Runner r(o);
        r.Load();
        r.Run();
        const std::string d = BuildDump(r.engine()).dump();
        if (i == 0) first = d;
        else EXPECT_EQ(d, first);
    }
}

}  // namespace
}  // namespace ash::test

namespace ash::test {
namespace {

// Each case puts one bad value into an otherwise empty scene and looks for a piece of the error
// text, so the wording around that piece may change freely.
TEST(RunWithAdsConfig, BadAdSettingsInASceneFileAreReportedWithTheirPlace) {
    struct Case {
        nlohmann::json settings;
        std::string what;
    };
    const std::vector<Case> cases = {
        {{{"adsConfigUrl", "file:///etc/passwd"}}, "/settings/adsConfigUrl: \"adsConfigUrl\": only http and https addresses are fetched"},
        {{{"adsConfigUrl", 7}}, "expected an address text"},
        {{{"android", {{"network", {{"reward", {{"answer", "maybe"}}}}}}}}, "network/reward: answer: expected fill, noFill, fail or silent"},
        {{{"android", {{"network", {{"popup", {}}}}}}}, "popup: unknown ad format"},
        {{{"web", {{"totalTimeout", -1}}}}, "\"web\": totalTimeout: expected a number above 0"},
        {{{"web", {{"proxy", 1}}}}, "proxy: unknown"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.settings.dump());
        // A fresh engine per case keeps a load that broke off halfway from touching the next one.
        Engine e;
        nlohmann::json doc{{"scene", "S"}, {"settings", c.settings}, {"objects", nlohmann::json::array()}};
        try {
            LoadScene(e, doc, "bad.scene.json");
            // Reached only when nothing was thrown. The failure is not fatal, so the remaining
            // cases still run.
            ADD_FAILURE() << "loaded";
        } catch (const ContentError& err) {
            EXPECT_NE(std::string(err.what()).find(c.what), std::string::npos) << err.what();
            EXPECT_EQ(err.file(), "bad.scene.json");
        }
    }
}

}  // namespace
}  // namespace ash::test
