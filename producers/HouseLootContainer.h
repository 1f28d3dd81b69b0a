#pragma once
/// A house: a closed building that holds other containers. It is not a producer: opening
/// it (its roof and door come off) opens and switches on every container inside that
/// needs no tap of its own; the others stay closed and are opened one by one.

#include <memory>
#include <vector>

#include "core/MainRefs.h"
#include "core/Timer.h"
#include "core/vocabulary/IIDExtention.h"
#include "core/vocabulary/ILootContainer.h"
#include "economy/RequiredResourcesSO.h"
#include "platform/scene/GameObject.h"
#include "producers/ContainerOpening.h"

namespace ash {

class CollectResourceTask;
class HumanCollector;
class ItemImprovement;

class HouseLootContainer : public MainRefs, public ILootContainer, public IIDExtention {
    ASH_COMPONENT(HouseLootContainer)
public:
    HouseLootContainer() = default;
    /// A copy keeps the designer fields; it is closed and not opening.
    HouseLootContainer(const HouseLootContainer& o);

    // ---- fields, in declaration order ----
    bool isEnable = true;  ///< active. Designer-set.
    CollectAnimationType openTypeAnim = CollectAnimationType::CrowbarWorking;
    std::shared_ptr<RequiredResourcesSO> SOData;  ///< what opening it needs. Designer-set.
    Ref<GameObject> roof;  ///< hidden when it opens
    Ref<GameObject> door;  ///< hidden when it opens; survivors stand at it without an open point
    Ref<Transform> openPoint;
    std::string id;  ///< keys its save record
    Ref<HumanCollector> human;  ///< the survivor that started the opening
    bool isHacked = false;
    bool isInHackProcess = false;
    /// The containers inside it (found when it opens).
    std::vector<Ref<ILootContainer>> lootContainersList;
    Timer unlockTimer{TimerMode::counterFixedUpdate, false};
    Ref<ItemImprovement> humanCraft;  ///< not read by the house itself
    Ref<GameObject> hackIcon;
    std::vector<SoundType> soundTypes;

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

    /// First frame: references, the outline, the opened action on the timer.
    void Start() override;
    /// Advances the opening timer and its progress.
    void FixedUpdate() override;

    // ---- ILootContainer ----
    void CreateOpenContainerTask() override;
    /// The requirement tap of the handler.
    void OnPlayerTapObject() override;
    bool IsHacked() override { return isHacked; }
    /// isHacked and the outline; opening (true) also takes the roof and door off.
    void SetHackedState(bool hacked) override;
    bool IsContainerEnable() override { return isEnable; }
    void SetEnableState(bool enable, ILootContainer* childContainer) override { isEnable = enable; }
    /// Not supported for houses: logged; empty.
    std::vector<ProduceResource> GetLootItems() override;
    Transform* GetTransform() override { return transform(); }
    bool IsVisible() override;
    void SetVisible(bool visible) override;
    std::shared_ptr<IScriptableObjectData> GetSOData() override { return SOData; }
    CollectAnimationType GetOpenTypeAnim() override { return openTypeAnim; }
    Timer* GetUnlockTimer() override { return &unlockTimer; }
    /// The open point, else the door.
    Transform* GetOpenPoint() override;
    void SetCraftFillerUI(CraftFillerUI* panel) override {}
    bool IsNeedTap() override { return true; }
    bool IsInHackProcess() override { return isInHackProcess; }
    std::vector<SoundType> GetSoundTypes() override { return soundTypes; }

    // ---- IIDExtention ----
    void SetID(const std::string& value) override { id = value; }
    std::string GetID() const override { return id; }
    GameObject* GetGameObject() override { return gameObject(); }
    Object* GetObject() override { return this; }

    /// A survivor reached the open point and starts working.
    void OnSurvivorArrived(AbstractResourceCollector* collector);

    void DumpState(nlohmann::json& out) const override;

private:
    void Redraw();
    void OnOpened();
    void TakeRoofAndDoorOff();
    std::shared_ptr<CollectResourceTask> openTask_;
    Ref<AbstractResourceCollector> starter_;  ///< the starting survivor, whatever its kind
    float openProgress_ = 0.0f;
};

}  // namespace ash
