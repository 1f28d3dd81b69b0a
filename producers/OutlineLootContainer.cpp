/*
 * Gives the outline containers their shared opening and enabling, then their separate endings.
 * Opening goes through OpenAsProducer, after which portions are handed out until ResourceIsEmpty
 * switches the container off. The recovering kinds come back through RecoverResource, and the last
 * kind also keeps a folder of props in step with its stock.
 */
#include "producers/OutlineLootContainer.h"

#include <algorithm>
#include <cmath>

#include "economy/CollectResourceTask.h"
#include "platform/loop/Engine.h"
#include "producers/taps/ClickablesContainersHandler.h"
#include "producers/PropFolder.h"
#include "survivors/HumanCollector.h"

namespace ash {

std::optional<ProduceResource> OutlineLootContainer::SkillShortenedItem(ResourceType t) {
    if (ClickablesContainersHandler* h = opening::Handler(*this)) return h->GetCurrentItemChangeProduceTime(this, t);
    return AbstractResourceProducer::GetCurrentItem(t);
}

void OutlineLootContainer::OnOpened() {
    OpenAsProducer();
    ClickablesContainersHandler* h = opening::Handler(*this);
    // The panel is requested only after OpenAsProducer has enabled and opened the container, and
    // only for kinds that opt in.
    if (h && CreatesResourcePanelWhenOpened()) h->CreateResourcePanel(gameObject());
    ReportOpened();
}

void OutlineLootContainer::SetEnableState(bool enable, ILootContainer* childContainer) {
    isEnable = enable;
    SetEnable(enable);
}

// ---- the four kinds ----

void OutlineNotSpawnResourceContainer::ResourceIsEmpty() {
    isEnable = false;
    Redraw();
}

void OutlineNotSpawnHideResourceContainer::ResourceIsEmpty() {
    isEnable = false;
    gameObject()->SetActive(false);
}

void OutlineNotSpawnRecoverResourceContainer::ResourceIsEmpty() {
    isEnable = false;
    Redraw();
}

void OutlineNotSpawnRecoverResourceContainer::RecoverResource() {
    // What was given is forgotten before the container is enabled and redrawn, so both steps start
    // from a full stock.
    resourceGiven.clear();
    SetEnable(true);
    Redraw();
}

void OutlineNotSpawnShowHideRecoverResourceContainer::Start() {
    OutlineLootContainer::Start();
    ShowStockProps();
}

void OutlineNotSpawnShowHideRecoverResourceContainer::ShowStockProps() {
    GameObject* folder = resourceItemsFolder.get();
    // ShowFirst never hides anything, so props left over from an earlier state must be cleared
    // first.
    props::HideAll(folder);
    float left = 0.0f;
    if (SOData && !SOData->itemsList.empty()) left = GetRemainResourceCount(SOData->itemsList.front().produceResourceType);
    // With 4 props, 2.5 units left show 3 of them and 9 units show all 4; without designer data
    // none are shown.
    props::ShowFirst(folder, std::clamp(left, 0.0f, static_cast<float>(props::Count(folder))));
}

void OutlineNotSpawnShowHideRecoverResourceContainer::GetResourceProcedure(const ProduceResource& item, float canGive,
                                                                          AbstractResourceCollector* collector) {
    // Each portion is rounded up by itself: 1.2 units hide two props, and 0.5 hides one.
    props::HideFirstShown(resourceItemsFolder.get(), static_cast<int>(std::ceil(canGive)));
}

void OutlineNotSpawnShowHideRecoverResourceContainer::ResourceIsEmpty() {
    isEnable = false;
    Redraw();
}

void OutlineNotSpawnShowHideRecoverResourceContainer::RecoverResource() {
    resourceGiven.clear();
    SetEnable(true);
    ShowStockProps();
    Redraw();
}

void OutlineNotSpawnShowHideRecoverResourceContainer::DumpState(nlohmann::json& out) const {
    OutlineLootContainer::DumpState(out);
    out["propsShown"] = props::ShownCount(resourceItemsFolder.get());
}

}  // namespace ash
