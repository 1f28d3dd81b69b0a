#pragma once
/// A craft item whose delivered resources are its stock. Built and upgraded like any
/// craft item; every level raises its capacity. Besides the in-process collecting book of
/// every craft item (space booked by survivors on their way in) a storage keeps a
/// reservation book: stock set aside for path blocks being opened.

#include <map>
#include <memory>
#include <vector>

#include "craft/ItemImprovement.h"
#include "economy/StorageSO.h"

namespace ash {

class AbstractStorage : public ItemImprovement, public IStorage {
public:
    AbstractStorage() = default;
    /// A copy keeps the designer fields; reservations start empty.
    AbstractStorage(const AbstractStorage& o);

    /// The types this storage keeps.
    std::vector<ResourceType> resourceTypeList;
    /// Craft type, level costs, capacity per level, assemble time.
    std::shared_ptr<StorageSO> SOData;
    /// Stock set aside for pending path-block openings, per type (not clamped).
    std::map<ResourceType, float> reservedResourcePair;

    template <class F>
    static void Describe(F& f) {
        ItemImprovement::Describe(f);
        f.Field("resourceTypeList", &AbstractStorage::resourceTypeList);
        f.Field("SOData", &AbstractStorage::SOData);
    }

    std::shared_ptr<IScriptableObjectData> GetSOData() override { return SOData; }

    // ---- queries ----
    /// The stock list itself.
    std::vector<CollectablesItemCount>& GetItemsList() override { return collectedList; }
    bool CanStorageKeepThisResource(ResourceType type) const;
    /// The stock of `type` holds at least `count` units, also after its reservation.
    /// A type without stock: false.
    bool HaveStorageResource(ResourceType type, float count) const;
    /// Capacity minus the stock of the type; 0 while not built. Not clamped: negative
    /// when the stock exceeds the capacity.
    virtual float GetStorageFreeSpace(ResourceType type) const;
    /// The stock of the type; 0 when it has no entry.
    virtual float GetStorageFillingSpace(ResourceType type) const;
    /// Shows the stock of the type on the storage's props; nothing here.
    virtual void UpdateVisualStorageResourceCount(ResourceType type) {}
    /// Units per kept type: capacity per level × level.
    virtual float GetStorageCapacity() const;

    // ---- changes ----
    /// Takes `count` units out of the stock (never below 0) and redraws the type.
    void TakeStorageResource(ResourceType type, float count);
    /// Sets `count` more units of the type aside.
    void ReserveResource(ResourceType type, float count);
    /// Gives back `count` units of the type's reservation (no clamping); no entry: nothing.
    virtual void ReleaseReservedResources(ResourceType type, float count);

    /// The item's state plus capacity, free space and filling per kept type, reservations.
    void DumpState(nlohmann::json& out) const override;

protected:
    /// SetEnable(true) of the producer component on the same object, if it has one.
    void EnableProducer();
    /// The common level completion of the prop-showing storages: swap the prop set for
    /// the new level, pay the finished level's price from the stock, redraw the kept
    /// types (golden ones only when `redrawGolden`); the stock survives. An unbuilt
    /// storage falls back to the base behaviour. The producer is switched on in both cases.
    void CompleteLevelKeepingStock(Ref<GameObject>& storageItemsFolder, const std::vector<Ref<GameObject>>& resourceFoldersList,
                                   bool redrawGolden);
    /// Hides the children of `props` whose name contains the type's name and shows the
    /// first ⌊filling⌋ of them again.
    static void ShowPropsByName(const std::vector<GameObject*>& props, ResourceType type, float filling);
};

}  // namespace ash
