#pragma once
/// One map sector behind a path block: the outlines of the containers inside it are drawn
/// only once the sector is open, and the outline of the path block that opens it only once
/// the path blocks before it are open. The tap handler asks every sector to redraw its
/// outlines' drawing switches (DrawSectorOutlines).

#include <vector>

#include "core/MainRefs.h"
#include "core/vocabulary/ILootContainer.h"
#include "platform/outline/Outlinable.h"

namespace ash {

class SectorLootContainersHelper : public MainRefs {
    ASH_COMPONENT(SectorLootContainersHelper)
public:
    /// The outline of the path block that opens the sector. Designer-set.
    Ref<Outlinable> openSectorPathBlock;
    /// Outlines of the path blocks that must be opened first. Designer-set.
    std::vector<Ref<Outlinable>> anotherPathBlockList;
    /// The containers inside the sector (found on each redraw).
    std::vector<Ref<ILootContainer>> lootContainersList;

    template <class F>
    static void Describe(F& f) {
        f.Field("openSectorPathBlock", &SectorLootContainersHelper::openSectorPathBlock);
        f.Field("anotherPathBlockList", &SectorLootContainersHelper::anotherPathBlockList);
    }

    /// Sets the drawing switch of every container outline under the sector: the opening
    /// path block's is on unless one of the earlier path blocks is still closed; the
    /// others' are on exactly when the sector is open.
    void DrawSectorOutlines();
    /// True when the opening path block's object is not shown, otherwise whether that path
    /// block has been opened; true without one.
    bool IsSectorPathBlockOpened();

    void DumpState(nlohmann::json& out) const override;

private:
    /// The container an outline belongs to (on its object or above it).
    static ILootContainer* ContainerOf(Outlinable* outline);
};

}  // namespace ash
