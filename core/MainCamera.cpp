// Main: screen-to-world points and the camera alignment on a target.

#include "core/Main.h"
#include "core/vocabulary/SceneConventions.h"
#include "platform/camera/CameraGestures.h"
#include "platform/loop/Engine.h"
#include "platform/physics/Physics.h"
#include "platform/tween/Tween.h"

namespace ash {

namespace {
/// The gesture switches of the camera: on its own object, else anywhere in the scene.
CameraGestures* GesturesOf(Camera* cam) {
    if (!cam) return nullptr;
    if (auto* g = cam->GetComponent<CameraGestures>()) return g;
    return cam->engine().scene().FindObjectOfType<CameraGestures>();
}
}  // namespace

Vector3 Main::GetWorldPosFromScreen(const Vector2& screenPos) {
    Camera* cam = mainCamera.get();
    if (!cam) return Vector3::zero();
    RaycastHit hit;
    if (Physics::Raycast(cam->ScreenPointToRay(Vector3(screenPos.x, screenPos.y, 0)), hit, 100.0f)) return hit.point;
    return Vector3::zero();
}

std::optional<Vector3> Main::GetCameraPositionForTarget(const Vector3& targetPos, GameObject* raycaster) {
    Camera* cam = mainCamera.get();
    if (!cam || !raycaster) return std::nullopt;
    Transform* rt = raycaster->transform();
    rt->SetPosition(targetPos);
    rt->SetRotation(cam->transform()->rotation());
    // the camera plane (layer 10) lies behind the target as the camera looks at it
    RaycastHit hit;
    if (!Physics::Raycast(rt->position(), -rt->forward(), hit, 100.0f, 1u << kCameraGroundLayer)) return std::nullopt;
    return Vector3(hit.point.x, cam->transform()->position().y, hit.point.z);
}

void Main::SetCameraGesturesEnabled(bool on) {
    if (CameraGestures* g = GesturesOf(mainCamera.get())) g->SetGesturesEnabled(on);
}

void Main::AlignCameraOnTarget(const Vector3& targetPos, bool leanCameraInclude, bool onEndActionEnable) {
    const std::optional<Vector3> to = GetCameraPositionForTarget(targetPos, engine().scene().Find(kRaycasterObject));
    if (!to) return;
    if (leanCameraInclude) SetCameraGesturesEnabled(false);
    Tween move = Tween::Move(mainCamera->transform(), *to, 1.0f);
    if (onEndActionEnable) {
        Ref<Main> self(this);
        move.OnComplete([self, leanCameraInclude] {
            if (self) self->OnEndAlignCamera(leanCameraInclude);
        });
    }
}

void Main::OnEndAlignCamera(bool leanCameraInclude) {
    if (leanCameraInclude) SetCameraGesturesEnabled(true);
    // each listener hears one alignment
    OnCameraEndAlign.Raise();
    OnCameraEndAlign.Clear();
}

}  // namespace ash
