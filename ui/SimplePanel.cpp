/*
 * SetParameters stores the point, and each LateUpdate places the panel over it; without a point
 * the panel stays put.
 */
#include "ui/SimplePanel.h"

#include "platform/ui/ScreenFollower.h"

namespace ash {

void SimplePanel::SetParameters(GameObject* callerObject, Transform* at) {
    caller = Ref<GameObject>(callerObject);
    point = Ref<Transform>(at);
}

void SimplePanel::LateUpdate() {
    if (Transform* p = point.get()) PlaceOverWorldPoint(*transform(), p->position(), {0.0f, kRaise, 0.0f});
}

}  // namespace ash
