#include "platform/ui/Canvas.h"

#include "platform/camera/Screen.h"
#include "platform/math/SameBits.h"
#include "platform/loop/Engine.h"
#include "platform/ui/UiSystem.h"

namespace ash {

void Canvas::Awake() {
    UiSystem::Of(engine());
    Place();
}

void Canvas::Place() {
    const ScreenSystem& s = engine().GetSystem<ScreenSystem>();
    Transform* t = transform();
    if (!t || t->parent()) return;
    const Vector3 centre{static_cast<float>(s.width) * 0.5f, static_cast<float>(s.height) * 0.5f, 0.0f};
    // a root's position is its local one: where it already stands, a new change stamp would
    // only have every pose kept below it worked out anew for the same result
    const Vector3& now = t->localPosition();
    if (SameBits(now, centre)) return;
    t->SetPosition(centre);
}

}  // namespace ash
