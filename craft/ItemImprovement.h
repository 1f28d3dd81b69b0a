#pragma once
/// The base of every levelled craft site of the scene: tools, buildings, train parts, the
/// backpack, the survivor-upgrade item and every storage. An item owns its level, the
/// resources delivered to it (for a storage: its stock), the book of resources survivors
/// are carrying towards it, and the assembling timer that runs once the resources are in
/// and survivors stand at it working.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/MainRefs.h"
#include "core/Timer.h"
#include "core/vocabulary/CollectablesItemCount.h"
#include "core/vocabulary/EnumParse.h"
#include "core/vocabulary/IIDExtention.h"
#include "core/vocabulary/ISODataHandler.h"
#include "core/vocabulary/IScriptableObjectData.h"
#include "core/vocabulary/IStorage.h"
#include "core/vocabulary/NeedResource.h"
#include "platform/events/Event.h"
#include "platform/scene/GameObject.h"

namespace ash {

class AbstractResourceCollector;

class ItemImprovement : public MainRefs, public ISODataHandler, public IIDExtention {
public:
    ItemImprovement();
    /// A copy (a template instance) carries the designer fields and a fresh timer; no
    /// delivered resources, bookings, subscriptions or ghost come along.
    ItemImprovement(const ItemImprovement& o);

    /// 0 = not built; each finished assembling adds one.
    int level = 0;
    /// Designer-set identifier; keys the item's save record.
    std::string id;
    /// Resources held, at most one entry per type, in order of first arrival. For a
    /// storage this is its stock.
    std::vector<CollectablesItemCount> collectedList;

    Event<> OnReceiveResource;
    Event<> OnAssemblingStart;
    Event<> OnAssemblingComplete;
    Event<ItemImprovement*> OnAssemblingStartSendItem;
    Event<ItemImprovement*> OnAssemblingCompleteSendItem;
    /// (type, the entry's new count) whenever an entry of collectedList changes.
    Event<ResourceType, float> OnResourceCountChanged;

    /// Units survivors are carrying towards this item right now, per type.
    std::map<ResourceType, float> inProcessCollectingResourcePair;
    /// From the moment a craft request is registered until assembling completes. Saved.
    bool isInImproveProgress = false;
    /// Invoked by OnItemClick when set.
    std::function<void()> actionTutorial;
    /// The assembling timer: counts physics steps, does not loop.
    Timer craftTimer{TimerMode::counterFixedUpdate, false};
    /// Placeholder shown at an unbuilt item; destroyed when the first resource arrives.
    Ref<GameObject> ghostItem;

    template <class F>
    static void Describe(F& f) {
        f.Field("level", &ItemImprovement::level);
        f.Field("id", &ItemImprovement::id);
    }

    // ---- engine calls ----
    /// First frame: manager references, the level's visual, the timer's action.
    void Start() override;
    /// Nothing here; subclasses may add per-frame work.
    void Update() override {}
    /// Advances the assembling timer.
    void FixedUpdate() override;

    // ---- identity ----
    void SetID(const std::string& value) override { id = value; }
    std::string GetID() const override { return id; }
    GameObject* GetGameObject() override { return gameObject(); }
    Object* GetObject() override { return this; }

    // ---- abstract ----
    virtual bool CanIImproveLevel(Object* obj) = 0;
    /// Called by a survivor right after unloading (with the unloaded type) and by the
    /// craft panel's Craft button (with none); shows the construction-site look.
    virtual void ImproveLevelWithResource(ResourceType resourceType) = 0;
    std::shared_ptr<IScriptableObjectData> GetSOData() override = 0;

    // ---- levels ----
    /// Built: level > 0.
    virtual bool IsEnable() const { return level > 0; }
    /// Hides every direct child whose name contains "Level", then shows the child named
    /// exactly "Level <lvl>" if there is one. `level` itself is not written.
    void SetItemLevel(int lvl);
    /// level += 1, then its visual.
    void ImproveLevel();
    /// The number parsed from the last direct child named "Level <n>" (child order, not
    /// the largest); 0 when there is none. A development aid.
    int GetLevelsCount() const;

