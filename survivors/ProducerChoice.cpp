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
    // One walk in scene order: a city has thousands of producers, and each is looked at
    // once while its data is at hand. The highest priority among producers free for this
    // survivor is the bar; a higher one met later raises it and forgets the nearest so
    // far (none of those met before reach the new bar). Of those at the bar the nearest
    // wins, the first of equals in scene order.
    bool skipStorage = MustSkipStorage(survivor, main, type);  // never fetch from the storage being filled
    bool barSet = false;
    float bar = 0.0f;
    AbstractResourceProducer* chosen = nullptr;
    float best = 0.0f;
    const Vector3 here = survivor.transform()->position();
    for (AbstractResourceProducer* p : producers) {
        // the producer's own flags first: a spent heap is passed over without a look at its object
        if (SurelyCannotProduce(p, type) || !ProducerRegistry::InScene(*p) || !p->CanProduce(type)) continue;
        if (skipStorage && p->GetComponent<AbstractStorage>()) {
            skipStorage = false;  // only the first storage among those that can give the type
            continue;
        }
        const AbstractResourceCollector* holder = p->reservedCollector.get();
        if (holder && holder != &survivor) continue;
        const float priority = PriorityOf(p);
        if (!barSet || priority > bar) {
            bar = priority;
            barSet = true;
            chosen = nullptr;
        }
        if (priority != bar) continue;
        const float d = Vector3::Distance(here, p->transform()->position());
        if (!chosen || d < best) {
            chosen = p;
            best = d;
        }
    }
    if (!barSet || bar < 0.0f) return nullptr;
    return chosen;
}

}  // namespace ash
