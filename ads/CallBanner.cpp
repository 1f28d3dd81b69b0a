/*
 * Takes its counter periods from NBSDKManager, requests the template and icon ads once, then runs
 * both counters; their restart requests no ad.
 */
#include "ads/CallBanner.h"

#include "ads/NBSDKManager.h"

namespace ash {

void CallBanner::Awake() {
    NBSDKManager* sdk = NBSDKManager::Instance();
    // A configuration still being fetched leaves the designer's periods, and nothing here reads it
    // again later.
    if (sdk && sdk->adsTime) {
        time = static_cast<float>(sdk->adsTime->autoFullAdTime);
        iconTime = time;
    }
}

void CallBanner::Start() {
    NBSDKManager* sdk = NBSDKManager::Instance();
    if (!sdk) {
        engine().log().Write(engine().time(), LogLevel::Warning, "CallBanner: the scene has no NBSDKManager");
        return;
    }
    sdk->loadTemplateAd("");
    sdk->showIcon("");
}

void CallBanner::Update() {
    const float dt = engine().deltaTime();
    current += dt;
    // The excess is dropped: with a period of 105, 105.3 becomes 0, not 0.3.
    if (current >= time) current = 0;
    iconCurrent += dt;
    if (iconCurrent >= iconTime) iconCurrent = 0;
}

void CallBanner::DumpState(nlohmann::json& out) const {
    Behaviour::DumpState(out);
    out["current"] = current;
    out["iconCurrent"] = iconCurrent;
}

}  // namespace ash
