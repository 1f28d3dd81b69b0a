#pragma once
/// Loads the template and icon ads when the scene starts and keeps two counters running
/// up to their period ("autoFullAdTime" of the ad configuration) and restarting.

#include "platform/scene/Behaviour.h"

namespace ash {

class CallBanner : public Behaviour {
    ASH_COMPONENT(CallBanner)
public:
    float time = 75;       ///< period of `current`, seconds
    float current = 0;     ///< seconds into the period
    float iconTime = 75;   ///< period of `iconCurrent`, seconds
    float iconCurrent = 0;

    template <class F>
    static void Describe(F& f) {
        f.Field("time", &CallBanner::time);
        f.Field("iconTime", &CallBanner::iconTime);
    }

    /// The periods from "autoFullAdTime" when the configuration is in (else the designer's).
    void Awake() override;
    /// loadTemplateAd and showIcon with an empty position.
    void Start() override;
    /// Both counters advance by the frame time and restart at their period.
    void Update() override;
    void DumpState(nlohmann::json& out) const override;
};

}  // namespace ash
