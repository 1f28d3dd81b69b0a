// Main: screen-to-world points and the camera alignment on a target.

#include "core/Main.h"
#include "core/MainCameraAdapter.h"
#include "platform/loop/Engine.h"
#include "platform/physics/Physics.h"
#include "platform/tween/Tween.h"

namespace ash {

namespace {
MainCameraAdapter* Lens(GameObject* camera) { return camera ? camera->GetComponent<MainCameraAdapter>() : nullptr; }
}  // namespace

Vector3 Main::GetWorldPosFromScreen(const Vector2& screenPos) {
    GameObject* cam = mainCamera.get();
    if (!cam) return Vector3::zero();
    static const MainCameraAdapter kDefaultLens;
    const MainCameraAdapter* lens = Lens(cam) ? Lens(cam) : &kDefaultLens;
    const Ray ray = lens->ScreenPointToRay(*cam->transform(), screenPos);
    RaycastHit hit;
    if (Physics::Raycast(ray, hit, 100.0f)) return hit.point;
    return Vector3::zero();
}

void Main::AlignCameraOnTarget(const Vector3& targetPos, bool leanCameraInclude, bool onEndActionEnable) {
    GameObject* cam = mainCamera.get();
    GameObject* raycaster = engine().scene().Find("Raycaster");
    if (!cam || !raycaster) return;
    Transform* rt = raycaster->transform();
    rt->SetPosition(targetPos);
    rt->SetRotation(cam->transform()->rotation());
    RaycastHit hit;
    if (!Physics::Raycast(rt->position(), -rt->forward(), hit, 100.0f, 1024u)) return;
    if (leanCameraInclude)
        if (MainCameraAdapter* lens = Lens(cam)) {
            lens->dragEnabled = false;
            lens->pinchEnabled = false;
        }
    Transform* ct = cam->transform();
    Tween move = Tween::Move(ct, Vector3(hit.point.x, ct->position().y, hit.point.z), 1.0f);
    if (onEndActionEnable) {
        Ref<Main> self(this);
        move.OnComplete([self, leanCameraInclude] {
            if (self) self->OnEndAlignCamera(leanCameraInclude);
        });
    }
}

void Main::OnEndAlignCamera(bool leanCameraInclude) {
    if (leanCameraInclude)
        if (MainCameraAdapter* lens = Lens(mainCamera.get())) {
            lens->dragEnabled = true;
            lens->pinchEnabled = true;
        }
    // each listener hears one alignment
    OnCameraEndAlign.Raise();
    OnCameraEndAlign.Clear();
}

}  // namespace ash
