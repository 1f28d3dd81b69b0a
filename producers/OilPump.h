#pragma once
/// A pump jack standing on an oil container: once the container is opened, its beam rocks
/// forever (to −25° and +25° about its local x axis, in-out quadratic, `moveDuration`
/// seconds each way) and its wheel turns at `wheelSpeed`.

#include "platform/scene/Behaviour.h"
#include "platform/scene/GameObject.h"
#include "platform/tween/Tween.h"

namespace ash {

class ILootContainer;

class OilPump : public Behaviour {
    ASH_COMPONENT(OilPump)
public:
    OilPump() = default;
    OilPump(const OilPump& o)
        : Behaviour(o), openContainer(o.openContainer), pumpTr(o.pumpTr), pumpWheelTr(o.pumpWheelTr),
          moveDuration(o.moveDuration), wheelSpeed(o.wheelSpeed) {}

    /// The container's outline object (its container is the one on it or above it).
    Ref<GameObject> openContainer;
    Ref<Transform> pumpTr;       ///< the pumping beam
    Ref<Transform> pumpWheelTr;  ///< the wheel
    float moveDuration = 10.0f;  ///< seconds per half stroke
    float wheelSpeed = 0.0f;     ///< degrees per second
    bool isWorking = false;

    template <class F>
    static void Describe(F& f) {
        f.Field("openContainer", &OilPump::openContainer);
        f.Field("pumpTr", &OilPump::pumpTr);
        f.Field("pumpWheelTr", &OilPump::pumpWheelTr);
        f.Field("moveDuration", &OilPump::moveDuration);
        f.Field("wheelSpeed", &OilPump::wheelSpeed);
    }

    /// While the container is opened: starts the beam once, turns the wheel.
    void Update() override;
    void OnDestroy() override;

    void DumpState(nlohmann::json& out) const override;

private:
    ILootContainer* Container() const;
    Tween beam_;
};

}  // namespace ash
