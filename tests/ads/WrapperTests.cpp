// The mediation wrapper: the banner while a panel covers the game, the panel-close video
// gate with its timer and the tutorial hold, the rewarded request's placement.
#include <gtest/gtest.h>

#include "tests/core/CoreTestSupport.h"

namespace ash::test {
namespace {

/// A tutorial standing at a given step, with the hold step at a given index.
class HoldTutorial : public Tutorial {
    ASH_COMPONENT(HoldTutorial)
public:
    int at = 0;
    int holdIndex = 3;
    bool IsTutorialActive() const override { return true; }
    int GetStep() const override { return at; }
    int GetStepByTag(const std::string& tag) override { return tag == MaxSDKHandler::kVideoHoldTag ? holdIndex : 99; }
};

struct WrapperWorld {
    Engine engine;
    MaxSDKHandler* wrapper = nullptr;
    HoldTutorial* tutorial = nullptr;
    explicit WrapperWorld(int adsInterval = 180) {
        Scene& s = engine.scene();
        s.BeginBatch();
        GameObject* craft = s.CreateObject("Craft");
        auto* main = s.CreateObject("Main")->AddComponent<Main>();
        main->craftFolder = craft->transform();
        s.CreateObject("Barracks", craft->transform())->AddComponent<TestItem>()->SOData = CraftAsset(ResourceType::human, 1, 1);
        AddManagers<HoldTutorial>(s);
        s.EndBatch();
        wrapper = MaxSDKHandler::shared(engine);
        tutorial = dynamic_cast<HoldTutorial*>(Tutorial::shared(engine));
        wrapper->adsInterval = adsInterval;
        engine.Step();  // the first frame starts the gate's timer
    }
    void RunUntil(double t) {
        while (engine.frameTime() + 1e-9 < t) engine.Step(std::min(engine.settings().frameTime, t - engine.frameTime()));
    }
};

TEST(Wrapper, TheBannerIsUpWhileAPanelCoversTheGame) {
    WrapperWorld w;
    EXPECT_FALSE(w.wrapper->bannerShown);
    w.wrapper->ShowBanner();
    EXPECT_TRUE(w.wrapper->bannerShown);
    EXPECT_TRUE(w.wrapper->main);
    w.wrapper->HideBanner();
    EXPECT_FALSE(w.wrapper->bannerShown);
    nlohmann::json d;
    w.wrapper->DumpState(d);
    EXPECT_EQ(d["bannerShown"], false);
    EXPECT_EQ(d["exeptList"], nlohmann::json::array({"Barracks"}));
}

TEST(Wrapper, ThePanelCloseGateWaitsForItsTimerAndTheTutorialHold) {
    WrapperWorld w(10);
    w.tutorial->at = 4;  // past the hold step
    ASSERT_TRUE(w.wrapper->adsTimer.isTimerActive);
    w.RunUntil(5);
    w.wrapper->ShowVideoAd();  // the timer still runs: nothing
    EXPECT_EQ(w.wrapper->videoGatePasses, 0);
    w.RunUntil(10.2);
    ASSERT_TRUE(w.wrapper->adsTimer.isTimerDone);
    w.wrapper->ShowVideoAd();
    EXPECT_EQ(w.wrapper->videoGatePasses, 1);
    EXPECT_TRUE(w.wrapper->adsTimer.isTimerActive);  // restarted
    EXPECT_NEAR(w.wrapper->adsTimer.GetRemainSeconds(), 10.0f, 0.05f);
    w.wrapper->ShowVideoAd();  // at once again: held by the new run
    EXPECT_EQ(w.wrapper->videoGatePasses, 1);
}

TEST(Wrapper, TheGateHoldsUntilTheTutorialIsPastItsTaggedStep) {
    for (int at : {0, 3}) {
        SCOPED_TRACE(at);
        WrapperWorld w(1);
        w.tutorial->at = at;  // before or at the hold step
        w.RunUntil(1.5);
        w.wrapper->ShowVideoAd();
        EXPECT_EQ(w.wrapper->videoGatePasses, 0);
        EXPECT_TRUE(w.wrapper->adsTimer.isTimerDone);
    }
}

TEST(Wrapper, TheRewardedRequestKeepsItsPlacement) {
    WrapperWorld w;
    w.wrapper->rewarded = true;
    w.wrapper->ShowRewardedAd(AdsPlacementType::speed, ResourceType::food);
    EXPECT_EQ(w.wrapper->adsPlacementType, AdsPlacementType::speed);
    EXPECT_EQ(w.wrapper->rewardResourceType, ResourceType::food);
    EXPECT_FALSE(w.wrapper->rewarded);
    EXPECT_FALSE(w.wrapper->IsRewardAndInterstitialAdsReady());
    w.wrapper->OnInterstitialFailedEvent("x", 2);
    EXPECT_TRUE(w.wrapper->IsInvoking("LoadInterstitial"));
    w.wrapper->OnInterstitialDismissedEvent("x");
    EXPECT_EQ(w.wrapper->lastAnalyticsRecord.at("placement"), "180s");
    EXPECT_EQ(w.wrapper->lastAnalyticsRecord.at("connection"), "0");
}

}  // namespace
}  // namespace ash::test
