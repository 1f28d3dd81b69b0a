#pragma once
/// Every floating panel.

namespace ash {

class GameObject;
class Transform;

class ICraftPanelUI {
public:
    virtual ~ICraftPanelUI() = default;
    /// 1. Shows the panel for `caller`, placed at `point`.
    virtual void SetParameters(GameObject* caller, Transform* point) = 0;
};

}  // namespace ash
