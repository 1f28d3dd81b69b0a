/*
 * Keeps the state of banner, rewarded and panel-close video requests without showing an ad. Start
 * sets adsTimer going, FixedUpdate advances it, and ShowVideoAd starts it again whenever its gate
 * lets a call through. The remaining methods record what was asked for, and DumpState reports it.
 */
#include "ads/MaxSDKHandler.h"

#include <algorithm>

#include "core/Main.h"
#include "core/vocabulary/ITutorial.h"
#include "craft/ItemImprovement.h"

namespace ash {

void MaxSDKHandler::Awake() {
    engine().managers().Set(this);
    Main::RegisterSharedObject(this);
}

void MaxSDKHandler::Start() {
    MainRefs::Start();
    if (main) {
        if (ItemImprovement* human = main->GetCraftItemImprovement(ResourceType::human)) exeptList.emplace_back(human);
    }
    StartTimer();
}

void MaxSDKHandler::FixedUpdate() { adsTimer.TimerUpdate(); }

void MaxSDKHandler::OnDestroy() {
    engine().managers().Remove(this);
}

// Maps a name to its method; names not listed go on to MainRefs. The "LoadInterstitial" used with
// Invoke below must keep the spelling given here.
bool MaxSDKHandler::CallMethod(std::string_view name) {
    if (name == "LoadInterstitial") {
        LoadInterstitial();
        return true;
    }
    if (name == "ShowBanner") {
        ShowBanner();
        return true;
    }
    if (name == "HideBanner") {
        HideBanner();
        return true;
    }
    if (name == "ShowVideoAd") {
        ShowVideoAd();
        return true;
    }
    return MainRefs::CallMethod(name);
}

void MaxSDKHandler::StartTimer() { adsTimer.StartTimer(static_cast<float>(adsInterval), 1); }

void MaxSDKHandler::ShowVideoAd() {
    // While either check holds a call back, nothing changes. A timer that is done therefore stays
    // done, and the first call after the tagged tutorial step passes at once. Being on that step
    // still counts as held, because of the <=.
    if (!adsTimer.isTimerDone) return;
    // held back until the tutorial has passed its tagged step; a scene without a tutorial
    // runner holds nothing back
    if (ITutorial* t = TutorialRunner(); t && t->GetStep() <= t->GetStepByTag(kVideoHoldTag)) return;
    ++videoGatePasses;
    StartTimer();
}

void MaxSDKHandler::ShowBanner() {
    // The banner can be asked for before Start has taken the references.
    if (!main) SetRefs();
    bannerShown = true;
}

void MaxSDKHandler::HideBanner() { bannerShown = false; }

void MaxSDKHandler::OnInterstitialFailedEvent(const std::string& adUnitId, int errorCode) {
    Invoke("LoadInterstitial", 3.0f);
}

void MaxSDKHandler::OnInterstitialDismissedEvent(const std::string& adUnitId) {
    // Reachability is reduced to offline or online: 2, the local network, is recorded as "1", the
    // same as a carrier connection.
    lastAnalyticsRecord = {{"ad_type", "interstitial"},
                           {"placement", "180s"},
                           {"result", "watched"},
                           {"connection", std::to_string(std::clamp(networkReachability, 0, 1))}};
}

void MaxSDKHandler::ShowRewardedAd(AdsPlacementType type, ResourceType resourceType) {
    adsPlacementType = type;
    rewardResourceType = resourceType;
    rewarded = false;
}

void MaxSDKHandler::DumpState(nlohmann::json& out) const {
    MainRefs::DumpState(out);
    out["bannerShown"] = bannerShown;
    out["gate"] = {{"timerActive", adsTimer.isTimerActive},
                   {"timerDone", adsTimer.isTimerDone},
                   {"remainingSeconds", adsTimer.GetRemainSeconds()},
                   {"passes", videoGatePasses}};
    out["adsPlacementType"] = std::string(EnumName(adsPlacementType));
    out["rewardResourceType"] = std::string(ToString(rewardResourceType));
    out["rewarded"] = rewarded;
    nlohmann::json ex = nlohmann::json::array();
    // References that no longer lead to an item are skipped, so the list written can be shorter
    // than exeptList.
    for (const auto& i : exeptList)
        if (i) ex.push_back(i->gameObject()->name());
    out["exeptList"] = std::move(ex);
    if (!lastAnalyticsRecord.empty()) out["lastAnalyticsRecord"] = lastAnalyticsRecord;
}

}  // namespace ash
