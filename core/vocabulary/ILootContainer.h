#pragma once
/// Every container a survivor opens (loot containers, path blocks). Operations in slot
/// order.

#include <memory>
#include <vector>

#include "core/vocabulary/Enums.h"
#include "core/vocabulary/IScriptableObjectData.h"
#include "core/vocabulary/ProduceResource.h"

namespace ash {

class Timer;
class Transform;
class CraftFillerUI;

class ILootContainer {
public:
    virtual ~ILootContainer() = default;
    /// 1. Hands the opening job to the scheduler.
    virtual void CreateOpenContainerTask() = 0;
    /// 2. The player tapped the container.
    virtual void OnPlayerTapObject() = 0;
    /// 3.
    virtual bool IsHacked() = 0;
    /// 4.
    virtual void SetHackedState(bool hacked) = 0;
    /// 5.
    virtual bool IsContainerEnable() = 0;
    /// 6. `childContainer` may be none.
    virtual void SetEnableState(bool enable, ILootContainer* childContainer) = 0;
    /// 7. What opening it gives.
    virtual std::vector<ProduceResource> GetLootItems() = 0;
    /// 8. Its transform.
    virtual Transform* GetTransform() = 0;
    /// 9.
    virtual bool IsVisible() = 0;
    /// 10.
    virtual void SetVisible(bool visible) = 0;
    /// 11.
    virtual std::shared_ptr<IScriptableObjectData> GetSOData() = 0;
    /// 12. The survivors' animation while opening it.
    virtual CollectAnimationType GetOpenTypeAnim() = 0;
    /// 13. The opening timer.
    virtual Timer* GetUnlockTimer() = 0;
    /// 14. Where survivors stand to open it; may be none.
    virtual Transform* GetOpenPoint() = 0;
    /// 15.
    virtual void SetCraftFillerUI(CraftFillerUI* panel) = 0;
    /// 16.
    virtual bool IsNeedTap() = 0;
    /// 17.
    virtual bool IsInHackProcess() = 0;
    /// 18. Entry 0: loop while opening; 1: one-shot when opened; 2: loop while looted.
    virtual std::vector<SoundType> GetSoundTypes() = 0;
};

}  // namespace ash
