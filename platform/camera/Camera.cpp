/*
 * Projects points between world, viewport and screen space for a perspective camera and looks up
 * the scene's main camera. The screen methods only scale by the pixel size; the projection itself
 * is in ToViewport and FromViewport, which undo each other for points in front of the camera. Rays
 * are built from two unprojected points. The main camera is searched for again only when the scene
 * or its tree version differs from the last look-up on this thread.
 */
#include "platform/camera/Camera.h"

#include <cmath>

#include "platform/camera/Screen.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"

namespace ash {

int Camera::pixelWidth() const { return Screen::width(); }
int Camera::pixelHeight() const { return Screen::height(); }
float Camera::aspect() const { return static_cast<float>(pixelWidth()) / static_cast<float>(pixelHeight()); }

float Camera::TanHalf() const {
    // A field of view that is not finite counts as 60, and the clamp keeps the half angle below 90
    // degrees, so the tangent stays positive and finite. For 60 the result is tan 30°, about
    // 0.577.
    float fov = Mathf::Clamp(std::isfinite(fieldOfView) ? fieldOfView : 60.0f, 1.0f, 179.0f);
    return std::tan(fov * 0.5f * Mathf::Deg2Rad);
}

Vector3 Camera::ToViewport(const Vector3& world) const {
    const Transform* t = transform();
    Vector3 local = t->rotation().Inverse() * (world - t->position());
    float z = local.z;
    // a point on the camera plane has no projection: keep the sign and avoid a division by 0
    float zs = std::fabs(z) < 1e-6f ? (z < 0 ? -1e-6f : 1e-6f) : z;
    float th = TanHalf();
    float nx = local.x / (zs * th * aspect());
    float ny = local.y / (zs * th);
    // Maps -1..1 to 0..1 without clamping, so points off screen fall outside that range. With a 90
    // degree view, local y 5 at depth 10 gives ny 0.5 and viewport y 0.75. The returned depth is
    // the real z, not the substitute used for dividing.
    return {(nx + 1) * 0.5f, (ny + 1) * 0.5f, z};
}

Vector3 Camera::FromViewport(const Vector3& v) const {
    const Transform* t = transform();
    float th = TanHalf();
    float nx = v.x * 2 - 1, ny = v.y * 2 - 1;
    // At depth z the view reaches th * z above and below the axis, so multiplying by z reverses
    // the division in ToViewport. Depth 0 gives the camera's own position whatever x and y are.
    Vector3 local{nx * th * aspect() * v.z, ny * th * v.z, v.z};
    return t->position() + t->rotation() * local;
}

Vector3 Camera::WorldToViewportPoint(const Vector3& world) const { return ToViewport(world); }

Vector3 Camera::WorldToScreenPoint(const Vector3& world) const {
    Vector3 v = ToViewport(world);
    return {v.x * static_cast<float>(pixelWidth()), v.y * static_cast<float>(pixelHeight()), v.z};
}

Vector3 Camera::ScreenToWorldPoint(const Vector3& screen) const {
    return FromViewport({screen.x / static_cast<float>(pixelWidth()), screen.y / static_cast<float>(pixelHeight()), screen.z});
}

Ray Camera::ViewportPointToRay(const Vector3& viewport) const {
    Vector3 nearPoint = FromViewport({viewport.x, viewport.y, nearClipPlane});
    // One unit deeper on the same line of sight, so the difference points forward even when
    // nearClipPlane is 0.
    Vector3 farPoint = FromViewport({viewport.x, viewport.y, nearClipPlane + 1.0f});
    return Ray(nearPoint, farPoint - nearPoint);
}

Ray Camera::ScreenPointToRay(const Vector3& screen) const {
    return ViewportPointToRay({screen.x / static_cast<float>(pixelWidth()), screen.y / static_cast<float>(pixelHeight()), 0});
}

namespace {
Camera* SearchMainCamera(const Scene& scene) {
    static const std::string kTag = "MainCamera";
    for (GameObject* go : scene.FindGameObjectsWithTag(kTag)) {
        if (!go->activeInHierarchy()) continue;
        for (Camera* c : go->GetComponents<Camera>())
            if (c->enabled()) return c;
    }
    return nullptr;
}

/// The last answer of the search, per thread (engines may run on several), for one scene
/// as it stood: the search reads only tags, activity, enabled flags and which objects and
/// cameras exist, all of which move the scene's tree version.
struct MainCameraCache {
    uint64_t sceneId = 0, treeVersion = 0;
    Ref<Camera> camera;
};
thread_local MainCameraCache tMainCamera;
}  // namespace

Camera* Camera::main() {
    Engine* e = Engine::Current();
    if (!e) return nullptr;
    const Scene& scene = e->scene();
    MainCameraCache& c = tMainCamera;
    // A search that found nothing is remembered too, so a scene without a main camera is not
    // searched again until its version moves.
    if (c.sceneId != scene.id() || c.treeVersion != scene.treeVersion()) {
        c.camera = SearchMainCamera(scene);
        c.sceneId = scene.id();
        c.treeVersion = scene.treeVersion();
    }
    return c.camera.get();
}

}  // namespace ash
