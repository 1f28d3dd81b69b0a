#pragma once
/// A house: a closed building that holds other containers. It is not a producer: opening
/// it (its roof and door come off) opens and switches on every container inside that
/// needs no tap of its own; the others stay closed and are opened one by one.

#include <memory>
#include <vector>

#include "core/MainRefs.h"
#include "core/vocabulary/IIDExtention.h"
#include "core/vocabulary/ILootContainer.h"
#include "economy/RequiredResourcesSO.h"
#include "platform/scene/GameObject.h"
#include "producers/LootContainerBase.h"

namespace ash {

class CollectResourceTask;
class HumanCollector;
class ItemImprovement;

class HouseLootContainer : public LootContainerBase<MainRefs>, public IIDExtention {
    ASH_COMPONENT(HouseLootContainer)
public:
    HouseLootContainer() = default;
    /// A copy keeps the designer fields; it is not opening.
    HouseLootContainer(const HouseLootContainer& o);

    // ---- fields, in declaration order (the opening's own come with OpeningState:
    // openTypeAnim, openPoint, human, isHacked, isInHackProcess, unlockTimer, hackIcon,
    // soundTypes) ----
    bool isEnable = true;  ///< active. Designer-set.
    std::shared_ptr<RequiredResourcesSO> SOData;  ///< what opening it needs. Designer-set.
    Ref<GameObject> roof;  ///< hidden when it opens
    Ref<GameObject> door;  ///< hidden when it opens; survivors stand at it without an open point
    std::string id;  ///< keys its save record
    /// The containers inside it (found when it opens).
    std::vector<Ref<ILootContainer>> lootContainersList;
    Ref<ItemImprovement> humanCraft;  ///< not read by the house itself

    template <class F>
    static void Describe(F& f) {
        f.Field("isEnable", &HouseLootContainer::isEnable);
        f.Field("openTypeAnim", &HouseLootContainer::openTypeAnim);
        f.Field("SOData", &HouseLootContainer::SOData);
        f.Field("roof", &HouseLootContainer::roof);
        f.Field("door", &HouseLootContainer::door);
        f.Field("openPoint", &HouseLootContainer::openPoint);
        f.Field("id", &HouseLootContainer::id);
        f.Field("isHacked", &HouseLootContainer::isHacked);
        f.Field("soundTypes", &HouseLootContainer::soundTypes);
    }

    // ---- ILootContainer ----
    /// isHacked and the outline; opening (true) also takes the roof and door off.
    void SetHackedState(bool hacked) override;
    bool IsContainerEnable() override { return isEnable; }
    void SetEnableState(bool enable, ILootContainer* childContainer) override { isEnable = enable; }
    /// Not supported for houses: logged; empty.
    std::vector<ProduceResource> GetLootItems() override;
    std::shared_ptr<IScriptableObjectData> GetSOData() override { return SOData; }
    /// The open point, else the door.
    Transform* GetOpenPoint() override;
    bool IsNeedTap() override { return true; }

    // ---- IIDExtention ----
    void SetID(const std::string& value) override { id = value; }
    std::string GetID() const override { return id; }
    GameObject* GetGameObject() override { return gameObject(); }
    Object* GetObject() override { return this; }

    /// The opening state, its id and the containers found inside it.
    void DumpState(nlohmann::json& out) const override;

protected:
    void OnOpened() override;

private:
    void TakeRoofAndDoorOff();
};

}  // namespace ash
