#pragma once
/// The bridge to the publisher's Android ad SDK. Every ad request is a static call by
/// method name on the SDK's Java bridge class (skipped when there is none, as off
/// Android); the SDK's results come back as JSON messages on AndroidCallGame. The bridge
/// throttles rewarded requests (2 s) and interstitials ("ivTime"), gates each format by
/// the remote configuration, counts the interstitials watched (preference
/// "KOVA_INTERSTITIAL_TIMES") and prepares feed ads (texts, picture and icon downloaded).
///
/// The configuration address is the scene setting "adsConfigUrl" (the CLI's --ads-config
/// sets it). None set: no fetch, the defaults. Set: fetched once at creation; until the
/// answer is in, every configuration-gated request is refused; a failed fetch or a body
/// that is not a JSON object gives the defaults.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ads/AdRecords.h"
#include "ads/AdsTime.h"
#include "platform/android/AndroidSide.h"
#include "platform/events/Event.h"
#include "platform/loop/Engine.h"
#include "platform/scene/Behaviour.h"
#include "platform/web/WebRequests.h"

namespace ash {

class NBSDKManager : public Behaviour, public IAndroidMessageReceiver {
    ASH_COMPONENT(NBSDKManager)
public:
    static inline Ref<NBSDKManager> _instance;
    /// The scene's bridge, or none.
    static NBSDKManager* Instance() { return _instance.get(); }

    // ---- designer settings ----
    /// Fully qualified name of the SDK's Java bridge class.
    std::string androidClassName = "com.kova.nbsdk.NBBridge";
    /// The feed ad's picture address when a feed message names none.
    std::string imageUrl;

    template <class F>
    static void Describe(F& f) {
        f.Field("androidClassName", &NBSDKManager::androidClassName);
        f.Field("imageUrl", &NBSDKManager::imageUrl);
    }

    // ---- state ----
    std::optional<AndroidJavaClass> androidClass;  ///< none off Android
    Message message;                               ///< the last callback
    std::optional<AdsTime> adsTime;                ///< none until the fetch is over
    std::string adsTimeSource;                     ///< where the configuration in force came from
    /// The pending reward: runs once, on "onReward" or "onAdFailed", then is cleared.
    std::function<void()> RewardAction;
    std::function<void(bool)> InterstitialSuccessAction;
    std::function<void()> InterstitialFailAction;
    std::function<void()> InterstitialCompleteAction;
    float current = 2;              ///< seconds since the last interstitial (up to "ivTime")
    bool ShowInterstitialCd = false;
    float RewardAdcurrent = 2;      ///< seconds since the last rewarded request (up to 2)
    bool showRewardAdCd = false;
    int _watch_interstitial_times = 0;  ///< interstitials completed in this run
    Event<> messadsAction;              ///< runs when a feed ad is ready to show
    std::optional<ImageInfo> imageInfo; ///< the last feed-ad description
    std::shared_ptr<AdInfo> adInfo;     ///< the feed ad ready for display
    std::string iconUrl;
    int countIndex = 0;              ///< interstitial requests through showInterstitcalAdAndFullAd
    bool isFullShowTime = false;     ///< full-screen video cooldown running
    float isFullShowTimeCd = 0;      ///< seconds since the last full-screen video
    static constexpr float kRewardCooldown = 2.0f;  ///< seconds
    static constexpr const char* kInterstitialTimesKey = "KOVA_INTERSTITIAL_TIMES";

    // ---- engine calls ----
    /// Becomes the instance, makes the Android class handle and starts the configuration fetch.
    void Awake() override;
    /// The throttles advance.
    void Update() override;
    void OnDestroy() override;
    bool CallMethod(std::string_view name) override;
    bool OnAndroidMessage(const std::string& method, const std::string& text) override;
    void DumpState(nlohmann::json& out) const override;

    // ---- requests ----
    /// A rewarded video; ignored during the 2 s cooldown. `AdRewardEvent` replaces the
    /// pending reward. Off Android a toast says there is no ad and no reward follows.
    void ShowReward(const std::string& position, std::function<void()> AdRewardEvent,
                    std::function<void()> musicResumeEvent = {});
    /// An interstitial when "ivTag" is on and the last one was "ivTime" seconds ago or more.
    void ShowInterstitial(const std::string& position);
    /// Counts in countIndex, then ShowInterstitial("").
    void showInterstitcalAdAndFullAd();
    void ShowBanner(const std::string& postion);
    void CloseBanner();
    void LoadBanner();
    void showIcon(const std::string& postion);
    /// Asks for a feed ad; `action` (under `key`) runs when one is ready to show.
    void showFeedAd(const std::string& postion, const SubscriberKey& key, std::function<void()> action,
                    const Object* owner = nullptr);
    /// Closes the feed ad; removes the action under `key`, or every action when `key` is none.
    void closeFeedAd(const std::string& postion, const SubscriberKey* key);
    void loadTemplateAd(const std::string& postion);
    void showTemplateAd(int postion);
    void closeTemplateAd(const std::string& postion);
    /// A full-screen video ("fullRewardAd" "2", the next frame) when "FullAdTag" is on and
    /// the last one was "FullAdTime" seconds ago or more.
    void ShowFullReward(const std::string& position);
    void GameQuit();
    void GotoOppoMsater();
    void Login();
    void Permissions();
    /// The screen density from the Android side; 2 when there is none.
    float GetDPI();

    // ---- callbacks ----
    /// A message from the Android side (JSON of a Message).
    void AndroidCallGame(const std::string& msg);
    /// One more interstitial watched; written to the preferences.
    void WatchInterstitialFinished();
    /// Prepares the feed ad described in `msg` (texts, picture, icon); with `ShowView`,
    /// messadsAction runs when it is ready.
    void messadsInfo(const std::string& msg, bool ShowView);

    /// Requests refused by a gate or a cooldown, and calls skipped for want of the class.
    int refusedRequests = 0;
    int skippedCalls = 0;

private:
    std::string Call(const std::string& method, const std::vector<std::string>& args);
    bool Gate(bool AdsTime::*tag, const char* request);
    void OnConfig(const WebResult& r);
    void Log(const std::string& text, LogLevel level = LogLevel::Info) const;
    Routine FeedRoutine(ImageInfo info, bool ShowView);
    Routine FullRewardNextFrame();
    /// Starts a picture download for the feed routine.
    void Download(const std::string& url);

    double interstitialStart_ = 0, rewardStart_ = 0, fullStart_ = 0;
    RoutineId feedRoutine_ = 0;
    bool downloadDone_ = false;
    WebResult download_;
};

}  // namespace ash
