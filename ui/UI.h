#pragma once
/// The main screen controller: one per scene, the object behind every MainRefs' `ui`. It
/// holds the full-screen panels and the screen's buttons, opens and closes panels (and
/// tells the ad wrapper when one of the four panels that hide the game opens or closes),
/// makes the small panels that float over scene objects, turns the player's craft order
/// into a task for the scheduler, keeps the two lists of what the player can afford next
/// (they light the ready icons on the craft and upgrade buttons), notices the end of the
/// level, and looks texts up in the current language for the other panels. Each frame it
/// keeps the buttons' states, labels and icons current.

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "core/MainRefs.h"
#include "core/SharedManager.h"
#include "core/vocabulary/CollectorsUpgradeNeedResources.h"
#include "core/vocabulary/CraftItemNeedResources.h"
#include "core/vocabulary/Enums.h"
#include "core/vocabulary/IScreenPanels.h"
#include "core/vocabulary/NeedResource.h"
#include "platform/routines/Routine.h"
#include "platform/scene/GameObject.h"
#include "craft/ItemImprovement.h"
#include "platform/ui/Button.h"
#include "platform/ui/ScreenFollower.h"
#include "platform/ui/Text.h"

namespace ash {

class HumanCraft;
class CraftTaskPanelUI;
class IScriptableObjectData;
class ILootContainer;

class UI : public MainRefs, public SharedManager<UI>, public IScreenPanels {
    ASH_COMPONENT(UI)
public:
    // ---- full-screen panels (scene objects, shown while open) ----
    Ref<GameObject> craftPanel;               ///< one CraftTaskPanelUI per craftable item
    Ref<GameObject> improveCollectorsPanel;   ///< the survivor upgrade panel
    Ref<GameObject> truckTrainCraftPanel;     ///< the train craft panel
    Ref<GameObject> kppPanel;                 ///< the checkpoint panel
    Ref<GameObject> truckTrainCraftPanelMini; ///< the train status panel over the train truck
    Ref<GameObject> howToUploadPanel;         ///< the train loading help panel
    Ref<GameObject> airPlanePanel;            ///< the airdrop offer
    Ref<GameObject> moreExpeditionResourcesForAdsPanel;  ///< the expedition load offer
    Ref<GameObject> settingsPanel;
    Ref<GameObject> languagePanel;
    Ref<GameObject> rateUsPanel;
    Ref<GameObject> endGamePanel;             ///< shown when the level's train is complete
    // ---- templates ----
    Ref<GameObject> craftPanelUIPrefab;       ///< the floating delivery panel (CraftPanelUI)
    Ref<GameObject> expeditionPanelPrefab;    ///< the expedition panel
    // ---- icons ----
    Ref<GameObject> nextCraftItemReadyIcon;    ///< lit when the cheapest next craft is affordable
    Ref<GameObject> nextSkillUpgradeReadyIcon; ///< lit when the cheapest survivor upgrade is affordable
    Ref<GameObject> dynamiteIcon;              ///< the dynamite counter
    // ---- screen folders ----
    Ref<Transform> tipsFolder;        ///< default parent of created panels
    Ref<Transform> popupFolder;       ///< pop-ups
    Ref<Transform> gamePanelsFolder;  ///< the floating game panels
    // ---- buttons and labels ----
    Ref<Button> expeditionBtn;
    Ref<Button> craftBtn;
    Ref<Button> improveCollectorsBtn;
    Ref<ItemImprovement> trainTruck;  ///< the train truck item, anchor of the mini panel
    Ref<Text> expeditionText;
    Ref<Text> dynamiteCountText;

    // ---- state ----
    /// The item ordered last whose craft is not finished; while set the craft button is off.
    Ref<ItemImprovement> craftItem;
    std::vector<CraftItemNeedResources> requaredResourcesList;
    std::vector<CraftItemNeedResources> requaredResourcesListTemp;
    std::vector<CollectorsUpgradeNeedResources> requaredFoodList;
    std::vector<CollectorsUpgradeNeedResources> requaredFoodListTemp;
    Ref<ItemImprovement> mediccenter;
    std::map<ResourceType, Ref<CraftTaskPanelUI>> craftTaskPanelUIResourcePairs;
    int trainWheelCount = 14;
    /// The next close of one of the four ad-aware panels asks for no video.
    bool dontShowVideoAds = false;

