/*
 * Keeps the seat and passenger bookkeeping of a vehicle and writes its state out as JSON. Seats
 * are counted from the scene and passengers from the live references in collectorsList, both
 * afresh on each call, so no stored counter can drift. CanEnter, GetFreeSpace and DumpState all
 * rest on these two counts.
 */
#include "expeditions/AbstractTransport.h"

#include <algorithm>

#include "core/vocabulary/IResourceProducerExtention.h"
#include "producers/AbstractResourceProducer.h"
#include "survivors/AbstractResourceCollector.h"

namespace ash {

// OnTransportReachedDestination is not copied either, so a copy reports no arrivals until it is
// given its own callback.
AbstractTransport::AbstractTransport(const AbstractTransport& o)
    : MainRefs(o), IIDExtention(o), targetType(o.targetType), pointsFolder(o.pointsFolder), id(o.id) {}

void AbstractTransport::OnTransportExit(AbstractResourceCollector* collector) {
    // Compares by object, removing every entry for this survivor. A null argument would instead
    // drop the entries whose survivor is gone.
    std::erase_if(collectorsList, [&](const Ref<AbstractResourceCollector>& c) { return c.get() == collector; });
}

// The base looks only at the counts, not at who is asking; without a pointsFolder there are 0
// seats and nobody can enter.
bool AbstractTransport::CanEnter(AbstractResourceCollector* collector) { return PassengersCount() < SeatsCount(); }

int AbstractTransport::GetFreeSpace() const { return SeatsCount() - PassengersCount(); }

int AbstractTransport::SeatsCount() const { return pointsFolder ? pointsFolder->childCount() : 0; }

int AbstractTransport::PassengersCount() const {
    // Entries of destroyed survivors stay in the list but resolve to null, so the list's size can
    // exceed this count: 4 entries with 1 destroyed give 3.
    return static_cast<int>(std::count_if(collectorsList.begin(), collectorsList.end(),
                                          [](const Ref<AbstractResourceCollector>& c) { return c.get() != nullptr; }));
}

AbstractResourceProducer* AbstractTransport::GetLoad() const {
    return gameObject() ? gameObject()->GetComponentInChildren<AbstractResourceProducer>(true) : nullptr;
}

namespace {
}  // namespace

void AbstractTransport::DumpState(nlohmann::json& out) const {
    out["id"] = id;
    out["stateIndex"] = stateIndex;
    out["targetPos"] = ToJson(targetPos);
    out["defaultPos"] = ToJson(defaultPos);
    out["defaultRot"] = ToJson(defaultRot);
    out["seats"] = SeatsCount();
    nlohmann::json passengers = nlohmann::json::array();
    // Destroyed passengers are left out, so this array's length agrees with PassengersCount.
    for (const auto& ref : collectorsList)
        if (const AbstractResourceCollector* c = ref.get()) passengers.push_back(c->gameObject()->Path());
    out["passengers"] = std::move(passengers);
    if (AbstractResourceProducer* load = GetLoad()) {
        nlohmann::json l;
        l["object"] = load->gameObject()->Path();
        l["isEnable"] = load->isEnable;
        // Only some producers carry a resource list; for the others the resourcesList key is
        // absent.
        if (auto* ext = dynamic_cast<IResourceProducerExtention*>(load)) {
            nlohmann::json list = nlohmann::json::array();
            for (const CollectablesItemCount& c : ext->GetResourceList())
                list.push_back({{"resourceType", std::string(EnumName(c.resourceType))}, {"count", c.count}});
            l["resourcesList"] = std::move(list);
        }
        out["load"] = std::move(l);
    } else {
        // An explicit null keeps the "load" key present in every dump.
        out["load"] = nullptr;
    }
}

}  // namespace ash
