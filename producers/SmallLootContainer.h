#pragma once
/// A car wreck or box: once opened (its lids and doors turn) it becomes a producer that
/// survivors loot portion by portion; every portion is spawned as loot claimed by the
/// survivor that took it. The survivors' looting skill shortens each portion's time.

#include "producers/SpawnLootContainer.h"

namespace ash {

class ItemImprovement;

class SmallLootContainer : public SpawnLootContainer {
    ASH_COMPONENT(SmallLootContainer)
public:
    SmallLootContainer();
    SmallLootContainer(const SmallLootContainer& o)
        : SpawnLootContainer(o), objectsToOpen(o.objectsToOpen), openAngle(o.openAngle) {}

    std::vector<Ref<Transform>> objectsToOpen;  ///< lids and doors turned when it opens
    Vector3 openAngle;                          ///< degrees, each one's local turn
    Ref<ItemImprovement> humanCraft;            ///< the survivor-upgrade item, looked up on first use

    template <class F>
    static void Describe(F& f) {
        SpawnLootContainer::Describe(f);
        f.Field("objectsToOpen", &SmallLootContainer::objectsToOpen);
        f.Field("openAngle", &SmallLootContainer::openAngle);
    }

    /// The output of `t` with its produce time shortened by the looting skill:
    /// t − t ÷ levelCount × lootingLevel, at least 0.1 s (the base portion routine runs
    /// with it).
    std::optional<ProduceResource> GetCurrentItem(ResourceType t) override;
    /// Off and redrawn (it stays where it is).
    void ResourceIsEmpty() override;

    /// isHacked and the outline; opening (true) also turns the lids and doors.
    void SetHackedState(bool hacked) override;
    /// isEnable, and SetEnable (offered to the scheduler once loaded when true).
    void SetEnableState(bool enable, ILootContainer* childContainer) override;

    /// Seconds of a portion of `baseTime` with the survivors' looting skill.
    float LootingTime(float baseTime);

protected:
    bool RedrawPassesProducer() const override { return true; }
    void OnOpened() override;

private:
    void TurnLids();
};

}  // namespace ash