    template <class F>
    static void Describe(F& f) {
        f.Field("craftPanel", &UI::craftPanel);
        f.Field("improveCollectorsPanel", &UI::improveCollectorsPanel);
        f.Field("truckTrainCraftPanel", &UI::truckTrainCraftPanel);
        f.Field("kppPanel", &UI::kppPanel);
        f.Field("truckTrainCraftPanelMini", &UI::truckTrainCraftPanelMini);
        f.Field("howToUploadPanel", &UI::howToUploadPanel);
        f.Field("airPlanePanel", &UI::airPlanePanel);
        f.Field("moreExpeditionResourcesForAdsPanel", &UI::moreExpeditionResourcesForAdsPanel);
        f.Field("settingsPanel", &UI::settingsPanel);
        f.Field("languagePanel", &UI::languagePanel);
        f.Field("rateUsPanel", &UI::rateUsPanel);
        f.Field("endGamePanel", &UI::endGamePanel);
        f.Field("craftPanelUIPrefab", &UI::craftPanelUIPrefab);
        f.Field("expeditionPanelPrefab", &UI::expeditionPanelPrefab);
        f.Field("nextCraftItemReadyIcon", &UI::nextCraftItemReadyIcon);
        f.Field("nextSkillUpgradeReadyIcon", &UI::nextSkillUpgradeReadyIcon);
        f.Field("dynamiteIcon", &UI::dynamiteIcon);
        f.Field("tipsFolder", &UI::tipsFolder);
        f.Field("popupFolder", &UI::popupFolder);
        f.Field("gamePanelsFolder", &UI::gamePanelsFolder);
        f.Field("expeditionBtn", &UI::expeditionBtn);
        f.Field("craftBtn", &UI::craftBtn);
        f.Field("improveCollectorsBtn", &UI::improveCollectorsBtn);
        f.Field("trainTruck", &UI::trainTruck);
        f.Field("expeditionText", &UI::expeditionText);
        f.Field("dynamiteCountText", &UI::dynamiteCountText);
        f.Field("trainWheelCount", &UI::trainWheelCount);
    }

    void Awake() override;
    /// First frame: the item panels by type, OnItemCrafted of Main, the medical centre,
    /// and a double toggle of the craft and upgrade panels so that their item panels
    /// report their needs once.
    void Start() override;
    /// The button states, labels, icons and the mini panel's place (not in "VideoScene").
    void Update() override;
    void OnDestroy() override;
    /// "OnClickCraftBtn", "OnClickUpgradeBtn", "OnClickExpeditionBtn", "goToOppo",
    /// "ShowAirPlanePanel", "ShowTruckTrainPanel", "HideTruckTrainPanel", "SetCheatSpeed",
    /// "HidePathBlock" and the delayed sorts, so buttons can bind them by name.
    bool CallMethod(std::string_view name) override;

    // ---- panels and screen ----
    /// Opens a closed panel or closes an open one, telling the ad wrapper for the four
    /// panels that hide the game (without the wrapper those four stay as they are).
    void ShowHidePanel(GameObject* panel);
    /// A new instance of `panelTemplate` under `folder` (tipsFolder when none), told its
    /// caller and place through SetParameters of every ICraftPanelUI it carries. None
    /// (logged) without a template.
    GameObject* CreateCraftPanelUI(GameObject* panelTemplate, GameObject* caller, Transform* point, Transform* folder) override;
    /// Once SharedObjects is known: the resource panel template over `obj` (a scene object
    /// carrying a producer) in gamePanelsFolder, unless a panel already shows that object.
    void CreateResourcePanel(GameObject* obj) override;
    /// Toggles the airdrop offer panel.
    void ShowAirPlanePanel();
    /// A tap on the train truck: toggles the train craft panel unless a train part is
    /// being crafted.
    void ShowTruckTrainPanel();
    void HideTruckTrainPanel();
    /// Places the mini panel over the train truck and shows or hides it.
    void SetTruckTrainCraftPanelMiniPosition();
    static void SetBtnInteractable(Button* button, bool b);
    /// Whether a panel object is shown (none counts as closed).
    static bool IsOpen(const GameObject* panel) { return panel && panel->activeSelf(); }

