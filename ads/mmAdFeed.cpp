/*
 * Copies the bridge's ready feed ad into the view's widgets on enable. A real hide clears that ad
 * from the bridge and destroys the view, so one view serves one ad.
 */
#include "ads/mmAdFeed.h"

#include "ads/NBSDKManager.h"

namespace ash::Tidewreck {

namespace {
/// The sprite name a downloaded picture shows under (the widget names its sprite).
std::string PictureName(const char* what, const Picture& p) {
    return std::string(what) + " " + std::to_string(p.width) + "x" + std::to_string(p.height);
}
}  // namespace

void mmAdFeed::OnEnable() {
    NBSDKManager* sdk = NBSDKManager::Instance();
    // With no bridge or no ready ad, the widgets keep what they held.
    if (!sdk || !sdk->adInfo) return;
    const AdInfo& ad = *sdk->adInfo;
    // Shared ownership keeps both pictures alive after the bridge drops its ad.
    shownPicture = ad.Sprite;
    shownIcon = ad.icon;
    if (image) image->sprite = ad.Sprite ? PictureName("feed ad picture", *ad.Sprite) : "";
    if (iconObj) iconObj->SetActive(ad.icon != nullptr);
    // An ad without an icon leaves the old sprite name in place, since iconObj is switched off
    // instead.
    if (icon && ad.icon) icon->sprite = PictureName("feed ad icon", *ad.icon);
    if (adDes) adDes->text = ad.AdDes;
    if (buttonDes) buttonDes->text = ad.CTAText.empty() ? kDefaultButtonText : ad.CTAText;
}

void mmAdFeed::OnDisable() {
    shownPicture.reset();
    shownIcon.reset();
    // still active and enabled: the view is being destroyed, not hidden
    if (gameObject()->activeInHierarchy() && enabled()) return;
    if (NBSDKManager* sdk = NBSDKManager::Instance()) {
        sdk->adInfo.reset();
        // The null key removes every waiting feed-ad action, not just one.
        sdk->closeFeedAd("", nullptr);
    }
    engine().scene().Destroy(gameObject());
}

void mmAdFeed::DumpState(nlohmann::json& out) const {
    Behaviour::DumpState(out);
    out["picture"] = shownPicture ? nlohmann::json{shownPicture->width, shownPicture->height} : nlohmann::json();
    out["icon"] = shownIcon ? nlohmann::json{shownIcon->width, shownIcon->height} : nlohmann::json();
    out["adDes"] = adDes ? adDes->text : "";
    out["buttonDes"] = buttonDes ? buttonDes->text : "";
}

}  // namespace ash::Tidewreck
