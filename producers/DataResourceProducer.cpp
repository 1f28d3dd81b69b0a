/*
 * Fills a producer's resource list from its designer data and writes that list into the state
 * dump.
 */
#include "producers/DataResourceProducer.h"

namespace ash {

void DataResourceProducer::RecordFirstOutput() {
    if (!SOData || SOData->itemsList.empty()) return;
    const ProduceResource& first = SOData->itemsList.front();
    // Appends at the maximum count without looking for an existing entry, so a second call adds a
    // second one.
    resourcesList.emplace_back(first.produceResourceType, first.maxProduceCount);
}

void DataResourceProducer::DumpState(nlohmann::json& out) const {
    AbstractResourceProducer::DumpState(out);
    out["producerType"] = std::string(EnumName(producerType));
    nlohmann::json list = nlohmann::json::array();
    for (const CollectablesItemCount& c : resourcesList)
        list.push_back({{"resourceType", std::string(EnumName(c.resourceType))}, {"count", c.count}});
    out["resourcesList"] = list;
}

}  // namespace ash
