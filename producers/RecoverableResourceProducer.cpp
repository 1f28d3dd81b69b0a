/*
 * Drives a refillable producer whose props may come in one set per level. Start picks the set and
 * stores it as the current folder, which portions, recovery and the state dump then use. The work
 * sits in free functions that take the producer and folder as arguments, and the class methods
 * mostly forward to them.
 */
#include "producers/RecoverableResourceProducer.h"

#include <algorithm>
#include <cmath>

#include "platform/log/DebugLog.h"
#include "producers/PropFolder.h"

namespace ash {

namespace recoverable_props {

void SelectLevelSet(AbstractResourceProducer& producer, const std::vector<Ref<GameObject>>& sets, Ref<GameObject>& folder) {
    // All sets are hidden even for a disabled producer, which then returns with its folder
    // reference unchanged.
    for (const Ref<GameObject>& set : sets)
        if (GameObject* go = set.get()) go->SetActive(false);
    // The empty check must come before the clamp, whose upper bound would otherwise be -1.
    if (!producer.isEnable || sets.empty()) return;
    // an enabled producer is at least at level 1; a lower level takes the first set
    const int index = std::clamp(producer.level - 1, 0, static_cast<int>(sets.size()) - 1);
    // With 3 sets, level 2 takes index 1, level 5 takes index 2 and level 0 takes index 0.
    folder = sets[static_cast<size_t>(index)];
    if (GameObject* go = folder.get()) go->SetActive(true);
    ShowLevelProps(producer, folder.get());
}

void ShowLevelProps(AbstractResourceProducer& producer, GameObject* folder) {
    if (!producer.isMaxCountDependsOnLevel || !producer.isEnable) return;
    const ProduceResource* food = nullptr;
    if (producer.SOData)
        for (const ProduceResource& entry : producer.SOData->itemsList)
            if (entry.produceResourceType == ResourceType::food) {
                food = &entry;
                break;
            }
    if (!food) {
        Debug::LogError(producer.gameObject()->name() +
                        ": its props follow the food maximum, but its designer data gives no food; no props shown");
        return;
    }
    // Level 2 with a maximum of 1.5 gives 3 props. Props already shown beyond that number stay
    // shown.
    props::ShowFirst(folder, static_cast<float>(producer.level) * food->maxProduceCount);
}

void OnPortion(const RecoverableResourceProducer::PortionAction& action, const ProduceResource& item, float canGive,
               GameObject* folder) {
    // A set action replaces the hiding of props entirely and is not told the amount given.
    if (action) {
        action(item);
        return;
    }
    props::HideFirstShown(folder, static_cast<int>(std::ceil(canGive)));
}

}  // namespace recoverable_props

void RecoverableResourceProducer::Start() {
    AbstractResourceProducer::Start();
    SetResourceItemsFolder();
}

void RecoverableResourceProducer::SetResourceItemsFolder() {
    recoverable_props::SelectLevelSet(*this, resourceFoldersList, resourceItemsFolder);
}

void RecoverableResourceProducer::ShowLevelProps() { recoverable_props::ShowLevelProps(*this, resourceItemsFolder.get()); }

void RecoverableResourceProducer::GetResourceProcedure(const ProduceResource& item, float canGive,
                                                       AbstractResourceCollector* collector) {
    recoverable_props::OnPortion(action, item, canGive, resourceItemsFolder.get());
}

// Only the flag changes here; the object stays active and its props are left as the last portion
// left them.
void RecoverableResourceProducer::ResourceIsEmpty() { isEnable = false; }

void RecoverableResourceProducer::RecoverResource() {
    resourceGiven.clear();
    // Enabling has to come before ShowLevelProps, which does nothing for a disabled producer.
    SetEnable(true);
    if (isMaxCountDependsOnLevel)
        ShowLevelProps();
    else
        props::ShowAll(resourceItemsFolder.get());
}

void RecoverableResourceProducer::DumpState(nlohmann::json& out) const {
    AbstractResourceProducer::DumpState(out);
    out["propsShown"] = props::ShownCount(resourceItemsFolder.get());
    // Only the presence of the action is written, since a callable has no JSON form.
    out["hasPortionAction"] = static_cast<bool>(action);
}

}  // namespace ash
