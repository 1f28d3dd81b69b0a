/*
 * Passes the game's ad requests to a static Android bridge class and handles the messages that
 * come back. Awake looks up the bridge and settles the configuration, either Defaults() at once or
 * a fetch that ends in OnConfig; until it is in, Gate refuses requests. Three kinds of request
 * start a cooldown flag that Update clears. Messages arrive through AndroidCallGame, which runs
 * the stored reward, raises the interstitial hooks, schedules a banner reload or starts the feed
 * ad coroutine.
 */
#include "ads/NBSDKManager.h"

#include <cstdlib>

namespace ash {

namespace {
/// Frame times add up in floating point; a cooldown of exactly n seconds ends at n.
constexpr double kTimeSlack = 1e-6;
}  // namespace

void NBSDKManager::Awake() {
    _instance = Ref<NBSDKManager>(this);
    // May be empty, and the manager still works: Call then counts the request as skipped and
    // returns an empty text.
    androidClass = AndroidJavaClass::Find(engine(), androidClassName);
    Log(std::string("NBSDKManager: Android bridge class ") + androidClassName + (androidClass ? " found" : " absent; ad calls are skipped"));
    const auto& settings = engine().scene().settings();
    std::string url;
    if (auto it = settings.find("adsConfigUrl"); it != settings.end()) {
        // A setting of another type leaves `url` empty, so after the error is logged the defaults
        // below apply.
        if (it->is_string()) url = it->get<std::string>();
        else Log("NBSDKManager: the setting adsConfigUrl is not a text; no configuration fetch", LogLevel::Error);
    }
    if (url.empty()) {
        adsTime = AdsTime::Defaults();
        adsTimeSource = "defaults (no configuration address set)";
        return;
    }
    // CheckUrl answers with the reason an address is unusable; an empty text means it can be
    // fetched.
    if (std::string bad = WebRequests::CheckUrl(url); !bad.empty()) {
        Log("NBSDKManager: configuration address " + url + ": " + bad + "; defaults in force", LogLevel::Error);
        adsTime = AdsTime::Defaults();
        adsTimeSource = "defaults (bad address " + url + ")";
        return;
    }
    // adsTime stays unset from here until OnConfig runs, so gated requests made in between are
    // refused, not queued.
    adsTimeSource = "fetching " + url;
    Log("NBSDKManager: fetching the ad configuration from " + url);
    WebRequests::Of(engine()).GetText(url, [this](const WebResult& r) { OnConfig(r); }, this);
}

void NBSDKManager::OnConfig(const WebResult& r) {
    if (!r.ok) {
        Log("NBSDKManager: ad configuration " + r.url + " failed: " + r.error + "; defaults in force", LogLevel::Error);
        adsTime = AdsTime::Defaults();
        adsTimeSource = "defaults (" + r.url + " failed: " + r.error + ")";
        return;
    }
    AdsTime t;
    std::string err;
    std::vector<std::string> notes;
    // Only a body that is no JSON object brings in the defaults. An object that lacks keys is
    // accepted with zero values, so {} switches off every request that goes through Gate.
    if (!AdsTime::Parse(r.text, t, err, notes)) {
        Log("NBSDKManager: ad configuration " + r.url + " is " + err + "; defaults in force", LogLevel::Error);
        adsTime = AdsTime::Defaults();
        adsTimeSource = "defaults (" + r.url + " is " + err + ")";
        return;
    }
    for (const auto& n : notes) Log("NBSDKManager: ad configuration " + n);
    adsTime = t;
    adsTimeSource = r.url;
}

// Each cooldown is measured from its start time, not summed up frame by frame, and the configured
// limits are read anew on every frame. A limit of 0 ends the cooldown at the next Update.
void NBSDKManager::Update() {
    const double now = engine().time();
    if (ShowInterstitialCd) {
        const double limit = adsTime ? adsTime->ivTime : 0;
        const double elapsed = now - interstitialStart_;
        current = static_cast<float>(elapsed);
        // With ivTime 10, an elapsed time of 9.9999999 already ends the cooldown, since the slack
        // lifts it past 10. `current` is then set to exactly 10 instead of keeping the rounding
        // error or the overshoot of a long frame.
        if (elapsed + kTimeSlack >= limit) {
            current = static_cast<float>(limit);
            ShowInterstitialCd = false;
        }
    }
    if (showRewardAdCd) {
        const double elapsed = now - rewardStart_;
        RewardAdcurrent = static_cast<float>(elapsed);
        if (elapsed + kTimeSlack >= kRewardCooldown) {
            RewardAdcurrent = kRewardCooldown;
            showRewardAdCd = false;
        }
    }
    if (isFullShowTime) {
        const double limit = adsTime ? adsTime->FullAdTime : 0;
        const double elapsed = now - fullStart_;
        isFullShowTimeCd = static_cast<float>(elapsed);
        if (elapsed + kTimeSlack >= limit) {
            isFullShowTimeCd = static_cast<float>(limit);
            isFullShowTime = false;
        }
    }
}

void NBSDKManager::OnDestroy() {
    // Another manager's Awake may have taken over _instance by now, and its reference must survive
    // the end of this one.
    if (_instance == this) _instance.reset();
}

bool NBSDKManager::CallMethod(std::string_view name) {
    // Lets LoadBanner be started by name, as the delayed "ReCallBanner" reload does.
    if (name == "LoadBanner") {
        LoadBanner();
        return true;
    }
    return Behaviour::CallMethod(name);
}

bool NBSDKManager::OnAndroidMessage(const std::string& method, const std::string& text) {
    if (method != "AndroidCallGame") return false;
    AndroidCallGame(text);
    return true;
}

void NBSDKManager::Log(const std::string& text, LogLevel level) const {
    engine().log().Write(engine().time(), level, text);
}

std::string NBSDKManager::Call(const std::string& method, const std::vector<std::string>& args) {
    // Callers get the same empty text whether the bridge is absent or answered nothing, so GetDPI
    // tests androidClass itself first.
    if (!androidClass) {
        ++skippedCalls;
        return "";
    }
    return androidClass->CallStatic(method, args);
}

// `tag` names the AdsTime switch to test, for example &AdsTime::ivTag. The check for a missing
// configuration must come first, because the switch is read through adsTime. After a true result
// the caller may use adsTime directly, as ShowInterstitial does for ivTime.
bool NBSDKManager::Gate(bool AdsTime::*tag, const char* request) {
    if (!adsTime) {
        ++refusedRequests;
        Log(std::string("NBSDKManager: ") + request + " refused: the ad configuration is not in yet");
        return false;
    }
    if (!(*adsTime.*tag)) {
        ++refusedRequests;
        Log(std::string("NBSDKManager: ") + request + " refused: switched off by the ad configuration");
        return false;
    }
    return true;
}

// ---- requests ----

void NBSDKManager::ShowReward(const std::string& position, std::function<void()> AdRewardEvent,
                              std::function<void()> musicResumeEvent) {
    // Rewarded requests skip Gate, so they work before the configuration is in. A request refused
    // here leaves the RewardAction of the earlier one in place.
    if (showRewardAdCd) {
        ++refusedRequests;
        Log("NBSDKManager: ShowReward ignored: the last rewarded request was " + std::to_string(RewardAdcurrent) + " s ago");
        return;
    }
    showRewardAdCd = true;
    RewardAdcurrent = 0;
    rewardStart_ = engine().time();
    // Replaces an action that was never answered, so at most one reward is pending. It is stored
    // before the bridge is called, ready for a message that comes during the call.
    RewardAction = std::move(AdRewardEvent);
    if (!androidClass) {
        // The toast tells the player that there are no ads at the moment. The cooldown is already
        // running by then.
        AndroidToast(engine(), "暂无广告！");
        ++skippedCalls;
        return;
    }
    Call("showRewardAd", {position});
}

void NBSDKManager::ShowInterstitial(const std::string& position) {
    if (!Gate(&AdsTime::ivTag, "ShowInterstitial")) return;
    if (ShowInterstitialCd) {
        ++refusedRequests;
        Log("NBSDKManager: ShowInterstitial refused: the last one was " + std::to_string(current) + " s ago, less than " +
            std::to_string(adsTime->ivTime));
        return;
    }
    // The cooldown starts with the request, not with the ad being shown, so a skipped call or a
    // failed ad uses it up as well.
    current = 0;
    ShowInterstitialCd = true;
    interstitialStart_ = engine().time();
    Call("showInterstitialAd", {position});
}

void NBSDKManager::showInterstitcalAdAndFullAd() {
    // Counts attempts, including those ShowInterstitial then refuses.
    ++countIndex;
    ShowInterstitial("");
}

void NBSDKManager::ShowBanner(const std::string& postion) {
    if (Gate(&AdsTime::bannerTag, "ShowBanner")) Call("showBannerAd", {postion});
}

void NBSDKManager::CloseBanner() {
    if (Gate(&AdsTime::bannerTag, "CloseBanner")) Call("closeBannerAd", {""});
}

void NBSDKManager::LoadBanner() {
    if (Gate(&AdsTime::bannerTag, "LoadBanner")) Call("loadBannerAd", {""});
}

void NBSDKManager::showIcon(const std::string& postion) {
    if (Gate(&AdsTime::isShowIcon, "showIcon")) Call("loadIconAd", {postion});
}

void NBSDKManager::showFeedAd(const std::string& postion, const SubscriberKey& key, std::function<void()> action,
                              const Object* owner) {
    if (!Gate(&AdsTime::FeedAd, "showFeedAd")) return;
    // Subscribes before the bridge call, so a "Messads" message that follows finds the action. An
    // empty action is left out, and the feed ad is still requested.
    if (action) messadsAction.Subscribe(key, std::move(action), owner);
    Call("showFeedAd", {postion});
}

void NBSDKManager::closeFeedAd(const std::string& postion, const SubscriberKey* key) {
    if (!Gate(&AdsTime::FeedAd, "closeFeedAd")) return;
    // Without a key, all subscribers are dropped, not just the caller's.
    if (key) messadsAction.Unsubscribe(*key);
    else messadsAction.Clear();
    Call("closeFeedAd", {postion});
}

void NBSDKManager::loadTemplateAd(const std::string& postion) {
    if (Gate(&AdsTime::messageAdTag, "loadTemplateAd")) Call("loadTemplateAd", {postion});
}

void NBSDKManager::showTemplateAd(int postion) {
    if (Gate(&AdsTime::messageAdTag, "showTemplateAd")) Call("showTemplateAd", {std::to_string(postion)});
}

void NBSDKManager::closeTemplateAd(const std::string& postion) {
    // The bridge's name for this differs from the method's: removeTemplateAd.
    if (Gate(&AdsTime::messageAdTag, "closeTemplateAd")) Call("removeTemplateAd", {postion});
}

void NBSDKManager::ShowFullReward(const std::string& position) {
    if (!Gate(&AdsTime::FullAdTag, "ShowFullReward")) return;
    if (isFullShowTime) {
        ++refusedRequests;
        Log("NBSDKManager: ShowFullReward refused: the last one was " + std::to_string(isFullShowTimeCd) + " s ago");
        return;
    }
    // The cooldown begins now although the bridge is called one frame later, so a second request
    // in the same frame is refused.
    isFullShowTime = true;
    isFullShowTimeCd = 0;
    fullStart_ = engine().time();
    StartCoroutine(FullRewardNextFrame());
}

Routine NBSDKManager::FullRewardNextFrame() {
    co_await NextFrame{};
    Call("fullRewardAd", {"2"});
}

// These four calls skip Gate and work whatever the configuration says. {} passes no argument,
// unlike {""} above, which passes one empty text.
void NBSDKManager::GameQuit() { Call("exitGame", {}); }
void NBSDKManager::GotoOppoMsater() { Call("OppoMaster", {}); }
void NBSDKManager::Login() { Call("Login", {}); }
void NBSDKManager::Permissions() { Call("Permissions", {}); }

float NBSDKManager::GetDPI() {
    if (!androidClass) return 2.0f;
    const std::string s = Call("GetDPI", {});
    char* end = nullptr;
    const float v = std::strtof(s.c_str(), &end);
    // strtof leaves `end` at the start when it finds no number, as for "abc". The negated
    // comparison also catches NaN, which `v <= 0` would let through. Text after a number is
    // ignored, so "3.5x" gives 3.5.
    if (end == s.c_str() || !(v > 0)) {
        Log("NBSDKManager: GetDPI answered \"" + s + "\"; 2 taken", LogLevel::Warning);
        return 2.0f;
    }
    return v;
}

// ---- callbacks ----

void NBSDKManager::AndroidCallGame(const std::string& msg) {
    Message m;
    std::string err;
    if (!Message::Parse(msg, m, err)) {
        Log("NBSDKManager: AndroidCallGame message is " + err + ": " + msg.substr(0, 200), LogLevel::Error);
        return;
    }
    // Set only after a successful parse, so DumpState keeps showing the last readable message.
    message = m;
    Log("NBSDKManager: AndroidCallGame " + m.function);
    const std::string& f = m.function;
    if (f == "onReward" || f == "onAdFailed") {
        // the reward is given although the ad failed; it runs once per request
        auto reward = std::move(RewardAction);
        // Cleared before the action runs: an action that itself calls ShowReward can store a new
        // one without losing it, and a repeated message finds nothing to run.
        RewardAction = nullptr;
        if (reward) reward();
    } else if (f == "onIntertstialSuccess") {
        // Success is reported before completion, and the watched count rises only after both hooks
        // have run. A failure raises the completion hook too, but is not counted.
        if (InterstitialSuccessAction) InterstitialSuccessAction(true);
        if (InterstitialCompleteAction) InterstitialCompleteAction();
        WatchInterstitialFinished();
    } else if (f == "onIntertstialFail") {
        if (InterstitialFailAction) InterstitialFailAction();
        if (InterstitialCompleteAction) InterstitialCompleteAction();
    } else if (f == "ReCallBanner") {
        // The reload passes Gate again when it runs.
        Invoke("LoadBanner", 10.0f);
    } else if (f == "loadMessads") {
        // Both messages download the ad; only "Messads" also raises messadsAction at the end.
        messadsInfo(m.message, false);
    } else if (f == "Messads") {
        messadsInfo(m.message, true);
    }
}

void NBSDKManager::WatchInterstitialFinished() {
    ++_watch_interstitial_times;
    // Written on every watched interstitial, so the stored value follows the count during play.
    engine().preferences().SetInt(kInterstitialTimesKey, _watch_interstitial_times);
}

void NBSDKManager::messadsInfo(const std::string& msg, bool ShowView) {
    ImageInfo info;
    std::string err;
    // An unreadable description returns before the running download is touched, so that one
    // carries on.
    if (!ImageInfo::Parse(msg, info, err)) {
        Log("NBSDKManager: feed ad description is " + err + ": " + msg.substr(0, 200), LogLevel::Error);
        return;
    }
    if (feedRoutine_) StopCoroutine(feedRoutine_);  // a newer feed ad replaces one still downloading
    feedRoutine_ = StartCoroutine(FeedRoutine(std::move(info), ShowView));
}

void NBSDKManager::Download(const std::string& url) {
    // The flag must drop before the request goes out. Otherwise the wait for the icon would end at
    // once on the picture's result. Both fields are shared, so downloads have to follow one
    // another.
    downloadDone_ = false;
    download_ = WebResult{};
    WebRequests::Of(engine()).GetPicture(
        url,
        [this](const WebResult& r) {
            download_ = r;
            downloadDone_ = true;
        },
        this);
}

// `info` is taken by value because the coroutine outlives messadsInfo, whose local it comes from.
Routine NBSDKManager::FeedRoutine(ImageInfo info, bool ShowView) {
    imageInfo = info;
    auto ad = std::make_shared<AdInfo>();
    ad->AdDes = info.AdDes;
    ad->AdTitle = info.AdTitle;
    ad->CTAText = info.CTAText;
    // Published before the pictures are there: until the download ends, adInfo has its texts but
    // an empty Sprite, which readers must allow for. `ad` shares the same object, so pictures set
    // later show up in adInfo.
    adInfo = ad;
    iconUrl = info.Icon;
    // A description without a picture address downloads the previous picture again, whereas an
    // empty icon address means no icon.
    if (!info.mImageUrl.empty()) imageUrl = info.mImageUrl;
    Download(imageUrl);
    co_await WaitUntil{[this] { return downloadDone_; }};
    if (!download_.ok) {
        Log("NBSDKManager: feed ad picture " + download_.url + " failed: " + download_.error, LogLevel::Error);
        // 0 means no routine is running. Each way out resets it, so that messadsInfo does not try
        // to stop a finished coroutine.
        feedRoutine_ = 0;
        co_return;
    }
    co_await WaitForSeconds{0.02f};
    ad->Sprite = download_.picture;
    if (!iconUrl.empty()) {
        Download(iconUrl);
        co_await WaitUntil{[this] { return downloadDone_; }};
        if (!download_.ok) {
            // A failed icon ends the routine without raising messadsAction, although the main
            // picture is already in place.
            Log("NBSDKManager: feed ad icon " + download_.url + " failed: " + download_.error, LogLevel::Error);
            feedRoutine_ = 0;
            co_return;
        }
        ad->icon = download_.picture;
    }
    feedRoutine_ = 0;
    Log("NBSDKManager: feed ad ready (" + std::to_string(ad->Sprite->width) + "x" + std::to_string(ad->Sprite->height) +
        (ad->icon ? ", with icon)" : ", no icon)"));
    // Comes last, so subscribers find the picture, and the icon if one was named, already in
    // adInfo.
    if (ShowView) messadsAction.Raise();
}

void NBSDKManager::DumpState(nlohmann::json& out) const {
    Behaviour::DumpState(out);
    out["android"] = androidClass ? "present" : "absent";
    // Null while the configuration is still being fetched.
    out["config"] = adsTime ? adsTime->ToJson() : nlohmann::json();
    out["configSource"] = adsTimeSource;
    out["counters"] = {{"_watch_interstitial_times", _watch_interstitial_times},
                       {"KOVA_INTERSTITIAL_TIMES", engine().preferences().GetInt(kInterstitialTimesKey, 0)},
                       {"countIndex", countIndex},
                       {"refusedRequests", refusedRequests},
                       {"skippedCalls", skippedCalls}};
    out["cooldowns"] = {{"interstitial", {{"running", ShowInterstitialCd}, {"current", current}}},
                        {"reward", {{"running", showRewardAdCd}, {"RewardAdcurrent", RewardAdcurrent}}},
                        {"fullVideo", {{"running", isFullShowTime}, {"isFullShowTimeCd", isFullShowTimeCd}}}};
    out["rewardPending"] = static_cast<bool>(RewardAction);
    out["lastMessage"] = {{"function", message.function}, {"position", message.position}};
    if (adInfo) {
        nlohmann::json f{{"AdDes", adInfo->AdDes}, {"AdTitle", adInfo->AdTitle}, {"CTAText", adInfo->CTAText}};
        // Written as [width, height], or null while the picture is not loaded.
        f["picture"] = adInfo->Sprite ? nlohmann::json{adInfo->Sprite->width, adInfo->Sprite->height} : nlohmann::json();
        f["icon"] = adInfo->icon ? nlohmann::json{adInfo->icon->width, adInfo->icon->height} : nlohmann::json();
        out["feedAd"] = std::move(f);
    }
}

}  // namespace ash
