#pragma once
/// The on-screen stick of the steered character: a touch that begins in the left zone
/// (left third of the screen, below 82 % of its height) drags the knob inside its ring and
/// gives a direction, each axis in [-1, 1]; a touch in the right zone (right third) gives
/// its movement for turning. On a desktop the held left mouse button drives the stick.
///
/// The stick's outputs are shared values that the character and the camera read. They
/// belong to the engine that runs the scene (LeftRightStick::values()), so engines running
/// side by side do not see each other's stick.
///
/// The knob (`stickLeftPointTr`) is a child of the ring (`stickLeftRingTr`): its local
/// position is its offset from the ring's centre, in screen pixels.

#include "platform/input/Input.h"
#include "platform/loop/Engine.h"
#include "platform/math/Math.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Transform.h"

namespace ash {

/// The stick's shared values of one engine.
class LeftRightStickValues : public EngineSystem {
public:
    const char* Name() const override { return "stick"; }
    /// The outputs and the touches driving them.
    void Dump(nlohmann::json& out) const override;

    Vector2 touchDiff;
    /// The stick output, each axis in [-1, 1].
    Vector2 remapedLeftTouchDiff;
    Vector2 rotXY;
    /// The right-zone touch's movement this frame, pixels.
    Vector2 deltaPositonRight;
    Vector2 deltaPositionLeft;
    int i1 = -1;  ///< index of the touch driving the left stick; -1 none
    int i2 = -1;  ///< index of the touch in the right zone; -1 none
    bool notAnyMove = false;
    bool enableRotation = false;
    bool enableTranslation = false;
};

class LeftRightStick : public Behaviour {
    ASH_COMPONENT(LeftRightStick)
public:
    // ---- fields, in declaration order ----
    Ref<Transform> stickLeftPointTr;  ///< the knob, on the screen overlay
    Ref<Transform> stickLeftRingTr;   ///< the ring
    Vector2 touchPoint;               ///< where the left touch began, pixels
    float dist = 0.0f;                ///< knob distance from the ring's centre, pixels
    std::vector<Touch> touchArr;      ///< this frame's touches
    float stickWidth = 0.0f;          ///< width of each side zone, pixels
    float stickUpMargin = 0.0f;       ///< upper limit of the left zone, pixels
    float r = 100.0f;                 ///< stick radius, pixels. Designer-set.
    bool compTest = false;            ///< running on a desktop

    template <class F>
    static void Describe(F& f) {
        f.Field("stickLeftPointTr", &LeftRightStick::stickLeftPointTr);
        f.Field("stickLeftRingTr", &LeftRightStick::stickLeftRingTr);
        f.Field("r", &LeftRightStick::r);
    }

    /// The current engine's shared stick values.
    static LeftRightStickValues& values();

    /// First frame: no touch held; the zones from the screen size.
    void Start() override;
    /// The desktop test, then the touches in order: the left stick and the right zone.
    void Update() override;

    /// Puts the knob at `screenPos` (pixels), pulled back onto the ring's circle of radius
    /// `r` when farther (a knob straight above or below the centre is left where it is), and
    /// returns its offset ÷ r, each axis clamped to [-1, 1].
    Vector2 SetStickLeftPointPosition(const Vector2& screenPos);

    /// The output, the knob, the zones.
    void DumpState(nlohmann::json& out) const override;

private:
    /// The left touch ended: everything back to rest.
    void ResetLeftStick();
};

}  // namespace ash
