/*
 * Keeps one sorted list of producers and derives a list per resource type from it on demand. Joins
 * and leaves bump a version number, and a type's list is rebuilt only when its own version
 * differs. Activity is not part of that version, so ProducersFor checks it afresh on each call,
 * and users of RegisteredFor must do so themselves.
 */
#include "producers/ProducerRegistry.h"

#include <algorithm>
#include <typeinfo>

#include "platform/scene/Scene.h"
#include "producers/AbstractResourceProducer.h"
#include "producers/RecoverableResourceProducer.h"

namespace ash {

bool ProducerRegistry::NeverGives(const AbstractResourceProducer& p, ResourceType type) {
    // heaps, scrap piles and bushes answer by the base rules: no output of the type, no
    if (typeid(p) != typeid(RecoverableResourceProducer) || !p.SOData) return false;
    for (const ProduceResource& entry : p.SOData->itemsList)
        if (entry.produceResourceType == type) return false;
    return true;
}

ProducerRegistry& ProducerRegistry::Of(Engine& engine) {
    if (ProducerRegistry* r = engine.FindSystem<ProducerRegistry>()) return *r;
    ProducerRegistry& r = engine.GetSystem<ProducerRegistry>();
    // Inactive producers are included, because they may be activated later without joining again.
    for (AbstractResourceProducer* p : engine.scene().FindObjectsOfType<AbstractResourceProducer>(true)) r.Add(p);
    return r;
}

void ProducerRegistry::Add(AbstractResourceProducer* producer) {
    const GameObject* go = producer->gameObject();
    // Finds the first entry of the same object, then walks past its siblings. With objects 3, 5,
    // 5, 8, a new producer on object 5 goes in just before 8, which keeps both sort keys
    // ascending.
    const auto at = std::lower_bound(all_.begin(), all_.end(), go->creationOrder(),
                                     [](const Entry& e, uint64_t object) { return e.object < object; });
    auto end = at;
    for (; end != all_.end() && end->object == go->creationOrder(); ++end)
        if (end->producer == producer) return;
    all_.insert(end, Entry{go->creationOrder(), ++registered_, producer});
    // A duplicate returns before this point, so the cached lists stay valid.
    ++version_;
}

void ProducerRegistry::OnComponentDestroyed(Component& c) {
    auto* producer = dynamic_cast<AbstractResourceProducer*>(&c);
    if (!producer) return;
    const uint64_t object = c.gameObject()->creationOrder();
    auto it = std::lower_bound(all_.begin(), all_.end(), object, [](const Entry& e, uint64_t o) { return e.object < o; });
    for (; it != all_.end() && it->object == object; ++it)
        if (it->producer == producer) {
            all_.erase(it);
            // Without this bump the cached lists would keep a pointer to the destroyed producer.
            ++version_;
            return;
        }
}

const std::vector<AbstractResourceProducer*>& ProducerRegistry::RegisteredFor(ResourceType type) {
    TypeList& list = byType_[type];
    // A new list has version 0 while the registry starts at 1, so the first request always builds
    // it.
    if (list.version != version_) {
        list.producers.clear();
        for (const Entry& e : all_)
            if (!NeverGives(*e.producer, type)) list.producers.push_back(e.producer);
        list.version = version_;
    }
    return list.producers;
}

bool ProducerRegistry::InScene(const AbstractResourceProducer& p) {
    // a registered producer is alive: it leaves when the scene reports it destroyed, which
    // the scene does before it lets the handles go
    const GameObject* o = p.gameObject();
    return o->activeInHierarchy() && !o->destroyMarked();
}

std::vector<AbstractResourceProducer*> ProducerRegistry::ProducersFor(ResourceType type) {
    const std::vector<AbstractResourceProducer*>& list = RegisteredFor(type);
    std::vector<AbstractResourceProducer*> out;
    out.reserve(list.size());
    for (AbstractResourceProducer* p : list)
        if (InScene(*p)) out.push_back(p);
    return out;
}

}  // namespace ash
