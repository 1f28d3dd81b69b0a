#pragma once
/// A pallet of stacked goods: an ordinary producer (never opened by a tap) whose stacked
/// props follow what is left once fewer units remain than there are props. It stays in
/// place when emptied.

#include "core/vocabulary/ILootContainer.h"
#include "platform/scene/GameObject.h"
#include "producers/AbstractResourceProducer.h"

namespace ash {

class PalleteResourceProducer : public AbstractResourceProducer, public ILootContainer {
    ASH_COMPONENT(PalleteResourceProducer)
public:
    PalleteResourceProducer() = default;
    PalleteResourceProducer(const PalleteResourceProducer& o)
        : AbstractResourceProducer(o), ILootContainer(o), resourceItemsFolder(o.resourceItemsFolder), isHacked(o.isHacked) {}

    Ref<GameObject> resourceItemsFolder;  ///< its children are the stacked props
    bool isHacked = false;

    template <class F>
    static void Describe(F& f) {
        AbstractResourceProducer::Describe(f);
        f.Field("resourceItemsFolder", &PalleteResourceProducer::resourceItemsFolder);
        f.Field("isHacked", &PalleteResourceProducer::isHacked);
    }

    /// First frame: the producer set-up, then the props beyond what is left are hidden.
    void Start() override;
    /// Per started unit given: a prop hidden while fewer units are left than there are props.
    void GetResourceProcedure(const ProduceResource& item, float canGive, AbstractResourceCollector* collector) override;
    /// Redrawn only: the pallet stays, emptied.
    void ResourceIsEmpty() override;

    // ---- ILootContainer: a pallet is never opened by a tap ----
    void CreateOpenContainerTask() override {}
    void OnPlayerTapObject() override {}
    bool IsHacked() override { return isHacked; }
    void SetHackedState(bool hacked) override;
    bool IsContainerEnable() override { return isEnable; }
    void SetEnableState(bool enable, ILootContainer* childContainer) override;
    std::vector<ProduceResource> GetLootItems() override { return {}; }
    Transform* GetTransform() override { return transform(); }
    bool IsVisible() override { return true; }
    void SetVisible(bool visible) override {}
    std::shared_ptr<IScriptableObjectData> GetSOData() override { return SOData; }
    CollectAnimationType GetOpenTypeAnim() override { return CollectAnimationType::none; }
    Timer* GetUnlockTimer() override { return nullptr; }
    Transform* GetOpenPoint() override { return transform(); }
    void SetCraftFillerUI(CraftFillerUI* panel) override {}
    bool IsNeedTap() override { return false; }
    bool IsInHackProcess() override { return false; }
    std::vector<SoundType> GetSoundTypes() override { return {}; }

    void DumpState(nlohmann::json& out) const override;

private:
    /// What is left of the first output's type.
    float FirstRemain();
    void Redraw();
};

}  // namespace ash
