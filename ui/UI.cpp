/*
 * Drives the main screen: it toggles panels, starts crafts, lights the ready icons and decides
 * when the end panel appears. Buttons and delayed calls arrive by name through CallMethod, and
 * most panel traffic goes through ShowHidePanel, which also handles ads and schedules the sorting
 * of reported needs. Starting a craft queues a task and sets craftItem, which blocks the craft
 * button until OnItemCrafted empties it. Item panels append their needs to raw lists; the sort
 * methods turn these into filtered copies, cheapest first, and Update reads only the front of
 * those copies.
 */
#include "ui/UI.h"

#include <algorithm>

#include "ads/MaxSDKHandler.h"
#include "ads/NBSDKManager.h"
#include "core/Main.h"
#include "core/SharedObjects.h"
#include "core/vocabulary/ICraftPanelUI.h"
#include "core/vocabulary/ISoundMusic.h"
#include "core/vocabulary/ITutorial.h"
#include "core/vocabulary/TagValue.h"
#include "craft/AbstractStorage.h"
#include "craft/HumanCraft.h"
#include "craft/ItemImprovement.h"
#include "economy/CollectResourceTask.h"
#include "economy/ResourceManager.h"
#include "expeditions/AbstractTransport.h"
#include "expeditions/AbstractTransportManager.h"
#include "navigation/GeometryHelperForNavMeshUpdater.h"
#include "producers/taps/ClickablesContainersHandler.h"
#include "core/vocabulary/ILootContainer.h"
#include "ui/BigLootContainerUI.h"
#include "platform/log/DebugLog.h"
#include "platform/loop/Engine.h"
#include "platform/routines/Routine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Localization.h"
#include "platform/ui/ScreenFollower.h"
#include "platform/ui/Text.h"
#include "ui/CraftTaskPanelUI.h"