    // ---- buttons ----
    void OnClickCraftBtn();
    void OnClickUpgradeBtn();
    /// The expedition button: the interstitial is asked for, the expedition panel is made
    /// from its template and moved under popupFolder, the camera centres on the first truck
    /// and the banner is shown. @return the new panel, or none (logged) without a template
    GameObject* OnClickExpeditionBtn();
    /// Makes the button non-interactable and ends the level.
    void OnClickEndLevelBtn(Button* button);
    void goToOppo();

    // ---- crafting ----
    /// The player's craft order for the item's next level: a task for the scheduler,
    /// craftItem (not for the survivor upgrade item), the open craft or train panel closed
    /// when `showHidePanel`, and the floating delivery panel.
    void CraftItem(ItemImprovement* itemImprovement, Transform* target, bool showHidePanel);
    /// The same order for the given needs; no panels.
    void CraftItem1(ItemImprovement* itemImprovement, Transform* target, const std::vector<NeedResource>& needResourcesList);
    void ImproveCollectors(HumanCraft* humanCraft, CollectAnimationType type, bool spendResources);
    void SendRequaredResourcesList(const CraftItemNeedResources& needs);
    void ClearRequaredResourcesList() { requaredResourcesList.clear(); }
    /// The reported needs whose other-item conditions hold, by the first entry's count.
    void SortRequaredResourcesList();
    void SendRequaredFoodCount(const CollectorsUpgradeNeedResources& needs);
    /// The open upgrades (medical centre level, required item built), by food, ascending.
    void SortRequaredFoodList();
    /// Whether the survivor upgrade of level `level` is open: medical centre level × 5 ≥ level + 1.
    bool CheckMedicalCenter(int level);
    void OnItemCrafted(ItemImprovement* item);
    /// Shows the end panel when both train fills are built and the storages hold an
    /// accumulator, a fuel tank and trainWheelCount wheels.
    void CheckEndLevel();

    // ---- developer controls ----
    /// Instant craft: the assembling starts with no time; a storage item counts one unit
    /// in its storage.
    void CraftItemChit(ItemImprovement* itemImprovement, bool showHidePanel);
    /// Game speed 1 ↔ 10 (the assembling speed factor of Main).
    void SetCheatSpeed();
    /// Opens `container` at once (none: the one the container panel shows, whose panel then
    /// goes); the walkable area follows. @return false when there is none or it is open already
    bool HidePathBlock(ILootContainer* container = nullptr);

    // ---- text ----
    /// The term in the current language, or `defaultValue`.
    std::string GetLocalizedString(const std::string& key, const std::string& defaultValue) const;
    /// The asset's text tagged "Name"; the asset's own name when it has none.
    static std::string DataName(const IScriptableObjectData* data);
    /// (name, description) of a designer data asset by its "Name" and "Description" tags.
    std::pair<std::string, std::string> GetLocalizedNameDescription(const IScriptableObjectData* data) const;

    // ---- reading the screen ----
    /// The panel of a field name ("craftPanel", "truckTrainCraftPanel" …), or none.
    GameObject* PanelByName(std::string_view field) const;
    /// The panels by field name, in the table's order.
    std::vector<std::pair<std::string, GameObject*>> Panels() const;
    /// The panel a binding of this screen toggles ("OnClickCraftBtn" → craftPanel …), or none.
    GameObject* PanelToggledBy(std::string_view method) const;

    /// Open panels, button states, counters, craftItem and the needs lists.
    void DumpState(nlohmann::json& out) const override;

    // ---- resource panels and the survivor upgrade panel (UI_Resource.cpp) ----
    /// The upgrade panel's state and the sorted upgrade needs, into the dump.
    void DumpResourcePanels(nlohmann::json& out) const;

private:
    Routine CreateResourcePanelRoutine(Ref<GameObject> obj);
    /// The medical centre, looked up on first use; its level opens the upgrade levels.
    ItemImprovement* MedicalCenter();
    bool IsAdAwarePanel(const GameObject* panel) const;
    bool IsTrainPartInCraft(bool withFills) const;
    std::vector<std::pair<Ref<GameObject>, Ref<GameObject>>> resourcePanels_;  ///< (object, its panel)
    ScreenPlacement miniPlacement_;  ///< the mini panel's last place over the train truck
};

}  // namespace ash
