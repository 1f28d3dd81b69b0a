// The bridge's throttles and gates as the Android side sees them: what reaches it, when.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "AdsTestSupport.h"
#include "tests/support/LogClaims.h"

namespace ash::test {
namespace {

using ::testing::ElementsAre;
using ::testing::DoubleNear;

/// Scene settings with a stand-in Android side answering every format with `answer`.
nlohmann::json WithAndroid(const std::string& answer = "fill") {
    nlohmann::json s = nlohmann::json::object();
    s["android"] = BridgeWorld::Android(answer);
    return s;
}

// Requests are made at 0, 1 and 2 s. The one at 1 s is dropped along with its callback and does
// not restart the window, or the one at 2 s would be dropped too. A gap of exactly 2 s is enough.
TEST(BridgeThrottle, RewardedRequestsWithinTwoSecondsReachTheAndroidSideOnce) {
    BridgeWorld w(WithAndroid());
    int rewards = 0;
    auto reward = [&] { ++rewards; };
    w.bridge->ShowReward("speed", reward);
    w.RunUntil(1.0);
    w.bridge->ShowReward("speed", reward);  // a double tap
    EXPECT_EQ(w.Calls("showRewardAd").size(), 1u);
    w.RunUntil(2.0);
    w.bridge->ShowReward("invite", reward);  // 2 s after the first: through
    const auto calls = w.Calls("showRewardAd");
    ASSERT_EQ(calls.size(), 2u);
    // The second time is a sum of frame steps, so it gets a wider tolerance than the first.
    EXPECT_THAT(w.CallTimes("showRewardAd"), ElementsAre(DoubleNear(0, 1e-9), DoubleNear(2.0, 1e-6)));
    EXPECT_THAT(calls[1].args, ElementsAre("invite"));
    // each video that was watched gives its reward once; the ignored tap gave none
    w.RunUntil(4.0);
    EXPECT_EQ(rewards, 2);
}

// With 30 s between interstitials, the request at 10 s is refused and the one at 31 s goes out,
// which also shows that the refused request does not start a new wait.
TEST(BridgeThrottle, InterstitialsAreIvTimeApart) {
    BridgeWorld w(WithAndroid());
    w.bridge->adsTime = ConfigFrom(R"({"ivTag": true, "ivTime": 30})");
    for (double at : {0.0, 10.0, 31.0}) {
        w.RunUntil(at);
        w.bridge->ShowInterstitial("");
    }
    EXPECT_THAT(w.CallTimes("showInterstitialAd"), ElementsAre(DoubleNear(0, 1e-9), DoubleNear(31.0, 1e-6)));
    EXPECT_EQ(w.bridge->refusedRequests, 1);
    EXPECT_TRUE(w.LogHas("ShowInterstitial refused: the last one was"));
    // the cooldown ended at 30 s and held its value there
    w.RunUntil(61.0);
    // The second interstitial went out at 31 s, so its cooldown is just over at 61 s. The counter
    // is left at the full 30 instead of going back to 0.
    EXPECT_FALSE(w.bridge->ShowInterstitialCd);
    EXPECT_FLOAT_EQ(w.bridge->current, 30.0f);
}

// The missing ivTag reads as off. An ivTime of 0 rules out the cooldown as the cause of the
// refusal, and the banner, whose switch is on, shows that the gate is separate for the two
// formats.
TEST(BridgeThrottle, AConfigurationWithoutIvTagTurnsInterstitialsOff) {
    BridgeWorld w(WithAndroid());
    w.bridge->adsTime = ConfigFrom(R"({"ivTime": 0, "bannerTag": true})");
    w.bridge->ShowInterstitial("");
    w.bridge->showInterstitcalAdAndFullAd();
    w.bridge->ShowBanner("bottom");
    EXPECT_TRUE(w.Calls("showInterstitialAd").empty());
    EXPECT_EQ(w.bridge->countIndex, 1);  // counted before the gate
    EXPECT_EQ(w.Calls("showBannerAd").size(), 1u);
    EXPECT_TRUE(w.LogHas("ShowInterstitial refused: switched off by the ad configuration"));
}

// The failure arrives 1 s after the request, so the checks at 0.9 s and 1.1 s lie on either side
// of it. A failed ad is rewarded just like a watched one.
TEST(BridgeThrottle, AFailedRewardedAdStillGivesTheRewardOnce) {
    nlohmann::json s;
    s["android"] = BridgeWorld::Android("fail", 1.0);
    BridgeWorld w(s);
    int rewards = 0;
    w.bridge->ShowReward("speed", [&] { ++rewards; });
    w.RunUntil(0.9);
    EXPECT_EQ(rewards, 0);  // nothing before the callback
    w.RunUntil(1.1);
    EXPECT_EQ(rewards, 1);
    EXPECT_EQ(w.bridge->message.function, "onAdFailed");
    // a stray repeat of the callback does not give it again
    w.bridge->AndroidCallGame(R"({"function": "onReward"})");
    // The first callback used up the pending reward, so neither a success nor a failure arriving
    // later finds one to give.
    w.bridge->AndroidCallGame(R"({"function": "onAdFailed"})");
    EXPECT_EQ(rewards, 1);
}

TEST(BridgeThrottle, ANewerRewardedRequestReplacesThePendingReward) {
    nlohmann::json s;
    s["android"] = BridgeWorld::Android("silent");
    BridgeWorld w(s);
    std::vector<std::string> given;
    w.bridge->ShowReward("a", [&] { given.push_back("a"); });
    // Past the two-second throttle, so that the second request is accepted and not dropped as a
    // double tap.
    w.RunUntil(2.5);
    w.bridge->ShowReward("b", [&] { given.push_back("b"); });
    w.bridge->AndroidCallGame(R"({"function": "onReward"})");
    EXPECT_THAT(given, ElementsAre("b"));
}

TEST(BridgeThrottle, OffAndroidEveryCallIsSkippedAndARewardedRequestToasts) {
    BridgeWorld w(nlohmann::json::object());
    EXPECT_FALSE(w.bridge->androidClass.has_value());
    EXPECT_EQ(w.side(), nullptr);
    int rewards = 0;
    w.bridge->ShowReward("speed", [&] { ++rewards; });
    w.bridge->ShowInterstitial("");
    w.bridge->ShowBanner("");
    EXPECT_FLOAT_EQ(w.bridge->GetDPI(), 2.0f);
    w.RunUntil(5);
    EXPECT_EQ(rewards, 0);
    // The count matches the reward, interstitial and banner requests; GetDPI falls back to 2 and
    // adds nothing.
    EXPECT_EQ(w.bridge->skippedCalls, 3);
    EXPECT_TRUE(w.LogHas("toast (no Android side): 暂无广告！"));
    EXPECT_EQ(w.bridge->adsTimeSource, "defaults (no configuration address set)");
}

TEST(BridgeThrottle, AnotherBridgeClassNameIsAbsent) {
    nlohmann::json s;
    s["android"] = {{"className", "com.other.Bridge"}};
    BridgeWorld w(s);
    EXPECT_FALSE(w.bridge->androidClass.has_value());
    w.bridge->ShowBanner("");
    // Calls without a method name returns everything recorded, so a call under a different name
    // would also be caught.
    EXPECT_TRUE(w.Calls().empty());
}

TEST(BridgeThrottle, EachCallIsGatedByItsConfigurationSwitch) {
    // One row ties a configuration switch, held as a pointer to member, to the bridge call it
    // gates and to the method and arguments expected on the Android side.
    struct Case {
        const char* name;
        bool AdsTime::*tag;
        std::function<void(NBSDKManager&)> call;
        const char* method;
        std::vector<std::string> args;
    };
    // The two sides' names do not always match: showIcon arrives as loadIconAd and closeTemplateAd
    // as removeTemplateAd. Calls without a parameter still carry one empty string, and the number
    // 1 arrives as the text "1".
    const std::vector<Case> cases = {
        {"ShowBanner", &AdsTime::bannerTag, [](NBSDKManager& b) { b.ShowBanner("top"); }, "showBannerAd", {"top"}},
        {"CloseBanner", &AdsTime::bannerTag, [](NBSDKManager& b) { b.CloseBanner(); }, "closeBannerAd", {""}},
        {"LoadBanner", &AdsTime::bannerTag, [](NBSDKManager& b) { b.LoadBanner(); }, "loadBannerAd", {""}},
        {"showIcon", &AdsTime::isShowIcon, [](NBSDKManager& b) { b.showIcon("left"); }, "loadIconAd", {"left"}},
        {"showFeedAd", &AdsTime::FeedAd, [](NBSDKManager& b) { b.showFeedAd("feed", SubscriberKey::Tag(&b), [] {}); }, "showFeedAd", {"feed"}},
        {"closeFeedAd", &AdsTime::FeedAd, [](NBSDKManager& b) { b.closeFeedAd("feed", nullptr); }, "closeFeedAd", {"feed"}},
        {"loadTemplateAd", &AdsTime::messageAdTag, [](NBSDKManager& b) { b.loadTemplateAd("x"); }, "loadTemplateAd", {"x"}},
        {"showTemplateAd", &AdsTime::messageAdTag, [](NBSDKManager& b) { b.showTemplateAd(1); }, "showTemplateAd", {"1"}},
        {"closeTemplateAd", &AdsTime::messageAdTag, [](NBSDKManager& b) { b.closeTemplateAd("x"); }, "removeTemplateAd", {"x"}},
        {"ShowInterstitial", &AdsTime::ivTag, [](NBSDKManager& b) { b.ShowInterstitial("p"); }, "showInterstitialAd", {"p"}},
    };
    for (const auto& c : cases) {
        // Each row and switch state gets its own world, so a cooldown or a recorded call from the
        // "on" run cannot make the "off" run pass.
        for (bool on : {true, false}) {
            SCOPED_TRACE(std::string(c.name) + (on ? " on" : " off"));
            nlohmann::json s;
            s["android"] = BridgeWorld::Android("silent");
            BridgeWorld w(s);
            AdsTime t = AdsTime::Defaults();
            // Only the switch under test is changed; the others keep their defaults.
            t.*c.tag = on;
            w.bridge->adsTime = t;
            c.call(*w.bridge);
            // No frame is run between the call and this check, so the gated calls have to reach
            // the Android side at once.
            const auto calls = w.Calls(c.method);
            if (on) {
                // Stops the test before calls[0] is read from an empty list.
                ASSERT_EQ(calls.size(), 1u);
                EXPECT_EQ(calls[0].args, c.args);
                EXPECT_EQ(calls[0].className, w.bridge->androidClassName);
            } else {
                EXPECT_TRUE(calls.empty());
            }
        }
    }
}

// An empty adsTime stands for a configuration that has not arrived, which differs from one with
// its switches off: the logged reason is another. Rewarded requests do not wait for it.
TEST(BridgeThrottle, UntilTheConfigurationIsInGatedRequestsAreRefusedButRewardedOnesGo) {
    BridgeWorld w(WithAndroid());
    w.bridge->adsTime.reset();  // a fetch still running
    w.bridge->ShowInterstitial("");
    w.bridge->ShowBanner("");
    w.bridge->ShowReward("", [] {});
    EXPECT_TRUE(w.Calls("showInterstitialAd").empty());
    EXPECT_TRUE(w.Calls("showBannerAd").empty());
    EXPECT_EQ(w.Calls("showRewardAd").size(), 1u);
    EXPECT_TRUE(w.LogHas("ShowInterstitial refused: the ad configuration is not in yet"));
}

// Requests are made at 0, 4 and 5 s with a spacing of 5 s. The one at 4 s is refused, and the one
// at 5 s is accepted because a gap equal to the spacing is enough.
TEST(BridgeThrottle, FullScreenVideosGoOutTheNextFrameAndAreFullAdTimeApart) {
    BridgeWorld w(WithAndroid());
    AdsTime t = AdsTime::Defaults();
    t.FullAdTime = 5;
    w.bridge->adsTime = t;
    w.bridge->ShowFullReward("x");
    // The request only schedules the call; nothing is recorded until the engine has made a step.
    EXPECT_TRUE(w.Calls("fullRewardAd").empty());
    w.engine->Step();
    ASSERT_EQ(w.Calls("fullRewardAd").size(), 1u);
    // The Android side gets "2" and not the "x" handed to ShowFullReward.
    EXPECT_THAT(w.Calls("fullRewardAd")[0].args, ElementsAre("2"));
    w.RunUntil(4);
    w.bridge->ShowFullReward("x");
    w.RunUntil(5);
    w.bridge->ShowFullReward("x");
    // The extra second gives the call scheduled at 5 s the frame it needs to go out.
    w.RunUntil(6);
    EXPECT_EQ(w.Calls("fullRewardAd").size(), 2u);
}

TEST(BridgeCallbacks, EachFunctionHasItsEffect) {
    BridgeWorld w(WithAndroid("silent"));
    int success = 0, fail = 0, complete = 0;
    // A success reported as false would add 100, so a total of 2 proves that both calls passed
    // true.
    w.bridge->InterstitialSuccessAction = [&](bool ok) { success += ok ? 1 : 100; };
    w.bridge->InterstitialFailAction = [&] { ++fail; };
    w.bridge->InterstitialCompleteAction = [&] { ++complete; };
    w.bridge->AndroidCallGame(R"({"function": "onIntertstialSuccess", "position": "p", "callbackObj": 3})");
    w.bridge->AndroidCallGame(R"({"function": "onIntertstialSuccess"})");
    w.bridge->AndroidCallGame(R"({"function": "onIntertstialFail"})");
    EXPECT_EQ(success, 2);
    EXPECT_EQ(fail, 1);
    // Completion follows failures as well as successes: two successes and one failure make 3.
    EXPECT_EQ(complete, 3);
    EXPECT_EQ(w.bridge->_watch_interstitial_times, 2);
    // The watch count goes up on successes only, and the stored preference keeps step with it.
    EXPECT_EQ(w.engine->preferences().GetInt("KOVA_INTERSTITIAL_TIMES"), 2);
    for (const char* nothing : {"onAdSuccess", "onUserStatusResponse", "onUserIndentificationResponse", "somethingNew"})
        w.bridge->AndroidCallGame(nlohmann::json{{"function", nothing}}.dump());
    // The sum is still 2 + 1 + 3, so the three known names without an effect and the unknown one
    // triggered no action.
    EXPECT_EQ(success + fail + complete, 6);
    // ReCallBanner: the banner is loaded again 10 s later
    w.RunUntil(1);
    w.bridge->AndroidCallGame(R"({"function": "ReCallBanner"})");
    // The message came at 1 s, so the reload is due at 11 s; the checks at 10.9 s and 11.1 s
    // enclose it, and the tolerance of 0.05 s leaves room for frame steps.
    w.RunUntil(10.9);
    EXPECT_TRUE(w.Calls("loadBannerAd").empty());
    w.RunUntil(11.1);
    EXPECT_THAT(w.CallTimes("loadBannerAd"), ElementsAre(DoubleNear(11.0, 0.05)));
}

TEST(BridgeCallbacks, ABadMessageIsLoggedAndChangesNothing) {
    BridgeWorld w(WithAndroid("silent"));
    int rewards = 0;
    w.bridge->ShowReward("", [&] { ++rewards; });
    // The inputs are an empty text, a cut-off object, an array, a bare string and an object whose
    // function is a number. The bare string names a real callback, yet must not be obeyed because
    // it is not an object.
    for (const char* bad : {"", "{", "[1,2]", "\"onReward\"", R"({"function": 7})"})
        w.bridge->AndroidCallGame(bad);
    EXPECT_EQ(rewards, 0);
    ExpectLogged("AndroidCallGame message is not JSON");
    ExpectLogged("AndroidCallGame message is not a JSON object");
}

// The "answers" list is used up one request at a time, so the first rewarded request gets no fill
// and the second is filled, while a single "answer" sets the outcome for the other formats.
TEST(BridgeCallbacks, TheStandInAnswersEachFormatAsConfigured) {
    nlohmann::json s;
    s["android"] = {{"network",
                     {{"reward", {{"answers", {"noFill", "fill"}}, {"delay", 0.2}}},
                      {"interstitial", {{"answer", "fail"}, {"delay", 0.1}}},
                      {"banner", {{"answer", "noFill"}, {"delay", 0.1}}}}}};
    BridgeWorld w(s);
    std::vector<std::string> seen;
    int rewards = 0, fails = 0;
    w.bridge->InterstitialFailAction = [&] { ++fails; };
    w.bridge->ShowReward("", [&] { ++rewards; });
    w.bridge->ShowInterstitial("");
    w.bridge->ShowBanner("");
    w.RunUntil(1);
    EXPECT_EQ(rewards, 1);  // no fill: "onAdFailed" still rewards
    EXPECT_EQ(fails, 1);
    // The banner that was not filled leaves a reload waiting, which has not yet run at 1 s.
    EXPECT_TRUE(w.bridge->IsInvoking("LoadBanner"));
    w.RunUntil(3);
    // At 3 s the two-second throttle is over; with a delay of 0.2 s the answer is in well before 4
    // s.
    w.bridge->ShowReward("", [&] { ++rewards; });
    w.RunUntil(4);
    EXPECT_EQ(rewards, 2);  // fill: "onAdSuccess" then "onReward"
    // The bridge keeps the last message received, so this also fixes the order of the two
    // callbacks.
    EXPECT_EQ(w.bridge->message.function, "onReward");
}

}  // namespace
}  // namespace ash::test
