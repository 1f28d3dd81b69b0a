#pragma once
/// A marker behaviour of the ad scenes; it does nothing.

#include "platform/scene/Behaviour.h"

namespace ash {

class showAd : public Behaviour {
    ASH_COMPONENT(showAd)
};

}  // namespace ash
