#pragma once
/// Floating panels: a screen object kept over a scene object as the camera sees it. Each
/// frame the panel is put at the target's screen point (depth 0) and then raised by
/// `offset` in its parent's units. A target behind the camera hides nothing but is
/// reported (onScreen false); a destroyed target leaves the panel where it was.

#include "platform/math/Math.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/GameObject.h"

namespace ash {

class Camera;

/// Puts `panel` at the screen point of `world` as `camera` sees it (the main camera when
/// none), depth 0, then moves it by `raise` in its parent's units.
/// @return false (panel unmoved) without a camera, or when the point is behind it
bool PlaceOverWorldPoint(Transform& panel, const Vector3& world, const Vector3& raise, const Camera* camera = nullptr);

class ScreenFollower : public Behaviour {
    ASH_COMPONENT(ScreenFollower)
public:
    Ref<Transform> target;
    Vector3 offset{0, 0, 0};  ///< parent units

    template <class F>
    static void Describe(F& f) {
        f.Field("target", &ScreenFollower::target);
        f.Field("offset", &ScreenFollower::offset);
    }

    void Start() override { Follow(); }
    void LateUpdate() override { Follow(); }
    /// Moves to the target now.
    void Follow();
    /// The last placement found the target in front of the camera.
    bool onScreen() const { return onScreen_; }
    void DumpState(nlohmann::json& out) const override;

private:
    bool onScreen_ = false;
};

}  // namespace ash
