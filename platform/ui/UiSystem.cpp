/*
 * Connects finger taps to the controls of a scene and describes the screen for the dump. Of hooks
 * OnTap into the input system; OnTap hit-tests the scene, counts a hit, passes it to a usable
 * control and tells the input system whether the tap was used.
 */
#include "platform/ui/UiSystem.h"

#include "platform/camera/Screen.h"
#include "platform/input/Input.h"
#include "platform/ui/ScreenView.h"
#include "platform/ui/Selectable.h"

namespace ash {

UiSystem& UiSystem::Of(Engine& engine) {
    // Asked before GetSystem creates the system, so the hook is installed once, by the call that
    // makes it.
    const bool fresh = engine.FindSystem<UiSystem>() == nullptr;
    UiSystem& ui = engine.GetSystem<UiSystem>();
    if (fresh) {
        InputSystem& in = engine.GetSystem<InputSystem>();
        UiSystem* self = &ui;  // systems live as long as their engine
        in.screenTaps = [self](const Tap& t) { return self->OnTap(t); };
    }
    return ui;
}

bool UiSystem::OnTap(const Tap& tap) {
    Engine* e = engine();
    if (!e) return false;
    const ScreenHit hit = HitTest(e->scene(), tap.position);
    if (!hit.object) return false;
    ++screenTaps_;
    // a control that cannot be used swallows the tap, as a greyed-out button does
    if (hit.control && hit.control->IsInteractable()) hit.control->OnScreenTap(tap.position, hit.controlBox);
    return true;
}

void UiSystem::Dump(nlohmann::json& out) const {
    const Engine* e = engine();
    if (!e || ScreenRoots(e->scene()).empty()) return;
    // Only looked up, not created, as a dump should leave the engine as it is; without a screen
    // system the size falls back to 1080 by 1920.
    const ScreenSystem* s = e->FindSystem<ScreenSystem>();
    out["screenTaps"] = screenTaps_;
    out["screen"] = DescribeScreen(e->scene(), s ? s->width : 1080, s ? s->height : 1920);
}

}  // namespace ash
