#pragma once
/// The scene's single manager of taps on closed containers and of their outlines.
///
/// A tap on a container decides whether it may open and shows the container panel with
/// what it needs; the panel's Open button has the container call CreateOpenContainerTask,
/// which sends survivors to its open point with a move order. The first survivor to
/// arrive starts the container's opening timer (one count per worker, the time shortened
/// by the survivors' skill) and the progress panel; the outlines of containers waiting for
/// survivors blink meanwhile. When a container opens, the handler refreshes the outlines,
/// plays its sound, shows the explosion of a dynamite opening and saves 3 seconds later.
/// The outline of every container tells the player whether it can be opened now; it is
/// redrawn whenever the dynamite or train wheel stock changes and whenever an item is
/// crafted.
///
/// Every loot container, and the path blocks, call into it.

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "core/MainRefs.h"
#include "core/SharedManager.h"
#include "core/vocabulary/ILootContainer.h"
#include "core/vocabulary/NeedResource.h"
#include "core/vocabulary/ProduceResource.h"
#include "producers/ContainerRequirements.h"
#include "producers/OutlineBlink.h"
#include "platform/events/Event.h"
#include "platform/math/Math.h"
#include "platform/routines/Routine.h"
#include "platform/scene/GameObject.h"

namespace ash {

class AbstractResourceCollector;
class ILootContainerPanel;
class IScriptableObjectData;
class ItemImprovement;
class Outlinable;
class RequiredResourcesSO;

class ClickablesContainersHandler : public MainRefs, public SharedManager<ClickablesContainersHandler> {
    ASH_COMPONENT(ClickablesContainersHandler)
public:
    using ArrivalAction = std::function<void(AbstractResourceCollector*)>;

    // ---- fields, in declaration order ----
    /// Outline colour of a container whose requirements are not met. Designer-set.
    Color unavalableColor = Color(1.0f, 0.0f, 0.0f, 1.0f);
    /// Effect shown when a container opened with dynamite. Designer-set template.
    Ref<GameObject> explosionPrefab;
    /// Every container under the object named "World", inactive ones included; taken at
    /// the first frame.
    std::vector<Ref<ILootContainer>> clickablesContainersList;
    /// The survivor-upgrade item (type human), looked up on first use.
    Ref<ItemImprovement> humanCraft;
    /// Outlines blinking now.
    std::vector<BlinkOutliner> outlinablesToBlinkList;
    /// The open container panel, if any.
    Ref<GameObject> lootContainerPanel;
    /// The container the open panel belongs to.
    Ref<ILootContainer> lootContainer;
    /// Raised at the end of OnContainerOpened.
    Event<ILootContainer*> OnContainerOpenedAction;

    template <class F>
    static void Describe(F& f) {
        f.Field("unavalableColor", &ClickablesContainersHandler::unavalableColor);
        f.Field("explosionPrefab", &ClickablesContainersHandler::explosionPrefab);
    }

    // ---- engine calls ----
    /// Creation step: becomes `shared`, registers with the start-up barrier.
    void Awake() override;
    /// First frame: references, the container list, the stock and craft subscriptions,
    /// the sector outlines.
    void Start() override;
    /// The blink step.
    void Update() override;
    void OnDestroy() override;
    /// Answers "SaveDataDelayed" (the save after an opening).
    bool CallMethod(std::string_view name) override;

    // ---- containers ----
    /// Every ILootContainer under the scene object named "World", inactive ones included,
    /// in hierarchy order; empty when there is no such object.
    std::vector<ILootContainer*> GetLootContainers();
    /// The outline on the container's object or below it, or none.
    static Outlinable* FindOutline(ILootContainer* container);

    // ---- taps ----
    /// A tap on a producer container (heap, box, tree, the outline containers): opens the
    /// container panel with the tool it needs, unless the tap is to be ignored.
    void OnPlayerTapObjectProducerSO(ILootContainer* c);
    /// A tap on a container whose data asset is a RequiredResourcesSO (house, path
    /// blocks): opens the container panel with the item levels and stock it needs.
    void OnPlayerTapObjectRequaredSO(ILootContainer* c);
    /// What the panel shows of `list`: needs of craft items first (blocking = the first
    /// whose item is below its level), then stock needs (blocking = the first no storage
    /// holds).
    NeedResourceChoice CalculateNeedResources(const std::vector<NeedResource>& list);

