#pragma once
/// The supply plane: its two rotors turn every physics step and its engine loop plays.
/// AdsHandler flies it; a tap on it (the world tap) offers an airdrop.

#include "core/MainRefs.h"
#include "platform/scene/GameObject.h"

namespace ash {

class AirPlane : public MainRefs {
    ASH_COMPONENT(AirPlane)
public:
    /// Rotor turn per physics step, degrees.
    static constexpr float kRotorDegreesPerStep = 500.0f;

    Ref<Transform> propeller;   ///< turns about its local up axis
    Ref<Transform> propeller1;  ///< turns about its local right axis

    template <class F>
    static void Describe(F& f) {
        f.Field("propeller", &AirPlane::propeller);
        f.Field("propeller1", &AirPlane::propeller1);
    }

    /// References; the engine loop starts.
    void Start() override;
    void FixedUpdate() override;
};

}  // namespace ash
