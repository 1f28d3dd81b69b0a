#pragma once
/// A plain floating panel: kept each frame over its point's screen position, raised by
/// kRaise in its parent's units.

#include "core/MainRefs.h"
#include "core/vocabulary/ICraftPanelUI.h"
#include "platform/scene/GameObject.h"

namespace ash {

class SimplePanel : public MainRefs, public ICraftPanelUI {
    ASH_COMPONENT(SimplePanel)
public:
    static constexpr float kRaise = 200.0f;

    Ref<Transform> point;
    Ref<GameObject> caller;

    /// Keeps both.
    void SetParameters(GameObject* callerObject, Transform* at) override;
    /// Over the point, raised.
    void LateUpdate() override;
};

}  // namespace ash