    // ---- opening ----
    /// Sends survivors to open the container: a move order for "HackCollectorsCount"
    /// survivors (truncated; 0 = 1) to its open point, priority 2, with `action` called for
    /// each survivor that arrives.
    void CreateOpenContainerTask(ILootContainer* c, ArrivalAction action);
    /// Starts blinking the container's outline. @return none (no marker object is made)
    GameObject* CreateHackIcon(ILootContainer* c);
    /// A survivor arrived at the container and starts working: the opening timer starts
    /// (or gets one more worker), the progress panel appears, the survivor plays the open
    /// animation and its opening loop, the outline stops blinking.
    void StartOpenContainer(ILootContainer* c, AbstractResourceCollector* collector);
    /// A container has just opened: outlines refreshed, explosion for dynamite, its
    /// opened sound, a save 3 seconds later, then OnContainerOpenedAction.
    void OnContainerOpened(ILootContainer* c);

    // ---- outlines ----
    /// Sets one container's outline from its state and requirements.
    /// @param[in] obj  the producer itself for opened boxes and pallets; none otherwise
    void DrawOutLine(Outlinable* outline, bool isHacked, bool isEnable, const IScriptableObjectData* SOData,
                     Object* obj);
    /// DrawOutLine for every container of clickablesContainersList.
    void RedrawOutlines();
    /// The sectors' drawing switches (every SectorLootContainersHelper under "World", in
    /// reverse hierarchy order).
    void TurnOffOutlines();

    // ---- requirement tests ----
    /// The first need of a type: its type when the stock and the item level allow it,
    /// `unacceptable` otherwise; `none` when there is no need.
    ResourceType CheckConditions(const IScriptableObjectData* SOData);
    /// The first item-level condition: its type when met, `unacceptable` otherwise; `none`
    /// when there is none.
    ResourceType CheckOtherConditions(const IScriptableObjectData* SOData);

    // ---- times and payments ----
    /// `defaultTime` shortened by the survivors' skill matching `type`; at least 0.1.
    /// @param[in] defaultTime  seconds
    /// @return seconds
    float CalculateTime(float defaultTime, CollectAnimationType type);
    /// A shallow copy of the container's loot entry of `type`, its produce time shortened
    /// by the open animation's skill and its maximum scaled by the producer's level when
    /// it depends on it; none when the container has no such entry.
    std::optional<ProduceResource> GetCurrentItemChangeProduceTime(ILootContainer* c, ResourceType type);
    /// Pays every need of the asset's itemsList from the storage keeping its type.
    void SpendResourceRequiredSO(const RequiredResourcesSO* SOData);
    /// Asks the main screen (IScreenPanels) for the resource panel over `obj` (a scene
    /// object carrying a producer); logged when the scene has no main screen.
    void CreateResourcePanel(GameObject* obj);

    // ---- reactions to the economy ----
    /// The dynamite or train wheel stock changed: outlines redrawn, the open container
    /// panel rebuilt.
    void OnResourceCountChanged(ResourceType type, float count);
    /// An item was crafted: the same reaction.
    void OnItemCrafted(ItemImprovement* item);

    /// The blinking outlines, the open panel (its container and what it shows), the
    /// containers' outlines.
    void DumpState(nlohmann::json& out) const override;

private:
    /// Creates a panel from `panelTemplate` and binds it to `caller` at `point`.
    GameObject* CreateCraftPanel(GameObject* panelTemplate, GameObject* caller, Transform* point);
    /// The guards every tap shares (opened, opening, hidden outline, no tap needed).
    bool IsTapIgnored(ILootContainer* c);
    /// Destroys the open panel and makes a new one for `c`; its container panel or none.
    ILootContainerPanel* OpenPanelFor(ILootContainer* c);
    /// Repeats the tap of the open panel's container to rebuild the panel.
    void RebuildPanel();
    ItemImprovement* HumanCraftItem();
    /// The first object named "World" (active or not), or none.
    GameObject* World() const;
    Main* MainOrShared() const;
    void Subscribe(ItemImprovement* storage);

    bool subscribed_ = false;
    std::vector<Ref<ItemImprovement>> subscribedStorages_;
    Ref<Main> subscribedMain_;
};

}  // namespace ash
