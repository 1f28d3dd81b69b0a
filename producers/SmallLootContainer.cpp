/*
 * Runs a container that, once opened, keeps its stock and gives it out portion by portion instead
 * of spilling it. Opening turns it into a producer, swings its lids and asks the tap handler for a
 * resource panel. From then on each output is read through GetCurrentItem, which shortens the
 * produce time by the looting skill.
 */
#include "producers/SmallLootContainer.h"

#include <algorithm>

#include "core/Main.h"
#include "craft/ItemImprovement.h"
#include "producers/taps/ClickablesContainersHandler.h"
#include "producers/OpeningTime.h"
#include "survivors/CollectorCraftDataOps.h"
#include "survivors/HumanCollector.h"

namespace ash {

SmallLootContainer::SmallLootContainer() {
    openTypeAnim = CollectAnimationType::CrowbarWorking;
    spawnForceRangeZ = {100.0f, 130.0f};
    spawnForceRangeXY = {-50.0f, 50.0f};
}

float SmallLootContainer::LootingTime(float baseTime) {
    // The lookup is repeated on later calls for as long as it yields nothing.
    if (!humanCraft) {
        Main* m = main ? main.get() : Main::shared(*this);
        if (m) humanCraft = Ref<ItemImprovement>(m->GetCraftItemImprovement(ResourceType::human));
    }
    ItemImprovement* item = humanCraft.get();
    auto* holder = dynamic_cast<ICollectorCraftDataHolder*>(item);
    std::shared_ptr<CollectorCraftData> skills = holder ? holder->GetCollectorCraftData() : nullptr;
    std::shared_ptr<IScriptableObjectData> data = item ? item->GetSOData() : nullptr;
    // Without skills or item data the time is computed for looting level 0 with no level count.
    if (!skills || !data) return opening::ShortenedTime(baseTime, 0, std::nullopt);
    // For example, 10 s with levelCount 5 and lootingLevel 2 gives 10 - 10 / 5 * 2 = 6 s; level 5
    // would give 0 and is raised to 0.1 s.
    return opening::ShortenedTime(baseTime, skills->lootingLevel, data->GetFloatTag("levelCount"));
}

std::optional<ProduceResource> SmallLootContainer::GetCurrentItem(ResourceType t) {
    std::optional<ProduceResource> item = AbstractResourceProducer::GetCurrentItem(t);
    // The item is held by value, so the shortened time goes to the caller without changing the
    // stored output data.
    if (item) item->produceTime = LootingTime(item->produceTime);
    return item;
}

void SmallLootContainer::ResourceIsEmpty() {
    isEnable = false;
    Redraw();
}

void SmallLootContainer::TurnLids() {
    const Quaternion turn = Quaternion::Euler(openAngle);
    // The turn is added to the current local rotation, not set as a final pose: with 90 degrees
    // about one axis, two calls leave a lid at 180. Closing does not turn it back.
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
    OpenAsProducer();
    TurnLids();
    if (ClickablesContainersHandler* h = opening::Handler(*this)) h->CreateResourcePanel(gameObject());
    ReportOpened();
}

}  // namespace ash
