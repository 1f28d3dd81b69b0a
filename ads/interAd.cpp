/*
 * Looks the bridge up on each enable, so a scene without one just logs a warning.
 */
#include "ads/interAd.h"

#include "ads/NBSDKManager.h"

namespace ash {

void interAd::OnEnable() {
    if (NBSDKManager* sdk = NBSDKManager::Instance()) sdk->ShowInterstitial("");
    else engine().log().Write(engine().time(), LogLevel::Warning, "interAd: the scene has no NBSDKManager");
}

}  // namespace ash
