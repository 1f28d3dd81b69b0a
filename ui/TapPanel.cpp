/*
 * Each frame's taps go one by one through OnTap, which turns a screen point into a ray and finds
 * the object hit. OnObjectTapped then runs the reactions on that object, checking between them
 * that it still exists. References to Main, the UI and the ads handler fall back to shared
 * instances when unset.
 */
#include "ui/TapPanel.h"

#include "ads/AdsHandler.h"
#include "core/Main.h"
#include "core/vocabulary/SceneConventions.h"
#include "expeditions/AirPlane.h"
#include "core/vocabulary/ILootContainer.h"
#include "core/vocabulary/IScriptableObjectData.h"
#include "core/vocabulary/ISoundMusic.h"
#include "craft/ItemImprovement.h"
#include "core/vocabulary/ITutorial.h"
#include "platform/camera/Camera.h"
#include "platform/input/Input.h"
#include "platform/physics/Physics.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Panel.h"
#include "ui/UI.h"

namespace ash {

void TapPanel::Update() {
    for (const Tap& t : Input::taps()) OnTap(t.position);
}

GameObject* TapPanel::OnTap(const Vector2& screenPoint) {
    Main* m = main ? main.get() : Main::shared(*this);
    // Main's camera is preferred; the platform's main camera serves when Main or its camera is
    // absent.
    Camera* cam = m && m->mainCamera ? m->mainCamera.get() : Camera::main();
    if (!cam) return nullptr;
    const Ray ray = cam->ScreenPointToRay({screenPoint.x, screenPoint.y, 0.0f});
    RaycastHit hit;
    if (!Physics::Raycast(ray, hit, kRayLength, LayerMask::AllExcept({kIgnoreRaycastLayer, kNotTappableLayer, kCameraGroundLayer}))) return nullptr;
    OnObjectTapped(hit.gameObject);
    return hit.gameObject;
}

void TapPanel::OnObjectTapped(GameObject* hit) {
    if (!hit) return;
    Ref<GameObject> h(hit);  // the reactions may destroy what was tapped
    if (ITutorial* t = TutorialRunner(); t && t->IsTutorialActive()) t->SignalCurrentStep(hit->transform());
    // The reference turns empty once the object is destroyed, so this check is repeated after each
    // reaction that might do so.
    if (!h) return;
    if (ILootContainer* c = h->GetComponentInParent<ILootContainer>()) {
        c->OnPlayerTapObject();
        if (ISoundMusic* s = soundMusic.get()) s->PlaySound(SoundType::clickBtn);
    }
    if (!h) return;
    UI* u = ui ? ui.get() : UI::shared(*this);
    if (h->CompareTag(kTruckTrainTag) && u) u->ShowTruckTrainPanel();
    if (!h) return;
    if (ItemImprovement* item = h->GetComponentInParent<ItemImprovement>()) {
        const std::shared_ptr<IScriptableObjectData> data = item->GetSOData();
        if (data && data->GetCraftItem() == ResourceType::kpp && u && u->kppPanel) TogglePanel(*u->kppPanel);
    }
    if (!h) return;
    // Only the hit object itself is examined here, unlike the container and craft item lookups,
    // which also search its parents.
    if (h->GetComponent<AirPlane>())
        if (AdsHandler* ads = adsHandler ? adsHandler.get() : AdsHandler::shared(*this)) ads->OnClickAirdropBtn();
}

}  // namespace ash
