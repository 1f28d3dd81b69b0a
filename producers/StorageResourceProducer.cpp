#include "producers/StorageResourceProducer.h"

#include "craft/AbstractStorage.h"
#include "platform/log/DebugLog.h"
#include "survivors/AbstractResourceCollector.h"

namespace ash {

namespace {
// A survivor that takes again from inside the callback would recurse without bound when
// the take gives nothing; past this depth the take waits for the next frame instead.
constexpr int kMaxNestedTakes = 16;
}  // namespace

void StorageResourceProducer::Awake() {
    AbstractResourceProducer::Awake();
    storage = Ref<AbstractStorage>(GetComponent<AbstractStorage>());
}

bool StorageResourceProducer::CanProduce(ResourceType t) {
    if (!isEnable) return false;
    AbstractStorage* s = storage.get();
    return s && s->CanStorageKeepThisResource(t) && s->HaveStorageResource(t, 1.0f);
}

void StorageResourceProducer::GetResource(ResourceType requiredResourceType, float needCount, ResourceCallback callback,
                                          AbstractResourceCollector* collector) {
    if (callbackDepth_ >= kMaxNestedTakes) {
        StartCoroutine(GiveNextFrame(requiredResourceType, std::move(callback), Ref<AbstractResourceCollector>(collector),
                                     collector != nullptr));
        return;
    }
    GiveNow(requiredResourceType, std::move(callback), Ref<AbstractResourceCollector>(collector), collector != nullptr);
}

Routine StorageResourceProducer::GiveNextFrame(ResourceType type, ResourceCallback callback,
                                               Ref<AbstractResourceCollector> collector, bool hasCollector) {
    co_await NextFrame{};
    GiveNow(type, std::move(callback), std::move(collector), hasCollector);
}

void StorageResourceProducer::GiveNow(ResourceType type, ResourceCallback callback, Ref<AbstractResourceCollector> collector,
                                      bool hasCollector) {
    // a survivor destroyed while its take waited for the next frame takes nothing
    if (hasCollector && !collector.get()) return;
    AbstractStorage* s = storage.get();
    if (!s) {
        Debug::LogError(gameObject()->name() + ": no storage on this object to give stock from");
        return;
    }
    const std::optional<ProduceResource> item = GetCurrentItem(type);
    if (!item) {
        Debug::LogError(gameObject()->name() + " does not give " + std::string(ToString(type)));
        return;
    }
    const float max = s->GetStorageFillingSpace(type);
    const float given = item->produceCount > max ? max : item->produceCount;
    s->TakeStorageResource(type, given);
    // this producer never raises what it has given, so the remainder reported is the
    // stock before this take
    auto it = resourceGiven.find(type);
    const float remaining = max - (it == resourceGiven.end() ? 0.0f : it->second);
    AbstractResourceCollector* taker = collector.get();
    GetResourceProcedure(*item, given, taker);
    if (callback) {
        ++callbackDepth_;
        callback(given, remaining);
        --callbackDepth_;
    }
}

void StorageResourceProducer::DumpState(nlohmann::json& out) const {
    AbstractResourceProducer::DumpState(out);
    out["storage"] = storage ? WriteObjectRef(storage->gameObject()) : nlohmann::json();
}

}  // namespace ash
