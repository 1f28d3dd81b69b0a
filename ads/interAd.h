#pragma once
/// Asks the ad bridge for an interstitial each time its object is shown.

#include "platform/scene/Behaviour.h"

namespace ash {

class interAd : public Behaviour {
    ASH_COMPONENT(interAd)
public:
    /// ShowInterstitial with an empty position.
    void OnEnable() override;
};

}  // namespace ash
