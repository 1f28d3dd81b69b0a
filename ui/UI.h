#pragma once
/// The main screen controller. For now it takes its place in the scene's start-up (it
/// becomes `shared` and registers with the start-up barrier in its creation step) and
/// offers what the expedition and airdrop flows use: the two offer panels (the airdrop
/// offer and the expedition load offer), the folders created panels go into, and the
/// creation of a floating panel from a template.

#include "core/MainRefs.h"
#include "core/SharedManager.h"
#include "platform/scene/GameObject.h"

namespace ash {

class UI : public MainRefs, public SharedManager<UI> {
    ASH_COMPONENT(UI)
public:
    Ref<GameObject> airPlanePanel;  ///< the airdrop offer (a scene panel, toggled)
    Ref<GameObject> moreExpeditionResourcesForAdsPanel;  ///< the expedition load offer
    Ref<Transform> tipsFolder;        ///< default parent of created panels
    Ref<Transform> gamePanelsFolder;  ///< parent of the floating game panels

    template <class F>
    static void Describe(F& f) {
        f.Field("airPlanePanel", &UI::airPlanePanel);
        f.Field("moreExpeditionResourcesForAdsPanel", &UI::moreExpeditionResourcesForAdsPanel);
        f.Field("tipsFolder", &UI::tipsFolder);
        f.Field("gamePanelsFolder", &UI::gamePanelsFolder);
    }

    void Awake() override;
    void OnDestroy() override;

    /// A new instance of `panelTemplate` under `folder` (tipsFolder when none), told its
    /// caller and place through SetParameters of every ICraftPanelUI it carries. None
    /// (logged) without a template.
    GameObject* CreateCraftPanelUI(GameObject* panelTemplate, GameObject* caller, Transform* point, Transform* folder);
    /// Toggles the airdrop offer panel.
    void ShowAirPlanePanel();
    /// Whether a panel object is shown (none counts as closed).
    static bool IsOpen(const GameObject* panel) { return panel && panel->activeSelf(); }

    /// Which offer panels are open.
    void DumpState(nlohmann::json& out) const override;
};

}  // namespace ash
