#pragma once
/// The closed producers: containers that are resource producers once open (heaps, boxes,
/// trees and the outline containers). Their tap is the handler's producer tap, their
/// loot and data are the producer's, and they are enabled as producers.

#include <memory>
#include <vector>

#include "producers/AbstractResourceProducer.h"
#include "producers/LootContainerBase.h"

namespace ash {

class ProducerLootContainer : public LootContainerBase<AbstractResourceProducer> {
public:
    ProducerLootContainer() = default;
    /// A copy keeps the designer fields; it is not opening.
    ProducerLootContainer(const ProducerLootContainer& o) : LootContainerBase(o), isNeedTap(o.isNeedTap) {}

    bool isNeedTap = true;  ///< the player must tap it to open it. Designer-set.

    // ---- ILootContainer ----
    /// isHacked and the outline.
    void SetHackedState(bool hacked) override;
    bool IsContainerEnable() override { return isEnable; }
    /// The producer outputs of its designer data.
    std::vector<ProduceResource> GetLootItems() override;
    std::shared_ptr<IScriptableObjectData> GetSOData() override { return SOData; }
    bool IsNeedTap() override { return isNeedTap; }

    /// The opening state, the starting survivor and the producer state.
    void DumpState(nlohmann::json& out) const override;

protected:
    /// The opening's end for the kinds that give portions once open (boxes, the outline
    /// containers): enabled as a producer, opened and redrawn, the opening task gone and
    /// its survivors released at once.
    void OpenAsProducer();
};

}  // namespace ash
