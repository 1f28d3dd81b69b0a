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
#include "core/vocabulary/CollectorsUpgradeNeedResources.h"
#include "core/vocabulary/Enums.h"
#include "core/vocabulary/IScreenPanels.h"
#include "platform/routines/Routine.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Button.h"

namespace ash {

class Button;
class HumanCraft;
class IScriptableObjectData;
class ItemImprovement;

class UI : public MainRefs, public SharedManager<UI>, public IScreenPanels {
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
        DescribeResourcePanels(f);
    }

    void Awake() override;
    void OnDestroy() override;

    /// A new instance of `panelTemplate` under `folder` (tipsFolder when none), told its
    /// caller and place through SetParameters of every ICraftPanelUI it carries. None
    /// (logged) without a template.
    GameObject* CreateCraftPanelUI(GameObject* panelTemplate, GameObject* caller, Transform* point, Transform* folder) override;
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

    // ---- resource panels, the survivor upgrade panel and the tips (UI_Resource.cpp) ----
    /// The craft panel (open while active); the craft-button tip steps back when it closes.
    Ref<GameObject> craftPanel;
    /// The survivor upgrade panel: one CollectorImprovePanelUI row per skill. Designer-set.
    Ref<GameObject> improveCollectorsPanel;
    /// The screen button that opens it (OnClickUpgradeBtn). Designer-set.
    Ref<Button> improveCollectorsBtn;
    /// The medical centre, looked up on first use; its level opens the upgrade levels.
    Ref<ItemImprovement> mediccenter;
    /// Upgrade needs the rows report when the upgrade panel closes.
    std::vector<CollectorsUpgradeNeedResources> requaredFoodList;
    /// The same, open ones only, cheapest first (SortRequaredFoodList).
    std::vector<CollectorsUpgradeNeedResources> requaredFoodListTemp;

    /// Binds the resource and upgrade panel fields (called from Describe).
    template <class F>
    static void DescribeResourcePanels(F& f) {
        f.Field("improveCollectorsPanel", &UI::improveCollectorsPanel);
        f.Field("improveCollectorsBtn", &UI::improveCollectorsBtn);
        f.Field("craftPanel", &UI::craftPanel);
    }

    /// Toggles a panel. The upgrade and craft panels show the ad wrapper's banner while
    /// open and ask for its video when they close. Closing the upgrade panel reports the
    /// goal of a current step tagged "persMovementUpgrade" and sorts the upgrade needs
    /// 0.1 s later.
    void ShowHidePanel(GameObject* panel);
    /// The upgrade button: the needs list is emptied, the upgrade panel toggled, and while
    /// the tutorial is active the button's node is reported as the current step's goal.
    void OnClickUpgradeBtn();
    /// One survivor skill upgrade, as the upgrade panel's rows and the script shortcut
    /// order it: the skill rises by one (the food paid when `spendResources`) and the
    /// upgrade sound plays.
    void ImproveCollectors(HumanCraft* humanCraft, CollectAnimationType type, bool spendResources);
    /// A row's need, reported when the upgrade panel closes.
    void SendRequaredFoodCount(const CollectorsUpgradeNeedResources& need);
    /// requaredFoodListTemp = the needs the medical centre opens and whose required item
    /// is built (or none), by food ascending, equal ones keeping their order.
    void SortRequaredFoodList();
    /// Whether the survivor upgrade of `level` is open: medical centre level × 5 ≥ level + 1
    /// (no medical centre: none is).
    bool CheckMedicalCenter(int level);
    /// IScreenPanels: the resource panel over `obj` in gamePanelsFolder, once the shared
    /// objects are known, unless a ResourcesPanelUI shows that producer already.
    void CreateResourcePanel(GameObject* obj) override;
    /// The upgrade panel's state and the sorted upgrade needs, into the dump.
    void DumpResourcePanels(nlohmann::json& out) const;
    /// Answers "OnClickUpgradeBtn" and "SortRequaredFoodList" (from CallMethod).
    bool CallResourcePanelMethod(std::string_view name);

private:
    Routine CreateResourcePanelRoutine(Ref<GameObject> obj);
    ItemImprovement* MedicalCenter();
    /// Resource panels made here, by the object they show.
    std::vector<std::pair<Ref<GameObject>, Ref<GameObject>>> resourcePanels_;
};

}  // namespace ash
