#include "platform/ui/Canvas.h"

#include "platform/camera/Screen.h"
#include "platform/loop/Engine.h"
#include "platform/ui/UiSystem.h"

namespace ash {

void Canvas::Awake() {
    UiSystem::Of(engine());
    Place();
}

void Canvas::Place() {
    const ScreenSystem& s = engine().GetSystem<ScreenSystem>();
    if (Transform* t = transform(); t && !t->parent())
        t->SetPosition({static_cast<float>(s.width) * 0.5f, static_cast<float>(s.height) * 0.5f, 0.0f});
}

}  // namespace ash
