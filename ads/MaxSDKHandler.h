#pragma once
/// The banner and rewarded-video mediation wrapper the panels call when a full-screen
/// panel opens or closes. No mediation SDK is linked behind it: every operation is local
/// and the ads the player sees come from the Android ad bridge (NBSDKManager). The
/// operations are the contract an SDK would be put behind.
///
/// The panel-close video gate: ShowVideoAd does nothing while `adsTimer` (adsInterval
/// seconds, counted in physics steps) runs; once it is done and the tutorial is past the
/// step tagged "tutorial_5670", the timer restarts.

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "core/MainRefs.h"
#include "core/SharedManager.h"
#include "core/Timer.h"
#include "core/vocabulary/Enums.h"

namespace ash {

class ItemImprovement;

class MaxSDKHandler : public MainRefs, public SharedManager<MaxSDKHandler> {
    ASH_COMPONENT(MaxSDKHandler)
public:
    /// The tutorial step that holds the panel-close videos back until it is passed.
    static constexpr const char* kVideoHoldTag = "tutorial_5670";

    int adsInterval = 180;  ///< seconds between panel-close videos at least
    bool isAdsClicked = false;
    int retryAttempt = 0;
    bool adsNotAvailable = false;
    std::string interstitialAdUnitId = "5f1c0a7e9b3d2468";  ///< mediation account values
    std::string bannerAdUnitId = "a83e6d0c4b172f95";
    std::string rewardedAdUnitId = "0d9b7c3e5a1f8246";
    AdsPlacementType adsPlacementType = AdsPlacementType::none;  ///< of the last rewarded request
    Timer adsTimer{TimerMode::counterFixedUpdate, false};
    /// Reward hooks for an SDK; not raised here.
    std::function<void()> OnRewardReceived;
    std::function<void(bool)> OnRewardReceivedWithResult;
    std::function<void(ResourceType)> OnRewardReceivedWithResourceType;
    ResourceType rewardResourceType = ResourceType::none;  ///< of the last rewarded request
    bool rewarded = false;
    std::vector<Ref<ItemImprovement>> exeptList;  ///< gets the `human` upgrade item at start

    /// Whether a panel that covers the game has asked for the banner and not yet hidden it.
    bool bannerShown = false;
    /// Panel-close videos the gate let through (each restarted the timer).
    int videoGatePasses = 0;
    /// The last analytics record built on an interstitial's dismissal (not sent).
    std::map<std::string, std::string> lastAnalyticsRecord;

    template <class F>
    static void Describe(F& f) {
        f.Field("adsInterval", &MaxSDKHandler::adsInterval);
        f.Field("interstitialAdUnitId", &MaxSDKHandler::interstitialAdUnitId);
        f.Field("bannerAdUnitId", &MaxSDKHandler::bannerAdUnitId);
        f.Field("rewardedAdUnitId", &MaxSDKHandler::rewardedAdUnitId);
    }

    void Awake() override;
    /// References, the `human` item into exeptList, StartTimer.
    void Start() override;
    /// adsTimer advances.
    void FixedUpdate() override;
    void OnDestroy() override;
    bool CallMethod(std::string_view name) override;
    void DumpState(nlohmann::json& out) const override;

    /// Starts adsTimer for adsInterval seconds.
    void StartTimer();
    /// The panel-close video gate (see above); shows no video itself.
    void ShowVideoAd();
    /// A panel covers the game: the banner is up (references taken when missing).
    void ShowBanner();
    /// The panel closed: the banner is down.
    void HideBanner();
    void LoadInterstitial() {}
    void LoadRewardedAd() {}
    void OnInterstitialLoadedEvent(const std::string& adUnitId) {}
    void InterstitialFailedToDisplayEvent(const std::string& adUnitId, int errorCode) {}
    /// LoadInterstitial 3 s later.
    void OnInterstitialFailedEvent(const std::string& adUnitId, int errorCode);
    /// Builds the analytics record of a watched interstitial (not sent).
    void OnInterstitialDismissedEvent(const std::string& adUnitId);
    /// Records the placement and resource of a rewarded request and clears `rewarded`;
    /// shows nothing.
    void ShowRewardedAd(AdsPlacementType type, ResourceType resourceType);
    bool IsRewardAndInterstitialAdsReady() const { return false; }
    /// The device's network reachability (0 none, 1 carrier, 2 local network); headless: 0.
    int networkReachability = 0;
};

}  // namespace ash
