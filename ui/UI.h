#pragma once
/// The main screen controller. For now it takes its place in the scene's start-up (it
/// becomes `shared` and registers with the start-up barrier in its creation step) and
/// offers what the expedition and airdrop flows use: the two offer panels (the airdrop
/// offer and the expedition load offer), the folders created panels go into, and the
/// creation of a floating panel from a template.

#include <string>
#include <utility>
#include <vector>

#include "core/MainRefs.h"
#include "core/SharedManager.h"
#include "core/vocabulary/NeedResource.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Button.h"

namespace ash {

class IScriptableObjectData;
class ItemImprovement;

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
        DescribeExpeditionPanels(f);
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

    // ---- expedition, airdrop, checkpoint, train loading and settings panels (U3) ----
    // Code in ui/UI_Expedition.cpp.
    Ref<GameObject> kppPanel;              ///< the checkpoint market (a scene panel, toggled)
    Ref<GameObject> howToUploadPanel;      ///< the train loading panel (a scene panel, toggled)
    Ref<GameObject> truckTrainCraftPanel;  ///< the train craft panel
    Ref<GameObject> settingsPanel, languagePanel, rateUsPanel;
    Ref<GameObject> expeditionPanelPrefab;  ///< template of the expedition panel
    Ref<Transform> popupFolder;             ///< parent of pop-up panels
    Ref<Button> expeditionBtn;              ///< the screen's expedition button
    /// Designer fields of this block (called from Describe).
    template <class F>
    static void DescribeExpeditionPanels(F& f) {
        f.Field("kppPanel", &UI::kppPanel);
        f.Field("howToUploadPanel", &UI::howToUploadPanel);
        f.Field("truckTrainCraftPanel", &UI::truckTrainCraftPanel);
        f.Field("settingsPanel", &UI::settingsPanel);
        f.Field("languagePanel", &UI::languagePanel);
        f.Field("rateUsPanel", &UI::rateUsPanel);
        f.Field("expeditionPanelPrefab", &UI::expeditionPanelPrefab);
        f.Field("popupFolder", &UI::popupFolder);
        f.Field("expeditionBtn", &UI::expeditionBtn);
    }
    /// The expedition button: the interstitial is asked for, the expedition panel is made
    /// from its template (caller this screen, no point) and moved under popupFolder, the
    /// camera centres on the first truck and the banner is shown.
    /// @return the new panel, or none (logged) without a template
    GameObject* OnClickExpeditionBtn();
    /// A tap on the train truck: toggles the train craft panel unless a train part or fill
    /// item is being crafted (craftItem).
    void ShowTruckTrainPanel();
    /// A craft order for the given amounts, without panels; craftItem = the item unless it
    /// is the survivor item.
    void CraftItem1(ItemImprovement* item, Transform* target, const std::vector<NeedResource>& needResourcesList);
    /// The term `key` in the current language, else `defaultValue`.
    std::string GetLocalizedString(const std::string& key, const std::string& defaultValue) const;
    /// (name, description) of a designer data asset: with N its "Name" tag (its asset name
    /// without one), the term N+"Name" (default N) and N+"Description" (default its
    /// "Description" tag).
    std::pair<std::string, std::string> GetLocalizedNameDescription(const IScriptableObjectData* data) const;
    /// The item whose craft the player ordered last and that is not finished yet.
    Ref<ItemImprovement> craftItem;
    /// Each frame: UpdateExpeditionButton.
    void Update() override;
    /// The expedition button is usable exactly when the fleet can start an expedition
    /// (GetButtonState of the transport manager).
    void UpdateExpeditionButton();
    /// Answers the screen buttons' bindings "OnClickExpeditionBtn", "ShowAirPlanePanel".
    bool CallMethod(std::string_view name) override;
};

}  // namespace ash
