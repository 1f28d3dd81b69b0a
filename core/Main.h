#pragma once
/// The game context: one per scene. It holds the scene's craft items, storages and
/// survivors, runs the start-up barrier, and answers the shared queries on them (prices,
/// backpack capacities, tool yields, spawning survivors, standing points around a target,
/// camera alignment, delayed actions).

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/MainRefs.h"
#include "core/PriceRecalculator.h"
#include "core/SharedManager.h"
#include "core/vocabulary/CollectablesItemCount.h"
#include "core/vocabulary/ProduceResource.h"
#include "core/vocabulary/WalkCollectParameters.h"
#include "platform/camera/Camera.h"
#include "platform/events/Event.h"
#include "platform/math/Math.h"
#include "platform/routines/Routine.h"
#include "platform/scene/GameObject.h"

namespace ash {

class AbstractStorage;
class Camera;
class ItemImprovement;
class AbstractResourceCollector;
class SavingManager;
class CraftItemsLevelToNewSceneTranslation;
class IScriptableObjectData;
class ResourceProducerSO;
class CollectorData;

class Main : public MainRefs, public SharedManager<Main> {
    ASH_COMPONENT_DECLARED(Main)
public:
    Ref<Transform> craftFolder;  ///< parent of the scene's craft items
    Ref<Camera> mainCamera;  ///< the game camera
    /// Survivor templates; the index is the survivor's prefabIndex.
    std::vector<Ref<GameObject>> collectorPrefabsList;
    Ref<Transform> collectorsFolder;  ///< parent of spawned survivors
    std::vector<Ref<AbstractStorage>> storageList;           ///< collected at creation
    std::vector<Ref<ItemImprovement>> craftObjectsList;      ///< collected at creation
    /// Every survivor; the first is the reference survivor for capacities and craft times.
    std::vector<Ref<AbstractResourceCollector>> resourceCollectorsList;
    float priceMultiplier = 1.0f;   ///< global price factor
    float speedMultiplayer = 1.0f;  ///< global speed factor (divides assembling times)
    std::vector<WalkCollectParameters> walkCollectParameters;  ///< developer tools only
    Ref<SavingManager> savingManager;  ///< the save manager
    std::shared_ptr<ICountRecalculator> priceRecalculator = std::make_shared<PriceRecalculator>();
    Ref<Transform> lobbyPoint;        ///< idle survivors gather and new ones spawn here
    Ref<GameObject> ghostCraftItem;   ///< template: preview of an unbuilt item
    Event<ItemImprovement*> OnItemCrafted;
    Ref<GameObject> itemCraftedPSObj;  ///< template: effect at a completed item (optional)
    Event<int> OnSceneLevelComlete;
    /// One-shot: cleared after each alignment end.
    Event<> OnCameraEndAlign;
    std::vector<Ref<Object>> sharedObjectsReadyList;  ///< barrier registrations
    Ref<CraftItemsLevelToNewSceneTranslation> craftItemsLevelToNewSceneTranslation;

    template <class F>
    static void Describe(F& f) {
        f.Field("craftFolder", &Main::craftFolder);
        f.Field("mainCamera", &Main::mainCamera);
        f.Field("collectorPrefabsList", &Main::collectorPrefabsList);
        f.Field("collectorsFolder", &Main::collectorsFolder);
        f.Field("priceMultiplier", &Main::priceMultiplier);
        f.Field("speedMultiplayer", &Main::speedMultiplayer);
        f.Field("walkCollectParameters", &Main::walkCollectParameters);
        f.Field("savingManager", &Main::savingManager);
        f.Field("lobbyPoint", &Main::lobbyPoint);
        f.Field("ghostCraftItem", &Main::ghostCraftItem);
        f.Field("itemCraftedPSObj", &Main::itemCraftedPSObj);
        f.Field("craftItemsLevelToNewSceneTranslation", &Main::craftItemsLevelToNewSceneTranslation);
    }

    /// Main's creation step runs before the other managers' when they are created together.
    int ExecutionOrder() const override { return -1000; }
    void Awake() override;
    void Start() override;
    /// Watches the start-up: when the barrier has not fired after the first frames, logs
    /// once which managers have not registered (nothing would ever start).
    void Update() override;
    void OnDestroy() override;
    void OnInitializeFinished() override;
    void DumpState(nlohmann::json& out) const override;

    // ---- start-up barrier ----
    /// Counts a manager; at the twelfth, every active MainRefs gets SetRefsInit and then
    /// OnInitializeFinished. Fires once.
    void AddReadySharedObject(Object* obj);
    /// A manager's registration from its creation step: finds the scene's Main by type
    /// (so it works before Main's own creation step) in the manager's own engine and calls
    /// AddReadySharedObject.
    static void RegisterSharedObject(Object* manager);
    /// Whether debug mode is on in `e` (the scene setting "debugMode"; off unless set).
    static bool IsDebugMode(const Engine& e);

