#include "producers/CreatableResource.h"

#include <algorithm>

#include "economy/ResourceManager.h"
#include "platform/loop/Engine.h"
#include "survivors/AbstractResourceCollector.h"

namespace ash {

namespace {
// A survivor that takes again from inside the callback nests one call per unit; past
// this depth the take waits for the next frame so that a big list cannot exhaust the stack.
constexpr int kMaxNestedTakes = 16;
}  // namespace

bool CreatableResource::CanProduce(ResourceType t) {
    if (!isEnable) return false;
    for (const CollectablesItemCount& c : resourcesList)
        if (c.resourceType == t && c.count > 0.0f) return true;
    return false;
}

float CreatableResource::GetRemainResourceCount(ResourceType t) {
    for (const CollectablesItemCount& c : resourcesList)
        if (c.resourceType == t) return c.count;
    return 0.0f;
}

void CreatableResource::GetResource(ResourceType requiredResourceType, float needCount, ResourceCallback callback,
                                    AbstractResourceCollector* collector) {
    Ref<AbstractResourceCollector> ref(collector);
    if (callbackDepth_ >= kMaxNestedTakes) {
        StartCoroutine(GiveNextFrame(requiredResourceType, std::move(callback), ref, collector != nullptr));
        return;
    }
    GiveNow(requiredResourceType, std::move(callback), ref, collector != nullptr);
}

Routine CreatableResource::GiveNextFrame(ResourceType type, ResourceCallback callback, Ref<AbstractResourceCollector> collector,
                                         bool hasCollector) {
    co_await NextFrame{};
    GiveNow(type, std::move(callback), std::move(collector), hasCollector);
}

void CreatableResource::GiveNow(ResourceType type, ResourceCallback callback, Ref<AbstractResourceCollector> collector,
                                bool hasCollector) {
    // a survivor destroyed while its take waited for the next frame takes nothing
    if (hasCollector && !collector.get()) return;
    CollectablesItemCount* entry = nullptr;
    for (CollectablesItemCount& c : resourcesList)
        if (c.resourceType == type) {
            entry = &c;
            break;
        }
    if (!entry) {
        // survivors only ask for types that passed CanProduce
        Debug::LogError(gameObject()->name() + " holds no " + std::string(ToString(type)));
        return;
    }
    const float given = std::max(0.0f, std::min(entry->count, 1.0f));
    entry->count -= given;
    const float left = entry->count;
    if (left <= 0.0f) {
        ResourceManager* rm = resourceManager ? resourceManager.get() : ResourceManager::shared(*this);
        if (rm) rm->RemoveResourceProducerFromList(type, this);
    }
    if (callback) {
        ++callbackDepth_;
        callback(given, left);
        --callbackDepth_;
    }
    for (const CollectablesItemCount& c : resourcesList)
        if (c.count > 0.0f) return;
    // the callback may already have emptied it through a nested take
    if (isEnable) ResourceIsEmpty();
}

void CreatableResource::ResourceIsEmpty() {
    isEnable = false;
    engine().scene().Destroy(gameObject(), 0.1f);
}

void CreatableResource::OnAttached() {
    DataResourceProducer::OnAttached();
    if (!gameObject()->isTemplate()) guid_ = engine().identifiers().NewGuid();
}

void CreatableResource::DumpState(nlohmann::json& out) const {
    DataResourceProducer::DumpState(out);
    out["id"] = id;
    out["lootOnGround"] = true;
}

}  // namespace ash
