#include "survivors/ProducerChoice.h"

#include <algorithm>
#include <type_traits>
#include <typeinfo>

#include "core/Main.h"
#include "craft/AbstractStorage.h"
#include "economy/ResourceProducerSO.h"
#include "producers/AbstractResourceProducer.h"
#include "producers/ProducerRegistry.h"
#include "producers/RecoverableResourceProducer.h"
#include "survivors/AbstractResourceCollector.h"

namespace ash {

namespace {
float PriorityOf(const AbstractResourceProducer* p) { return p->SOData ? p->SOData->priority : 0.0f; }

// Heaps, scrap piles and bushes answer CanProduce by the base rules, which say no at once,
// and touch nothing, for a producer switched off or without an output of the type; a city
// has thousands of them, most of another type, and asking each costs a copy of its output.
static_assert(std::is_same_v<decltype(&RecoverableResourceProducer::CanProduce), bool (AbstractResourceProducer::*)(ResourceType)>);
static_assert(std::is_same_v<decltype(&RecoverableResourceProducer::GetRemainResourceCount),
                             float (AbstractResourceProducer::*)(ResourceType)>);
static_assert(std::is_same_v<decltype(&RecoverableResourceProducer::GetCurrentItem),
                             std::optional<ProduceResource> (AbstractResourceProducer::*)(ResourceType)>);

bool SurelyCannotProduce(const AbstractResourceProducer* p, ResourceType type) {
    if (typeid(*p) != typeid(RecoverableResourceProducer)) return false;  // other rules: ask it
    return !p->isEnable || !p->SOData || ProducerRegistry::NeverGives(*p, type);
}
}  // namespace

bool MustSkipStorage(const AbstractResourceCollector& survivor, Main* main, ResourceType type) {
    const bool fillingStorage = survivor.managerParams && !survivor.managerParams->collectResourceTask;
    const bool destinationKeepsType =
        main && survivor.craftItemPoint && survivor.craftItemPoint.get() == main->GetStorageWithThisResource(type);
    return fillingStorage || destinationKeepsType;
}

AbstractResourceProducer* ChooseProducer(const AbstractResourceCollector& survivor, ResourceType type,
                                         const std::vector<AbstractResourceProducer*>& producers, Main* main) {
    std::vector<AbstractResourceProducer*> candidates;
    for (AbstractResourceProducer* p : producers)
        if (!SurelyCannotProduce(p, type) && p->CanProduce(type)) candidates.push_back(p);

    // never fetch from the storage being filled
    if (MustSkipStorage(survivor, main, type)) {
        for (auto it = candidates.begin(); it != candidates.end(); ++it)
            if ((*it)->GetComponent<AbstractStorage>()) {
                candidates.erase(it);
                break;
            }
    }

    // the highest priority among producers free for this survivor is the bar; of those at
    // the bar the nearest wins, the first of equals in scene order (one pass, no sort)
    const auto freeFor = [&survivor](const AbstractResourceProducer* p) {
        const AbstractResourceCollector* holder = p->reservedCollector.get();
        return !holder || holder == &survivor;
    };
    bool barSet = false;
    float bar = 0.0f;
    for (const AbstractResourceProducer* p : candidates)
        if (freeFor(p) && (!barSet || PriorityOf(p) > bar)) {
            bar = PriorityOf(p);
            barSet = true;
        }
    if (!barSet || bar < 0.0f) return nullptr;

    AbstractResourceProducer* chosen = nullptr;
    float best = 0.0f;
    const Vector3 here = survivor.transform()->position();
    for (AbstractResourceProducer* p : candidates) {
        if (!freeFor(p) || PriorityOf(p) != bar) continue;
        const float d = Vector3::Distance(here, p->transform()->position());
        if (!chosen || d < best) {
            chosen = p;
            best = d;
        }
    }
    return chosen;
}

}  // namespace ash