    // ---- storages and craft items ----
    bool HaveAnyStorageThisResource(ResourceType type, float count);
    /// The first storage that keeps `type`, or none.
    AbstractStorage* GetStorageWithThisResource(ResourceType type);
    /// The first craft item of `type`, or none.
    ItemImprovement* HaveCraftListThisItem(ResourceType type);
    ItemImprovement* GetCraftItemImprovement(ResourceType type);
    /// Index in craftObjectsList, or -1.
    int GetCraftItemIndex(ResourceType type);
    ResourceType GetResourceType(ItemImprovement* item);
    /// Units of `type` the level after `currentLevel` costs (rounded up); 0 when the
    /// asset does not ask for the type. `item` may be none.
    float GetCraftPrice(ResourceType type, const IScriptableObjectData* SOData, int currentLevel, ItemImprovement* item);
    float GetStorageCapacity(AbstractStorage* storage);
    /// Units of `type` a backpack holds: the first survivor's base capacity × (backpack
    /// level + 1). None (after logging) when the survivor has no entry for the type.
    std::optional<float> GetBackpackCapacity(ResourceType type);
    bool IsInWalkableArea(const Vector3& point) { return true; }
    /// Units one take with `tool` gives (1 without a tool).
    float HowMuchToolCanTake(ItemImprovement* tool);
    float HowMuchProducerCanGive(float baseCount, int level) { return static_cast<float>(level) * baseCount; }
    /// Adds one unit of a built storage item to the storage that keeps its type.
    /// `craftType` unknown = the item's own type; `item` none = the first item of the type.
    void AddItemToStorage(ItemImprovement* item, ResourceType craftType);
    void CreateGhostCraftItem(ItemImprovement* item);
    /// The craft items that are built, in list order, without those in `exeptItemsList`
    /// (none = empty) and without duplicates.
    std::vector<ItemImprovement*> GetEnableCraftItems(const std::vector<ItemImprovement*>* exeptItemsList);
    /// Raises OnItemCrafted, squashes the item and plays the crafted effect.
    void OnAssemblingCompleteSendItem(ItemImprovement* item);

    // ---- level change ----
    /// The player ends the level: the preference "sceneIndex" advances (back to 0 after
    /// the last level), the save record is prepared for the next level (craft levels of
    /// the carry-over table, the survivors when the next level is 1) and written once,
    /// and "Scene_<index>" is loaded.
    void EndLevel();

    // ---- survivors ----
    /// Spawns a survivor near `pos` (template by saved data, tag or in list order).
    /// @param[in] data  the saved record, or none for a new survivor
    /// @param[in] tag   scene tag the template must carry ("" = any)
    GameObject* SpawnRandomCollector(const Vector3& pos, std::shared_ptr<CollectorData> data, const std::string& tag);
    void RemoveCollectorFromList(AbstractResourceCollector* collector);
    /// Survivors by mark: -1 assigned to item, 0 assigned and saved, 1 saved, 2 saved and
    /// disabled, 3 enabled and free; none for any other mark.
    std::optional<std::vector<AbstractResourceCollector*>> GetCollectorsWorkOnItem(ItemImprovement* item,
                                                                                   int collectorMarkIndex);
    /// A standing point on a circle of `radius` metres around `target` for `collector`:
    /// on the navigation mesh (within `pointFindRadius`), not behind an obstacle, not taken
    /// by another survivor at the target, nearest to the collector. Zero when none.
    Vector3 GetAgentCirclePosition(Transform* target, float radius, AbstractResourceCollector* collector,
                                   float pointFindRadius);
    /// The points tried around `c`: the four at `radius` along the axes, then pairs
    /// (z above and below) every 0.7 m along x on either side, while within the radius.
    static std::vector<Vector3> CircleCandidates(const Vector3& c, float radius);
    /// Whether a collider of an object other than `obj` lies between `centerPoint` (raised
    /// by 1 m) and `circlePoint` (plus `radius` + 0.2 m beyond).
    bool IsPointBehindObstacle(const Vector3& centerPoint, const Vector3& circlePoint, float radius, GameObject* obj);

    // ---- camera and screen ----
    /// The point a ray from the main camera through `screenPos` (pixels) first hits within
    /// 100 m, or zero.
    Vector3 GetWorldPosFromScreen(const Vector2& screenPos);
    /// Where the camera goes to show `targetPos`: the "Raycaster" marker is put at the
    /// target with the camera's rotation and casts back toward the camera (100 m, layer 10
    /// only); the hit's horizontal coordinates at the camera's own height. None when there
    /// is no camera or marker, or the ray misses.
    std::optional<Vector3> GetCameraPositionForTarget(const Vector3& targetPos, GameObject* raycaster);
    /// Switches the camera's drag and pinch gestures on or off.
    void SetCameraGesturesEnabled(bool on);
    /// Moves the camera over the point the "Raycaster" finds behind `targetPos` on layer 10.
    void AlignCameraOnTarget(const Vector3& targetPos, bool leanCameraInclude, bool onEndActionEnable);
    void OnEndAlignCamera(bool leanCameraInclude);

    // ---- conversions and delayed actions ----
    /// A producer output for `collectables` shaped after the producer asset's matching entry
    /// (the last match wins); defaults when none matches.
    ProduceResource ConvertCollectablesItemCountToProduceResource(const CollectablesItemCount& collectables,
                                                                  const ResourceProducerSO* SOData);
    /// Waits `delay` seconds, then calls `action` if set. Start it on the caller's own
    /// behaviour so that it stops with it.
    static Routine ActionCoroutine(std::function<void()> action, float delay);
    /// Waits until `condition()` holds (checked once per frame), then calls `action` if set.
    static Routine ActionCoroutine(std::function<void()> action, std::function<bool()> condition);

    bool CallMethod(std::string_view name) override;

    /// Whether the barrier has fired.
    bool barrierFired() const { return barrierFired_; }
    /// Frames Main waits for the barrier before it reports the missing managers.
    static constexpr int kStartupReportFrames = 3;
    /// The type names of the twelve managers none of whose registrations is of that type,
    /// in the order of MainRefs' references.
    std::vector<std::string> UnregisteredManagers() const;

private:
    void FireBarrier();
    void CollectSceneLists();
    bool inCreationStep_ = false;
    bool barrierPending_ = false;
    bool barrierFired_ = false;
    int framesWithoutStartup_ = 0;  ///< Update calls seen while the barrier has not fired
    bool startupReported_ = false;
};

}  // namespace ash