    // ---- receiving and reading ----
    /// Adds `count` units of `resourceType` (a new entry goes at the end), releases that
    /// much of the type's booking when `reduceInCollectingResource` (never below 0), runs
    /// the subclass hook and raises OnReceiveResource, then OnResourceCountChanged. A
    /// positive count removes the ghost. No capacity check.
    /// @param[in] count  units
    virtual void ReceiveResource(ResourceType resourceType, float count, bool reduceInCollectingResource);
    /// Units of the type held; 0 when it has no entry.
    float GetAlreadyCollectedResource(ResourceType resourceType) const;
    std::vector<CollectablesItemCount>& GetCollectedList() { return collectedList; }
    void SetCollectedList(std::vector<CollectablesItemCount> list) { collectedList = std::move(list); }

    // ---- in-process collecting book ----
    /// Units booked for the type; 0 when it has none.
    float GetInProcessCollectingResourceCount(ResourceType resourceType) const;
    /// Books `count` more units of the type (a survivor is sent to fetch them).
    void AddInProcessCollectingResourceCount(ResourceType resourceType, float count);
    /// Releases `count` units of the type's booking (never below 0); no entry: nothing.
    virtual void RemoveInProcessCollectingResourceCount(ResourceType resourceType, float count);

    // ---- assembling ----
    /// Starts the timer for `time` seconds at `count` steps per physics step (the
    /// scheduler passes 0: nothing advances until survivors join), then the start hook,
    /// OnAssemblingStart and OnAssemblingStartSendItem.
    /// @param[in] time  seconds
    void StartAssembling(float time, int count);
    /// One more survivor working: the timer consumes one more step per physics step.
    void IncreaseAssemblingCount();
    /// Restarts the timer now with `time` seconds and one step per physics step; raises
    /// nothing (the speed-up reward).
    void ChangeAssemblingTime(float time);
    /// The timer's action: the level rises, the request ends, a storage item counts in its
    /// storage, the completion hook runs, then OnAssemblingComplete and
    /// OnAssemblingCompleteSendItem.
    void AssemblingComplete();
    virtual void OnAssemblingStartProcedure() {}
    /// An ordinary item consumes what was delivered for the finished level: the list is
    /// emptied and the first entry's type is reported with count 0.
    virtual void OnAssemblingCompleteProcedure();
    virtual void OnReceiveResourceProcedure(ResourceType resourceType, float count) {}

    // ---- spending (each changes only an existing entry, never below 0) ----
    /// Takes the price of `item`'s type for level `lvl` (Main::GetCraftPrice).
    void SpendResource(const NeedResource& item, int lvl, const IScriptableObjectData* SOData);
    /// Takes `count` units.
    void SpendResource(ResourceType type, float count);
    /// Takes the price of `type` for level `lvl`.
    void SpendResource(ResourceType type, int lvl, const IScriptableObjectData* SOData);

    // ---- ghost ----
    /// With a template and an unbuilt item: a copy of the template at the item's position,
    /// kept in ghostItem.
    void CreateGhost(const GameObject* ghostTemplate);

    // ---- hooks and identity ----
    virtual void OnItemClick();
    virtual void CollectorReachedItem(AbstractResourceCollector* collector) {}
    /// Whether the class carries the IStorageItem marker.
    bool IsIStorageItem() const;

    /// id, craft type, level, delivered list, request flag, bookings, the assembling
    /// timer and the prices of the next level.
    void DumpState(nlohmann::json& out) const override;

protected:
    /// The entry of `type` in collectedList, or nullptr.
    CollectablesItemCount* FindEntry(ResourceType type);
    const CollectablesItemCount* FindEntry(ResourceType type) const;
    /// Sets an existing entry to max(0, count − amount) and reports it; nothing without one.
    void TakeFromEntry(ResourceType type, float amount);
    /// Main::GetCraftPrice for this item, or nothing (logged) when the scene has no Main.
    bool PriceOf(ResourceType type, int lvl, const IScriptableObjectData* SOData, float& price);
    /// Shows `child` of the "Level 0" look and hides its other children, keeping those
    /// `keep` says yes to. Used by subclasses' construction-site looks.
    /// @return false when the item has no "Level 0" child
    bool ShowConstructionSite(ResourceType resourceType, const std::function<bool(GameObject*)>& keep = {});
};

/// A resource list as [{"resourceType": NAME, "count": N}, ...] for dumps.
nlohmann::json DumpResourceList(const std::vector<CollectablesItemCount>& list);
/// A per-type map as {NAME: N, ...} for dumps.
nlohmann::json DumpResourceMap(const std::map<ResourceType, float>& map);

}  // namespace ash