namespace ash {

namespace ui_screen {

/// Train parts whose craft keeps the train panels shut.
constexpr ResourceType kTrainBodyParts[] = {ResourceType::trainHeadTruck, ResourceType::trainTrailerFuel,
                                            ResourceType::trainTrailerHouse};

// A missing item and an item without data both give none, so callers can compare the result
// without checks of their own.
ResourceType TypeOf(ItemImprovement* item) {
    if (!item) return ResourceType::none;
    std::shared_ptr<IScriptableObjectData> d = item->GetSOData();
    return d ? d->GetCraftItem() : ResourceType::none;
}

// Acts only on a real change, so Update can call it each frame without calling SetActive each
// time.
void SetShown(GameObject* go, bool shown) {
    if (go && go->activeSelf() != shown) go->SetActive(shown);
}

}  // namespace ui_screen

using ui_screen::SetShown;
using ui_screen::TypeOf;
using ui_screen::kTrainBodyParts;

void UI::Awake() {
    engine().managers().Set(this);
    Main::RegisterSharedObject(this);
}

// Undoes both the subscription from Start and the manager entry from Awake, so neither keeps
// pointing at a destroyed screen.
void UI::OnDestroy() {
    if (Main* m = main ? main.get() : Main::shared(*this)) m->OnItemCrafted.Unsubscribe(this, &UI::OnItemCrafted);
    engine().managers().Remove(this);
}

void UI::Start() {
    MainRefs::Start();
    Main* m = main ? main.get() : Main::shared(*this);
    craftTaskPanelUIResourcePairs.clear();
    for (CraftTaskPanelUI* p : engine().scene().FindObjectsOfType<CraftTaskPanelUI>(true))
        craftTaskPanelUIResourcePairs.emplace(p->craftResourceType, Ref<CraftTaskPanelUI>(p));
    if (m) {
        // Removing the handler first keeps it single if it was already attached; two would run the
        // sorting and the sound twice per craft.
        m->OnItemCrafted.Unsubscribe(this, &UI::OnItemCrafted);
        m->OnItemCrafted.Subscribe(this, &UI::OnItemCrafted);
        mediccenter = Ref<ItemImprovement>(m->GetCraftItemImprovement(ResourceType::medicalCenter));
    }
    // both panels' item panels report their needs once, so the ready icons are right from the start
    for (GameObject* panel : {craftPanel.get(), improveCollectorsPanel.get()})
        if (panel) {
            // Two toggles leave the panel in the state it had. Both pass through the ad branch as
            // well, so dontShowVideoAds decides whether the closing one asks for a video, and the
            // delayed sort is scheduled as after a normal close.
            ShowHidePanel(panel);
            ShowHidePanel(panel);
        }
}

// The names are matched as text, and the two Sort entries are the targets of the Invoke calls in
// ShowHidePanel. Renaming one here without the other would stop the delayed sort. True means that
// the name was known, not that the action had an effect.
bool UI::CallMethod(std::string_view name) {
    if (name == "OnClickCraftBtn") OnClickCraftBtn();
    else if (name == "OnClickUpgradeBtn") OnClickUpgradeBtn();
    else if (name == "OnClickExpeditionBtn") OnClickExpeditionBtn();
    else if (name == "goToOppo") goToOppo();
    else if (name == "ShowAirPlanePanel") ShowAirPlanePanel();
    else if (name == "ShowTruckTrainPanel") ShowTruckTrainPanel();
    else if (name == "HideTruckTrainPanel") HideTruckTrainPanel();
    else if (name == "SetCheatSpeed") SetCheatSpeed();
    else if (name == "OnClickEndLevelBtn") {
        Button* b = endGamePanel ? endGamePanel->GetComponentInChildren<Button>() : nullptr;
        OnClickEndLevelBtn(b);
    }
    else if (name == "HidePathBlock") HidePathBlock(nullptr);
    else if (name == "SortRequaredResourcesList") SortRequaredResourcesList();
    else if (name == "SortRequaredFoodList") SortRequaredFoodList();
    else return false;
    return true;
}

// ------------------------------------------------------------------ panels

bool UI::IsAdAwarePanel(const GameObject* panel) const {
    // The leading null test matters: a null panel would otherwise equal any panel reference that
    // is not set.
    return panel && (panel == craftPanel.get() || panel == improveCollectorsPanel.get() ||
                     panel == truckTrainCraftPanel.get() || panel == kppPanel.get());
}

// A pure toggle with no wanted state, so a caller that needs the panel open or closed must look at
// activeSelf first. The ad branch runs before the switch and reads the old state; the checks after
// the switch read the new one.
void UI::ShowHidePanel(GameObject* panel) {
    if (!panel) {
        Debug::LogError("ShowHidePanel: no panel");
        return;
    }
    if (IsAdAwarePanel(panel)) {
        MaxSDKHandler* ads = maxSDKHandler ? maxSDKHandler.get() : MaxSDKHandler::shared(*this);
        // without an ad wrapper the panel still opens and closes (nothing to tell)
        if (!ads) {
        } else if (panel->activeSelf()) {
            ads->HideBanner();
            if (!dontShowVideoAds) ads->ShowVideoAd();
            // The skip lasts for one close: the next ad-aware panel to close uses it up. Without
            // an ad wrapper the flag stays as it was.
            dontShowVideoAds = false;
        } else {
            ads->ShowBanner();
        }
    }
    const bool isCraftPanel = panel == craftPanel.get();
    // Must happen before the panel is activated, because its item panels report their needs on
    // opening; clearing later would lose them, and not clearing would pile up duplicates.
    if (isCraftPanel && !panel->activeSelf()) ClearRequaredResourcesList();
    panel->SetActive(!panel->activeSelf());
    if (isCraftPanel && !panel->activeSelf()) Invoke("SortRequaredResourcesList", 0.1f);
    if (panel == improveCollectorsPanel.get() && !panel->activeSelf()) {
        // Closing this panel completes the tutorial step only if the current step carries this
        // tag.
        if (ITutorial* t = TutorialRunner(); t && t->HaveCurrentStepThisTag("persMovementUpgrade"))
            t->SignalCurrentStep();
        Invoke("SortRequaredFoodList", 0.1f);
    }
}

// Creates a new panel on each call, under the given folder or else tipsFolder. The caller and
// point are handed on as they come, null included, to the craft panel components on the new
// object. Returns null only when the template is missing.
GameObject* UI::CreateCraftPanelUI(GameObject* panelTemplate, GameObject* caller, Transform* point, Transform* folder) {
    if (!panelTemplate) {
        Debug::LogError("CreateCraftPanelUI: no panel template");
        return nullptr;
    }
    GameObject* panel = engine().scene().Instantiate(panelTemplate, folder ? folder : tipsFolder.get());
    for (ICraftPanelUI* p : panel->GetComponents<ICraftPanelUI>()) p->SetParameters(caller, point);
    return panel;
}

void UI::ShowAirPlanePanel() {
    if (NBSDKManager* nb = NBSDKManager::Instance()) nb->showInterstitcalAdAndFullAd();
    // Toggled directly and not through ShowHidePanel, so neither the banner nor the closing video
    // is involved.
    if (GameObject* p = airPlanePanel.get()) p->SetActive(!p->activeSelf());
}

// Looks at the craft in progress, if there is one. The fill items count only on request: opening
// the large train panel is blocked by them too, while the small panel is held back by the three
// body parts alone.
bool UI::IsTrainPartInCraft(bool withFills) const {
    const ResourceType t = TypeOf(craftItem.get());
    if (t == ResourceType::none) return false;
    for (ResourceType part : kTrainBodyParts)
        if (t == part) return true;
    return withFills && (t == ResourceType::trainFillFuel || t == ResourceType::trainFillFood);
}

void UI::ShowTruckTrainPanel() {
    if (IsTrainPartInCraft(true)) return;
    if (truckTrainCraftPanel) ShowHidePanel(truckTrainCraftPanel.get());
}

// The tutorial is signalled only on the exact step that waits for this close, and before the panel
// changes. The call at the end is a toggle, so the panel must be open for this to hide it.
void UI::HideTruckTrainPanel() {
    if (ITutorial* t = TutorialRunner(); t && t->IsTutorialActive() &&
                                          t->GetStep() == t->GetStepByTag("playerCloseTrainCraftPanel"))
        t->SignalCurrentStep();
    if (truckTrainCraftPanel) ShowHidePanel(truckTrainCraftPanel.get());
}

void UI::SetTruckTrainCraftPanelMiniPosition() {
    GameObject* mini = truckTrainCraftPanelMini.get();
    if (!mini) return;
    // The position is refreshed even while the panel is hidden, so it is already in place when it
    // appears. Without a truck it keeps its last position.
    if (ItemImprovement* truck = trainTruck.get()) {
        Main* m = main ? main.get() : Main::shared(*this);
        PlaceOverWorldPoint(*mini->transform(), truck->transform()->position(), {0.0f, 100.0f, 0.0f},
                            m && m->mainCamera ? m->mainCamera.get() : nullptr, miniPlacement_);
    }
    ITutorial* t = TutorialRunner();
    static const std::string kCloseTag = "playerCloseTrainCraftPanel";
    // Four things keep the small panel hidden: a body part in craft, a tutorial that has not yet
    // reached the closing step, the open train panel, and the open loading help.
    const bool hold = IsTrainPartInCraft(false) || (t && t->IsBeforeTag(kCloseTag)) ||
                      IsOpen(truckTrainCraftPanel.get());
    SetShown(mini, !hold && !IsOpen(howToUploadPanel.get()));
}

void UI::SetBtnInteractable(Button* button, bool b) {
    if (button) button->interactable = b;
}

// ------------------------------------------------------------------ buttons

void UI::OnClickCraftBtn() {
    if (NBSDKManager* nb = NBSDKManager::Instance()) nb->showInterstitcalAdAndFullAd();
    ShowHidePanel(craftPanel.get());
    // Signalled after the toggle, with the button's transform, so that the tutorial can tell which
    // control was pressed.
    if (ITutorial* t = TutorialRunner(); t && t->IsTutorialActive() && craftBtn)
        t->SignalCurrentStep(craftBtn->transform());
}

void UI::OnClickUpgradeBtn() {
    if (NBSDKManager* nb = NBSDKManager::Instance()) nb->showInterstitcalAdAndFullAd();
    // ShowHidePanel empties only the craft needs, so the food needs are emptied here, before the
    // panel opens and its item panels report again.
    requaredFoodList.clear();
    ShowHidePanel(improveCollectorsPanel.get());
    if (ITutorial* t = TutorialRunner(); t && t->IsTutorialActive() && improveCollectorsBtn)
        t->SignalCurrentStep(improveCollectorsBtn->transform());
}

GameObject* UI::OnClickExpeditionBtn() {
    if (NBSDKManager* nb = NBSDKManager::Instance()) nb->showInterstitcalAdAndFullAd();
    GameObject* panel = CreateCraftPanelUI(expeditionPanelPrefab.get(), gameObject(), nullptr, nullptr);
    // The panel is created under tipsFolder, since no folder is passed, and moves to popupFolder
    // when there is one.
    if (panel && popupFolder) panel->transform()->SetParent(popupFolder.get(), false);
    AbstractTransportManager* tm =
        expeditionTransportManager ? expeditionTransportManager.get() : engine().scene().FindObjectOfType<AbstractTransportManager>();
    Main* m = main ? main.get() : Main::shared(*this);
    if (tm && m) {
        std::vector<AbstractTransport*> trucks = tm->GetTransportList();
        // The camera goes to the first truck in the list; an empty list or a null first entry
        // leaves it where it is.
        if (!trucks.empty() && trucks.front())
            m->AlignCameraOnTarget(trucks.front()->transform()->position(), true, true);
    }
    // This panel is created rather than toggled, so the banner that ShowHidePanel would bring has
    // to be asked for here.
    if (MaxSDKHandler* ads = maxSDKHandler ? maxSDKHandler.get() : MaxSDKHandler::shared(*this)) ads->ShowBanner();
    return panel;
}

void UI::OnClickEndLevelBtn(Button* button) {
    // Disabled before the level ends, so that a second press on the same button cannot end it
    // again. A null button is accepted.
    SetBtnInteractable(button, false);
    if (Main* m = main ? main.get() : Main::shared(*this)) m->EndLevel();
}

void UI::goToOppo() {
    if (NBSDKManager* nb = NBSDKManager::Instance()) nb->GotoOppoMsater();
}

// ------------------------------------------------------------------ crafting

void UI::CraftItem(ItemImprovement* itemImprovement, Transform* target, bool showHidePanel) {
    if (!itemImprovement) {
        Debug::LogError("CraftItem: no craft item");
        return;
    }
    // The task is queued before any panel changes. Then the train panel is closed if it is open,
    // else the craft panel is toggled; a caller that has already closed its own panel passes false
    // to avoid reopening one.
    CraftItem1(itemImprovement, target, {});
    GameObject* toClose = IsOpen(truckTrainCraftPanel.get()) ? truckTrainCraftPanel.get() : craftPanel.get();
    if (showHidePanel && toClose) ShowHidePanel(toClose);
    if (craftPanelUIPrefab) CreateCraftPanelUI(craftPanelUIPrefab.get(), gameObject(), nullptr, gamePanelsFolder.get());
}

// Checks the item, the scheduler and the item's data before it queues anything, so a failed call
// leaves no task and does not touch craftItem. An empty need list is passed on as null, not as a
// list with no entries.
void UI::CraftItem1(ItemImprovement* itemImprovement, Transform* target, const std::vector<NeedResource>& needResourcesList) {
    if (!itemImprovement) {
        Debug::LogError("CraftItem1: no craft item");
        return;
    }
    ResourceManager* rm = resourceManager ? resourceManager.get() : ResourceManager::shared(*this);
    if (!rm) {
        Debug::LogError("CraftItem: no task scheduler in the scene");
        return;
    }
    if (!itemImprovement->GetSOData()) {
        Debug::LogError("CraftItem: craft item \"" + itemImprovement->gameObject()->Path() + "\" has no designer data");
        return;
    }
    rm->AddNewResourceTask(BuildCraftTask(itemImprovement, target), needResourcesList.empty() ? nullptr : &needResourcesList);
    // Survivor upgrades do not occupy craftItem, so they neither disable the craft button nor
    // count as a craft in progress.
    if (!dynamic_cast<HumanCraft*>(itemImprovement)) craftItem = Ref<ItemImprovement>(itemImprovement);
}

void UI::ImproveCollectors(HumanCraft* humanCraft, CollectAnimationType type, bool spendResources) {
    if (!humanCraft) {
        Debug::LogError("ImproveCollectors: no survivor upgrade item");
        return;
    }
    humanCraft->ImproveCollectorsLevel(type, spendResources);
    if (ISoundMusic* s = soundMusic.get()) s->PlaySound(SoundType::collectorImprove);
}

void UI::SendRequaredResourcesList(const CraftItemNeedResources& needs) { requaredResourcesList.push_back(needs); }

// Rebuilds the sorted copy from the raw list, which stays unchanged and can be sorted again when
// levels change. An entry is kept only if each item it depends on exists and has reached the
// needed level.
void UI::SortRequaredResourcesList() {
    requaredResourcesListTemp.clear();
    Main* m = main ? main.get() : Main::shared(*this);
    for (const CraftItemNeedResources& e : requaredResourcesList) {
        bool open = true;
        for (const NeedOtherResource& n : e.needOtherResourcesList) {
            ItemImprovement* other = m ? m->GetCraftItemImprovement(n.needResource) : nullptr;
            if (!other || other->level < n.needResourceLevel) open = false;
        }
        if (open) requaredResourcesListTemp.push_back(e);
    }
    // Only the first need decides the order, and an empty list counts as 0. First counts of 30, 10
    // and 20 come out as 10, 20, 30; equal ones keep the order in which they were reported.
    auto key = [](const CraftItemNeedResources& e) { return e.list.empty() ? 0.0f : e.list.front().count; };
    std::stable_sort(requaredResourcesListTemp.begin(), requaredResourcesListTemp.end(),
                     [&](const auto& a, const auto& b) { return key(a) < key(b); });
}

void UI::SendRequaredFoodCount(const CollectorsUpgradeNeedResources& needs) { requaredFoodList.push_back(needs); }

// Keeps the upgrades that the medical centre's level allows and whose required item, if they name
// one, is built. The lowest food price ends up in front, where Update looks for the ready icon.
void UI::SortRequaredFoodList() {
    requaredFoodListTemp.clear();
    Main* m = main ? main.get() : Main::shared(*this);
    for (const CollectorsUpgradeNeedResources& e : requaredFoodList) {
        if (!CheckMedicalCenter(e.level)) continue;
        if (e.needCraftResource != ResourceType::none) {
            ItemImprovement* need = m ? m->GetCraftItemImprovement(e.needCraftResource) : nullptr;
            if (!need || !need->IsEnable()) continue;
        }
        requaredFoodListTemp.push_back(e);
    }
    std::stable_sort(requaredFoodListTemp.begin(), requaredFoodListTemp.end(),
                     [](const auto& a, const auto& b) { return a.needFood < b.needFood; });
}

bool UI::CheckMedicalCenter(int level) {
    const ItemImprovement* centre = MedicalCenter();
    const int medLevel = centre ? centre->level : 0;
    // Each centre level opens five upgrade levels. At centre level 1, upgrade level 4 passes (5 >=
    // 5) and level 5 does not (5 >= 6). Without a centre the left side is 0, so level 0 already
    // fails.
    return medLevel * 5 >= level + 1;
}

void UI::OnItemCrafted(ItemImprovement* item) {
    // Survivor upgrades never set craftItem, so their completion must not clear it while another
    // craft is running.
    if (!item || dynamic_cast<HumanCraft*>(item)) return;
    craftItem.reset();
    // The finished item may meet the conditions of entries filtered out before, so both copies are
    // rebuilt from the raw lists.
    SortRequaredResourcesList();
    SortRequaredFoodList();
    const ResourceType t = TypeOf(item);
    // A finished fill may complete the level, so it leads to the end check instead of the craft
    // sound.
    if (t == ResourceType::trainFillFood || t == ResourceType::trainFillFuel)
        CheckEndLevel();
    else if (ISoundMusic* s = soundMusic.get())
        s->PlaySound(SoundType::craftFinished);
}

// Shows the end panel once both fills are built and the accumulator, fuel tank and wheels are in
// stock; it never hides the panel again. It is called when a fill is finished and when the part
// icons refresh, because either can be the last condition to come true.
void UI::CheckEndLevel() {
    Main* m = main ? main.get() : Main::shared(*this);
    if (!m || !endGamePanel) return;
    ItemImprovement* food = m->GetCraftItemImprovement(ResourceType::trainFillFood);
    ItemImprovement* fuel = m->GetCraftItemImprovement(ResourceType::trainFillFuel);
    if (food && food->IsEnable() && fuel && fuel->IsEnable() &&
        m->HaveAnyStorageThisResource(ResourceType::trainAccumulator, 1.0f) &&
        m->HaveAnyStorageThisResource(ResourceType::trainFuelTank, 1.0f) &&
        m->HaveAnyStorageThisResource(ResourceType::trainWheel, static_cast<float>(trainWheelCount)))
        SetShown(endGamePanel.get(), true);
}

// ------------------------------------------------------------------ each frame

void UI::Update() {
    // the tags are made once: each frame asks for them
    static const std::string kCraftBtnTag = "tutorial_8074", kDynamiteTag = "tutorial_2552",
                             kExpeditionBtnTag = "tutorial_9909";
    if (engine().scene().name() == "VideoScene") return;
    Main* m = main ? main.get() : Main::shared(*this);
    ITutorial* t = TutorialRunner();
    if (improveCollectorsBtn) improveCollectorsBtn->SetShown(mediccenter && mediccenter->IsEnable());
    // When the reference is not set, the scene is searched on each frame.
    AbstractTransportManager* tm =
        expeditionTransportManager ? expeditionTransportManager.get() : engine().scene().FindObjectOfType<AbstractTransportManager>();
    if (tm) {
        SetBtnInteractable(expeditionBtn.get(), tm->GetButtonState());
        // The status text serves as both key and fallback, so a status without a translation is
        // shown as it stands.
        if (Text* txt = expeditionText.get()) txt->text = GetLocalizedString(tm->status, tm->status);
    }
    if (craftBtn) {
        // Without a tutorial the button is shown; with one it waits for its step. It stays visible
        // during a craft and is only made inactive, by the next line.
        craftBtn->SetShown(!(t && t->IsBeforeTag(kCraftBtnTag)));
        SetBtnInteractable(craftBtn.get(), !craftItem);
    }
    // The icon must pass two tests: the tutorial has reached its step, and the object does not
    // carry the tag that holds it back.
    if (GameObject* icon = dynamiteIcon.get())
        SetShown(icon, !(t && t->IsBeforeTag(kDynamiteTag)) && icon->tag() != "DontShowOnStart");
    if (expeditionBtn) expeditionBtn->SetShown(!(t && t->IsBeforeTag(kExpeditionBtnTag)));
    if (GameObject* icon = nextCraftItemReadyIcon.get()) {
        // Only the front entry is examined, and only while nothing is being crafted. If it needs
        // 10 of one resource and 5 of another, both must be in stock for the icon to light.
        bool lit = !requaredResourcesListTemp.empty() && !craftItem && m &&
                   !requaredResourcesListTemp.front().list.empty();
        if (lit)
            for (const CollectablesItemCount& c : requaredResourcesListTemp.front().list)
                if (!m->HaveAnyStorageThisResource(c.resourceType, c.count)) lit = false;
        SetShown(icon, lit);
    }
    if (GameObject* icon = nextSkillUpgradeReadyIcon.get())
        SetShown(icon, !requaredFoodListTemp.empty() && m &&
                           m->HaveAnyStorageThisResource(ResourceType::food, requaredFoodListTemp.front().needFood));
    if (Text* txt = dynamiteCountText.get(); txt && m)
        if (AbstractStorage* s = m->GetStorageWithThisResource(ResourceType::dynamite))
            txt->text = std::to_string(static_cast<int>(s->GetStorageFillingSpace(ResourceType::dynamite)));
    // Comes last and runs each frame, as both the truck and the camera may have moved.
    SetTruckTrainCraftPanelMiniPosition();
}

// ------------------------------------------------------------------ developer controls

void UI::CraftItemChit(ItemImprovement* itemImprovement, bool showHidePanel) {
    if (!itemImprovement) {
        Debug::LogError("CraftItemChit: no craft item");
        return;
    }
    // Goes straight to assembling: no resource task is queued and craftItem is not set, so the
    // craft button is not blocked by it.
    itemImprovement->StartAssembling(0.0f, 1);
    if (showHidePanel && craftPanel) ShowHidePanel(craftPanel.get());
    // a storage item counts in its storage on completion already (AssemblingComplete)
    if (ClickablesContainersHandler* h = clickablesContainersHandler ? clickablesContainersHandler.get()
                                                                     : ClickablesContainersHandler::shared(*this))
        h->OnResourceCountChanged(ResourceType::none, 0.0f);
}

void UI::SetCheatSpeed() {
    // Only a speed of exactly 1 becomes 10; any other value, 10 included, returns to 1.
    if (Main* m = main ? main.get() : Main::shared(*this)) m->speedMultiplayer = m->speedMultiplayer == 1.0f ? 10.0f : 1.0f;
}

// Opens a container at once, either the one given or, for null, the one behind the open loot
// panel. Returns false when there is none or it was already hacked, so a repeated call changes
// nothing.
bool UI::HidePathBlock(ILootContainer* container) {
    ClickablesContainersHandler* h =
        clickablesContainersHandler ? clickablesContainersHandler.get() : ClickablesContainersHandler::shared(*this);
    // Remembered before container is filled in below, since afterwards the two cases could no
    // longer be told apart.
    const bool fromPanel = !container;
    if (fromPanel && h && h->lootContainerPanel) container = h->lootContainer.get();
    if (!container || container->IsHacked()) return false;
    container->SetEnableState(true, nullptr);
    container->SetHackedState(true);
    // opened at once: the walkable area follows with the new look
    GameObject* go = container->GetTransform()->gameObject();
    if (auto* nav = go->GetComponent<GeometryHelperForNavMeshUpdater>()) nav->UpdateGeometry(true);
    // The loot panel is closed only when the container was taken from it; a call with a container
    // of its own leaves that panel open.
    if (fromPanel && h)
        if (GameObject* panel = h->lootContainerPanel.get())
            if (auto* p = panel->GetComponent<BigLootContainerUI>()) p->DestroyPanel();
    return true;
}

// ------------------------------------------------------------------ text

std::string UI::GetLocalizedString(const std::string& key, const std::string& defaultValue) const {
    return Localization::Get(key, defaultValue);
}

std::string UI::DataName(const IScriptableObjectData* data) {
    if (!data) return {};
    // an asset without a "Name" tag goes by its own name rather than failing the panel
    const TagValue name = data->GetValueByTag("Name", "string");
    return name.IsString() ? name.AsString() : data->GetAssetName();
}

// Both keys are built from the data's name: "Wheel" gives "WheelName" and "WheelDescription".
// Without a translation the name falls back to itself and the description to its tag value, or to
// empty text if there is none. Null data gives two empty strings.
std::pair<std::string, std::string> UI::GetLocalizedNameDescription(const IScriptableObjectData* data) const {
    if (!data) return {};
    const std::string n = DataName(data);
    const TagValue description = data->GetValueByTag("Description", "string");
    const std::string d = description.IsString() ? description.AsString() : std::string();
    return {GetLocalizedString(n + "Name", n), GetLocalizedString(n + "Description", d)};
}

// ------------------------------------------------------------------ reading the screen

std::vector<std::pair<std::string, GameObject*>> UI::Panels() const {
    // The single list behind both the lookup by name and the dump of open panels, so a panel added
    // here appears in both. Pointers may be null where a panel is not set.
    return {{"craftPanel", craftPanel.get()},
            {"improveCollectorsPanel", improveCollectorsPanel.get()},
            {"truckTrainCraftPanel", truckTrainCraftPanel.get()},
            {"kppPanel", kppPanel.get()},
            {"truckTrainCraftPanelMini", truckTrainCraftPanelMini.get()},
            {"howToUploadPanel", howToUploadPanel.get()},
            {"airPlanePanel", airPlanePanel.get()},
            {"moreExpeditionResourcesForAdsPanel", moreExpeditionResourcesForAdsPanel.get()},
            {"settingsPanel", settingsPanel.get()},
            {"languagePanel", languagePanel.get()},
            {"rateUsPanel", rateUsPanel.get()},
            {"endGamePanel", endGamePanel.get()}};
}

// An unknown name and a panel that is not set both give null, so the result does not tell them
// apart.
GameObject* UI::PanelByName(std::string_view field) const {
    for (const auto& [name, panel] : Panels())
        if (name == field) return panel;
    return nullptr;
}

// Has to follow the handlers by hand: each name must return the panel its method toggles. The
// expedition button is absent because it creates a new panel on each press, so its name gives
// null.
GameObject* UI::PanelToggledBy(std::string_view method) const {
    if (method == "OnClickCraftBtn") return craftPanel.get();
    if (method == "OnClickUpgradeBtn") return improveCollectorsPanel.get();
    if (method == "ShowTruckTrainPanel" || method == "HideTruckTrainPanel") return truckTrainCraftPanel.get();
    if (method == "ShowAirPlanePanel") return airPlanePanel.get();
    return nullptr;
}

// ------------------------------------------------------------------ dump

void UI::DumpState(nlohmann::json& out) const {
    out["airPlanePanelOpen"] = IsOpen(airPlanePanel.get());
    out["moreExpeditionResourcesForAdsPanelOpen"] = IsOpen(moreExpeditionResourcesForAdsPanel.get());
    nlohmann::json open = nlohmann::json::array();
    for (const auto& [name, panel] : Panels())
        if (IsOpen(panel)) open.push_back(name);
    out["openPanels"] = std::move(open);
    nlohmann::json buttons = nlohmann::json::object();
    // Pointers to the references avoid copying them. A button that is not set is left out of the
    // dump rather than written as null.
    const std::pair<const char*, const Ref<Button>*> btns[] = {
        {"craftBtn", &craftBtn}, {"improveCollectorsBtn", &improveCollectorsBtn}, {"expeditionBtn", &expeditionBtn}};
    for (const auto& [name, ref] : btns)
        if (const Button* b = ref->get())
            buttons[name] = {{"shown", b->shown()}, {"interactable", b->interactable}, {"label", b->Label()}};
    out["buttons"] = std::move(buttons);
    out["nextCraftItemReadyIcon"] = IsOpen(nextCraftItemReadyIcon.get());
    out["nextSkillUpgradeReadyIcon"] = IsOpen(nextSkillUpgradeReadyIcon.get());
    if (const Text* t = dynamiteCountText.get()) out["dynamiteCount"] = t->text;
    if (const Text* t = expeditionText.get()) out["expeditionText"] = t->text;
    // Writes the path of the item in craft, or a JSON null when nothing is being crafted.
    out["craftItem"] = craftItem ? nlohmann::json(craftItem->gameObject()->Path()) : nlohmann::json();
    nlohmann::json needs = nlohmann::json::array();
    // Dumps the filtered and sorted copies, the same ones that Update uses for the ready icons,
    // and not the raw reports.
    for (const CraftItemNeedResources& e : requaredResourcesListTemp)
        needs.push_back({{"item", std::string(EnumName(e.craftItemResource))}, {"list", DumpResourceList(e.list)}});
    out["requaredResourcesListTemp"] = std::move(needs);
    nlohmann::json food = nlohmann::json::array();
    for (const CollectorsUpgradeNeedResources& e : requaredFoodListTemp)
        food.push_back({{"level", e.level}, {"needFood", e.needFood}});
    out["requaredFoodListTemp"] = std::move(food);
    out["dontShowVideoAds"] = dontShowVideoAds;
    DumpResourcePanels(out);
}

}  // namespace ash
