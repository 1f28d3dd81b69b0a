/*
 * Decides which container outlines in a map sector may be drawn, from the hacked state of the path
 * blocks around it. Each redraw collects the containers again, works out one flag for the earlier
 * path blocks and one for the sector, then applies one of the two to each outline.
 */
#include "producers/SectorLootContainersHelper.h"

#include "producers/taps/ClickablesContainersHandler.h"

namespace ash {

ILootContainer* SectorLootContainersHelper::ContainerOf(Outlinable* outline) {
    return outline ? outline->gameObject()->GetComponentInParent<ILootContainer>(true) : nullptr;
}

bool SectorLootContainersHelper::IsSectorPathBlockOpened() {
    Outlinable* block = openSectorPathBlock.get();
    if (!block || !block->gameObject()->activeInHierarchy()) return true;
    ILootContainer* c = ContainerOf(block);
    // An active block with no container above its outline counts as closed, so the sector stays
    // shut.
    return c && c->IsHacked();
}

void SectorLootContainersHelper::DrawSectorOutlines() {
    lootContainersList.clear();
    for (ILootContainer* c : gameObject()->GetComponentsInChildren<ILootContainer>(true)) lootContainersList.emplace_back(c);

    bool earlierOpen = true;
    for (const Ref<Outlinable>& ref : anotherPathBlockList) {
        ILootContainer* c = ContainerOf(ref.get());
        // An empty reference or an outline without a container does not hold the sector back,
        // unlike in IsSectorPathBlockOpened. With two earlier blocks, one hacked and one not, the
        // flag ends false.
        if (c && !c->IsHacked()) earlierOpen = false;
    }
    const bool sectorOpen = IsSectorPathBlockOpened();
    Outlinable* opener = openSectorPathBlock.get();
    // The loop walks a copy, so it stays valid even if lootContainersList is rebuilt while
    // outlines are being switched.
    const std::vector<Ref<ILootContainer>> list = lootContainersList;
    for (const Ref<ILootContainer>& ref : list) {
        ILootContainer* c = ref.get();
        if (!c) continue;
        Outlinable* outline = ClickablesContainersHandler::FindOutline(c);
        if (!outline) continue;
        // The opener gets its switch only here, so it must lie under this sector object to be
        // updated.
        outline->SetDrawingOn(outline == opener ? earlierOpen : sectorOpen);
    }
}

void SectorLootContainersHelper::DumpState(nlohmann::json& out) const {
    MainRefs::DumpState(out);
    nlohmann::json inside = nlohmann::json::array();
    for (const Ref<ILootContainer>& ref : lootContainersList)
        if (ILootContainer* c = ref.get()) inside.push_back(c->GetTransform()->gameObject()->Path());
    out["lootContainersList"] = inside;
    // The cast is needed because the query is not const, though it only reads. It is computed now,
    // while the list above dates from the last redraw.
    out["isSectorPathBlockOpened"] = const_cast<SectorLootContainersHelper*>(this)->IsSectorPathBlockOpened();
}

}  // namespace ash
