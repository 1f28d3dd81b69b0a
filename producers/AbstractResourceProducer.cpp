/*
 * Offers a producer's resources to the scene's task scheduler and pays them out in timed portions
 * until they run out. Enabling starts OfferWhenLoaded, which waits for the save data and then
 * registers the types that CanProduce accepts. GetResource starts a PortionRoutine, which waits,
 * books the amount in resourceGiven and reports it to the callback. A used-up type leaves the
 * scheduler; once all types are used up, the producer is disabled and its recovery is scheduled.
 */
#include "producers/AbstractResourceProducer.h"

#include <algorithm>

#include "core/Main.h"
#include "craft/AbstractStorage.h"
#include "craft/ItemImprovement.h"
#include "economy/ResourceManager.h"
#include "persistence/SavingManager.h"
#include "platform/loop/Engine.h"
#include "producers/ProducerRegistry.h"
#include "survivors/AbstractResourceCollector.h"

namespace ash {

// Copies the configuration but not resourceGiven or the reserved collector, so a copy does not
// take over what its source has given or who reserved it.
AbstractResourceProducer::AbstractResourceProducer(const AbstractResourceProducer& o)
    : MainRefs(o),
      ISODataHandler(o),
      IIDExtention(o),
      IProducerControl(o),
      SOData(o.SOData),
      animationType(o.animationType),
      isEnable(o.isEnable),
      isMaxCountDependsOnLevel(o.isMaxCountDependsOnLevel),
      level(o.level),
      id(o.id) {}

// ---- engine calls ----

void AbstractResourceProducer::OnAttached() {
    MainRefs::OnAttached();
    GameObject* go = gameObject();
    if (go && !go->isTemplate() && go->scene()) ProducerRegistry::Of(engine()).Add(this);
}

void AbstractResourceProducer::Start() {
    MainRefs::Start();
    // The flag is already true; the call is made for the coroutine that offers the types.
    if (isEnable) SetEnable(true);
}

bool AbstractResourceProducer::CallMethod(std::string_view name) {
    // PortionRoutine passes this same name to Invoke as a string, so a rename must cover both
    // places.
    if (name == "RecoverResource") {
        RecoverResource();
        return true;
    }
    return MainRefs::CallMethod(name);
}

// ---- helpers ----

ResourceManager* AbstractResourceProducer::Scheduler() const {
    // A reference assigned to this producer wins over the scene's shared scheduler.
    return resourceManager ? resourceManager.get() : ResourceManager::shared(*this);
}

bool AbstractResourceProducer::IsLoadComplete() const {
    Main* m = main ? main.get() : Main::shared(*this);
    // a scene without a save manager has nothing to load
    if (!m || !m->savingManager) return true;
    return m->savingManager->isSavingDataLoadComplete;
}

void AbstractResourceProducer::OfferTypes() {
    ResourceManager* rm = Scheduler();
    if (!rm) {
        Debug::LogError(gameObject()->name() + ": no task scheduler in the scene; its resources are not offered");
        return;
    }
    if (!SOData) return;
    // a copy: offering may not change the outputs, but a subclass's CanProduce might look
    const std::vector<ProduceResource> items = SOData->itemsList;
    for (const ProduceResource& item : items)
        if (CanProduce(item.produceResourceType)) rm->AddResourceProducerToList(item.produceResourceType, this);
}

Routine AbstractResourceProducer::OfferWhenLoaded() {
    // the load restores isEnable, level and what was given before anything is offered
    if (!IsLoadComplete()) co_await WaitUntil{[this] { return IsLoadComplete(); }};
    OfferTypes();
}

// ---- availability ----

void AbstractResourceProducer::SetEnable(bool b) {
    isEnable = b;
    // Disabling only clears the flag, which CanProduce tests first; offers already made to the
    // scheduler are not withdrawn here.
    if (b) StartCoroutine(OfferWhenLoaded());
}

std::optional<ProduceResource> AbstractResourceProducer::GetCurrentItem(ResourceType t) {
    if (!SOData) return std::nullopt;
    for (const ProduceResource& entry : SOData->itemsList) {
        if (entry.produceResourceType != t) continue;
        // Works on a clone so that the level-based maximum does not change SOData's own entry.
        // Without a Main, level 3 and a maximum of 10 give 30. If a type is listed twice, the
        // first entry counts.
        ProduceResource copy = entry.Clone();
        if (isMaxCountDependsOnLevel) {
            Main* m = main ? main.get() : Main::shared(*this);
            copy.maxProduceCount = m ? m->HowMuchProducerCanGive(entry.maxProduceCount, level)
                                     : static_cast<float>(level) * entry.maxProduceCount;
        }
        return copy;
    }
    return std::nullopt;
}

float AbstractResourceProducer::GetResourceProduceCount(ResourceType t) {
    if (!SOData) return 0.0f;
    for (const ProduceResource& entry : SOData->itemsList)
        if (entry.produceResourceType == t) return entry.produceCount;
    return 0.0f;
}

float AbstractResourceProducer::GetRemainResourceCount(ResourceType t) {
    const std::optional<ProduceResource> item = GetCurrentItem(t);
    if (!item) return 0.0f;
    float& given = resourceGiven[t];  // created with 0 when absent
    // With a maximum of 30 and 12 given, 18 remain. The result is negative when the maximum has
    // dropped below what was given, so callers compare with 0 instead of testing for equality.
    return item->maxProduceCount - given;
}

float AbstractResourceProducer::GetStopDistance(ResourceType t) {
    const std::optional<ProduceResource> item = GetCurrentItem(t);
    // A type this producer does not list gets a distance of 2.
    return item ? item->stopDistance : 2.0f;
}

bool AbstractResourceProducer::CanProduce(ResourceType t) {
    if (!isEnable) return false;
    // Also refuses types that SOData does not list, as their remaining count is 0.
    if (GetRemainResourceCount(t) <= 0.0f) return false;  // nothing (or less) left
    if (!SOData) return false;
    Main* m = main ? main.get() : Main::shared(*this);
    // every output up to the matching one must have its tool and stock: a producer whose
    // first output needs a tool refuses all its types until the tool is there
    for (const ProduceResource& entry : SOData->itemsList) {
        if (entry.needResource) {
            const CollectablesItemCount& need = entry.needResource->collectablesItemCount;
            if (m) {
                ItemImprovement* tool = m->GetCraftItemImprovement(need.resourceType);
                if (tool && tool->level < entry.needResource->needResourceLevel) return false;
            }
            // With the type none an entry asks for no stock, though the tool level above still
            // counts.
            if (need.resourceType != ResourceType::none) {
                bool stocked = false;
                // Each enabled storage is asked for the whole count, so amounts spread over
                // several storages are not added up. Without a Main there is no storage to ask and
                // the need stays unmet.
                if (m)
                    for (const Ref<AbstractStorage>& s : m->storageList)
                        if (s && s->IsEnable() && s->HaveStorageResource(need.resourceType, need.count)) {
                            stocked = true;
                            break;
                        }
                if (!stocked) return false;
            }
        }
        // Reached once this entry's own needs are met, so the order of itemsList matters: with
        // outputs A and B, asking for B checks A's needs too, while asking for A does not look at
        // B's.
        if (entry.produceResourceType == t) return true;
    }
    return false;
}

// ---- taking ----

void AbstractResourceProducer::GetResource(ResourceType requiredResourceType, float needCount, ResourceCallback callback,
                                           AbstractResourceCollector* collector) {
    const std::optional<ProduceResource> item = GetCurrentItem(requiredResourceType);
    if (!item) {
        // survivors only ask for types that passed CanProduce
        Debug::LogError(gameObject()->name() + " does not give " + std::string(ToString(requiredResourceType)));
        // The callback is not called on this path.
        return;
    }
    // Whether a collector was given is passed on separately, because after the wait an empty
    // reference could mean either none or a destroyed one.
    StartCoroutine(PortionRoutine(*item, needCount, std::move(callback), Ref<AbstractResourceCollector>(collector),
                                  collector != nullptr));
}

Routine AbstractResourceProducer::PortionRoutine(ProduceResource item, float needCount, ResourceCallback callback,
                                                 Ref<AbstractResourceCollector> collector, bool hasCollector) {
    // The item is a by-value copy kept in the coroutine, so it outlives the wait whatever happens
    // to the list it came from.
    co_await WaitForSeconds{item.produceTime};

    // a survivor destroyed during the wait takes nothing: what it would have got stays here
    if (hasCollector && !collector.get()) co_return;
    const ResourceType type = item.produceResourceType;
    // the level may have risen during the wait: the portion counts against today's maximum
    if (isMaxCountDependsOnLevel)
        if (const std::optional<ProduceResource> now = GetCurrentItem(type)) item.maxProduceCount = now->maxProduceCount;

    // several portions may run at once: each books only after its own wait, so their sum
    // never exceeds the maximum
    const float need = std::clamp(needCount, 0.0f, std::max(0.0f, item.produceCount));
    float& given = resourceGiven[type];
    float canGive = need;
    // The last portion is cut to what is left: with a maximum of 10, 8 given and a need of 5, 10 -
    // 13 is below 0, so 2 are given and 0 remain.
    if (item.maxProduceCount - (given + need) <= 0.0f) canGive = item.maxProduceCount - given;
    canGive = std::max(0.0f, canGive);  // never below nothing, even when more was given than now fits
    given += canGive;
    const float remaining = item.maxProduceCount - given;

    // Withdrawn before the callback runs, so a collector that looks for new work there is not sent
    // back for a used-up type.
    if (remaining <= 0.0f)
        if (ResourceManager* rm = Scheduler()) rm->RemoveResourceProducerFromList(type, this);

    // Null when the request named no collector.
    AbstractResourceCollector* taker = collector.get();
    GetResourceProcedure(item, canGive, taker);
    if (callback) callback(canGive, remaining);

    if (remaining > 0.0f) co_return;
    // One type with stock left keeps the whole producer enabled.
    if (SOData)
        for (const ProduceResource& entry : SOData->itemsList)
            if (GetRemainResourceCount(entry.produceResourceType) > 0.0f) co_return;

    isEnable = false;
    ResourceIsEmpty();
    // Without SOData the recovery is scheduled with a delay of 0 seconds.
    Invoke("RecoverResource", SOData ? SOData->recoveryTime : 0.0f);
}

void AbstractResourceProducer::ResourceIsEmpty() {
    if (GameObject* go = gameObject()) go->SetActive(false);
    isEnable = false;
}

// ---- dump ----

void AbstractResourceProducer::DumpState(nlohmann::json& out) const {
    Component::DumpState(out);  // the designer fields
    // GetCurrentItem is not const but changes nothing here. The given amounts are read with find,
    // as GetRemainResourceCount would add missing entries and a dump must not alter the state.
    auto* self = const_cast<AbstractResourceProducer*>(this);
    out["id"] = id;
    out["producerClass"] = TypeName();
    out["isEnable"] = isEnable;
    out["level"] = level;
    out["priority"] = SOData ? SOData->priority : 0.0f;
    nlohmann::json items = nlohmann::json::array();
    if (SOData) {
        for (const ProduceResource& entry : SOData->itemsList) {
            const ResourceType t = entry.produceResourceType;
            auto it = resourceGiven.find(t);
            const std::optional<ProduceResource> cur = self->GetCurrentItem(t);
            items.push_back({{"type", std::string(ToString(t))},
                             {"given", it == resourceGiven.end() ? 0.0f : it->second},
                             {"remaining", cur ? cur->maxProduceCount - (it == resourceGiven.end() ? 0.0f : it->second)
                                               : 0.0f}});
        }
    }
    out["resources"] = items;
    out["reservedCollector"] = reservedCollector ? WriteObjectRef(reservedCollector->gameObject()) : nlohmann::json();
}

}  // namespace ash
