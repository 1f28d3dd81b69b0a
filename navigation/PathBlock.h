#pragma once
/// What both kinds of path block share (GatePathBlock, HidePathBlock): a block closes off
/// part of the map until the player orders it opened. To the rest of the game it is a
/// lootable container: the tap handler shows its panel with what opening it takes, the
/// Open button sends survivors to `openPoint` on the shared opening timer, the required
/// resources are reserved in the storages while the order runs and taken out when it
/// opens. Then the block shows its opened look and the walkable area is refreshed.
///
/// closed (isHacked false) → ordered (isInHackProcess) → open (isHacked, isEnable); nothing
/// closes a block again. A restored open block shows its open look at once.

#include <memory>
#include <string>
#include <vector>

#include "core/MainRefs.h"
#include "core/vocabulary/EnumParse.h"
#include "core/vocabulary/IIDExtention.h"
#include "core/vocabulary/IResourceProducerExtention.h"
#include "economy/RequiredResourcesSO.h"
#include "producers/LootContainerBase.h"
#include "platform/scene/GameObject.h"

namespace ash {

class AbstractResourceCollector;
class CollectResourceTask;
class HumanCollector;

class PathBlock : public LootContainerBase<MainRefs>, public IRemovablePathBlock, public IIDExtention {
public:
    PathBlock() = default;
    /// A copy keeps the designer fields; it is closed and not opening.
    PathBlock(const PathBlock& o);

    // ---- fields, in declaration order (the opening's own come with OpeningState:
    // openTypeAnim, openPoint, human, isHacked, isInHackProcess, unlockTimer, hackIcon,
    // soundTypes, whose entry 0 loops while opening and entry 1 plays when opened) ----
    bool isEnable = false;  ///< container enabled flag (saved)
    bool isNeedTap = true;  ///< reacts to the player's tap. Designer-set.
    /// Required resources (itemsList) and "OpenTime", "HackCollectorsCount". Designer-set.
    std::shared_ptr<RequiredResourcesSO> SOData;
    std::string id;            ///< persistent identity
    CraftFillerUI* craftFillerUI = nullptr;  ///< progress bar over the block, if one is given

    template <class F>
    static void Describe(F& f) {
        f.Field("isEnable", &PathBlock::isEnable);
        f.Field("isNeedTap", &PathBlock::isNeedTap);
        f.Field("openTypeAnim", &PathBlock::openTypeAnim);
        f.Field("SOData", &PathBlock::SOData);
        f.Field("openPoint", &PathBlock::openPoint);
        f.Field("id", &PathBlock::id);
        f.Field("isHacked", &PathBlock::isHacked);
        f.Field("soundTypes", &PathBlock::soundTypes);
    }

    // ---- ILootContainer ----
    /// The open order: survivors are sent, the required resources reserved, the outlines redrawn.
    void CreateOpenContainerTask() override;
    /// Sets isHacked; true shows the open look at once (no animation, no refresh: the
    /// start-up rebuild or the caller covers the walkable area). The outline is redrawn.
    void SetHackedState(bool hacked) override;
    bool IsContainerEnable() override { return isEnable; }
    void SetEnableState(bool enable, ILootContainer* childContainer) override { isEnable = enable; }
    /// A block yields no loot.
    std::vector<ProduceResource> GetLootItems() override { return {}; }
    std::shared_ptr<IScriptableObjectData> GetSOData() override { return SOData; }
    void SetCraftFillerUI(CraftFillerUI* filler) override { craftFillerUI = filler; }
    bool IsNeedTap() override { return isNeedTap; }

    // ---- IIDExtention ----
    void SetID(const std::string& value) override { id = value; }
    std::string GetID() const override { return id; }
    GameObject* GetGameObject() override { return gameObject(); }
    Object* GetObject() override { return this; }

    /// A survivor reached the open point: the opening starts (or gets one more worker);
    /// nothing once the block is open.
    void OnSurvivorArrived(AbstractResourceCollector* collector) override;

    /// Kind, opened, in process, timer, the open look.
    void DumpState(nlohmann::json& out) const override;

protected:
    /// Shows the opened look. @param[in] animated  false: at once, with no refresh
    virtual void ShowOpenLook(bool animated) = 0;
    /// Step 6 of the opening, between the look and the payment (the hide block's refresh).
    virtual void OnOpenedProcedure() {}
    /// The block's own part of the dump.
    virtual void DumpLook(nlohmann::json& out) const = 0;
    /// The timer reached zero: the survivors are released, the look shown, the resources paid.
    void OnOpened() override;

private:
    /// Reserves (true) or releases (false) every required amount in the storage keeping it.
    void Reserve(bool reserve);
};

}  // namespace ash
