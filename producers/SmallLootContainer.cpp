#include "producers/SmallLootContainer.h"

#include <algorithm>

#include "core/Main.h"
#include "craft/ItemImprovement.h"
#include "producers/taps/ClickablesContainersHandler.h"
#include "survivors/CollectorCraftDataOps.h"
#include "survivors/HumanCollector.h"

namespace ash {

SmallLootContainer::SmallLootContainer() {
    openTypeAnim = CollectAnimationType::CrowbarWorking;
    spawnForceRangeZ = {100.0f, 130.0f};
    spawnForceRangeXY = {-50.0f, 50.0f};
}

float SmallLootContainer::LootingTime(float baseTime) {
    if (!humanCraft) {
        Main* m = main ? main.get() : Main::shared.get();
        if (m) humanCraft = Ref<ItemImprovement>(m->GetCraftItemImprovement(ResourceType::human));
    }
    float t = baseTime;
    ItemImprovement* item = humanCraft.get();
    auto* holder = dynamic_cast<ICollectorCraftDataHolder*>(item);
    std::shared_ptr<CollectorCraftData> skills = holder ? holder->GetCollectorCraftData() : nullptr;
    std::shared_ptr<IScriptableObjectData> data = item ? item->GetSOData() : nullptr;
    if (skills && data) {
        const std::optional<float> levelCount = data->GetFloatTag("levelCount");
        if (levelCount && *levelCount != 0.0f)
            t = baseTime - baseTime / *levelCount * static_cast<float>(skills->lootingLevel);
    }
    return std::max(t, 0.1f);
}

std::optional<ProduceResource> SmallLootContainer::GetCurrentItem(ResourceType t) {
    std::optional<ProduceResource> item = AbstractResourceProducer::GetCurrentItem(t);
    if (item) item->produceTime = LootingTime(item->produceTime);
    return item;
}

void SmallLootContainer::ResourceIsEmpty() {
    isEnable = false;
    Redraw();
}

void SmallLootContainer::TurnLids() {
    const Quaternion turn = Quaternion::Euler(openAngle);
    for (const Ref<Transform>& lid : objectsToOpen)
        if (Transform* t = lid.get()) t->SetLocalRotation(t->localRotation() * turn);
}

void SmallLootContainer::SetHackedState(bool hacked) {
    isHacked = hacked;
    Redraw();
    if (hacked) TurnLids();
}

void SmallLootContainer::SetEnableState(bool enable, ILootContainer* childContainer) {
    isEnable = enable;
    SetEnable(enable);
}

void SmallLootContainer::OnOpened() {
    SetEnable(true);
    isInHackProcess = false;
    opening::StopStarter(starter_.get(), true);
    isHacked = true;
    Redraw();
    opening::RemoveTask(*this, openTask_);
    ReleaseTaskSurvivorsNow();
    TurnLids();
    ClickablesContainersHandler* h = opening::Handler(*this);
    if (h) h->CreateResourcePanel(gameObject());
    if (h) h->OnContainerOpened(this);
    openTask_.reset();
}

}  // namespace ash
