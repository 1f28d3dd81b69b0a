/*
 * Makes one Register call for each of five component types; the feed-ad view among them comes from
 * the nested Tidewreck namespace.
 */
#include "ads/RegisterComponents.h"

#include "ads/CallBanner.h"
#include "ads/NBSDKManager.h"
#include "ads/interAd.h"
#include "ads/mmAdFeed.h"
#include "ads/showAd.h"
#include "platform/scene/ComponentRegistry.h"

namespace ash {

void RegisterAdsComponents(ComponentRegistry& reg) {
    reg.Register<NBSDKManager>();
    reg.Register<CallBanner>();
    reg.Register<interAd>();
    reg.Register<Tidewreck::mmAdFeed>();
    reg.Register<showAd>();
}

}  // namespace ash
