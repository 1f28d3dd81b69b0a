#pragma once
/// The main screen as the game folders below it see it: it makes the floating panels
/// (container panels, progress panels, resource panels) in its screen folders, so that
/// they are drawn on the screen and taps reach them. Found by type in the scene; a scene
/// without a main screen makes its panels itself.

namespace ash {

class GameObject;
class Transform;

class IScreenPanels {
public:
    virtual ~IScreenPanels() = default;
    /// A new instance of `panelTemplate` under `folder` (the tips folder when none), told
    /// its caller and place through SetParameters of every ICraftPanelUI it carries.
    virtual GameObject* CreateCraftPanelUI(GameObject* panelTemplate, GameObject* caller, Transform* point,
                                           Transform* folder) = 0;
    /// Shows the resource panel over `obj` (an object carrying a producer) in the game
    /// panels folder, once the shared objects are known, unless one shows it already.
    virtual void CreateResourcePanel(GameObject* obj) = 0;
};

}  // namespace ash
