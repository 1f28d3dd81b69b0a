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

/// What one panel's last placement was worked out from and gave: the camera, its pose
/// (chain stamp) and field of view, the screen size, the point, the raise and the pose of
/// the panel's parent. Under the same inputs the placement is the same, bit for bit.
struct ScreenPlacement {
    struct Key {
        const Camera* camera = nullptr;
        uint64_t cameraStamp = 0, parentStamp = 0;
        const Transform* parent = nullptr;
        float fieldOfView = 0;
        int width = 0, height = 0;
        Vector3 world, raise;
        bool operator==(const Key&) const;  ///< floats bit for bit
    };
    bool valid = false;
    Key key;
    bool onScreen = false;
    Vector3 local;  ///< the panel's local position it left (when on screen)
};

/// The same placement, skipped when `keep` holds one made under the same inputs and the
/// panel still stands where it left it: the panel then keeps its change stamp, and so do
/// the poses kept below it.
bool PlaceOverWorldPoint(Transform& panel, const Vector3& world, const Vector3& raise, const Camera* camera,
                         ScreenPlacement& keep);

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
