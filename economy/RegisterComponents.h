#pragma once

namespace ash {

class ComponentRegistry;

/// Registers the designer data asset kinds (RequiredResourcesSO, StorageSO,
/// ResourceProducerSO, CollectorSO).
void RegisterEconomyComponents(ComponentRegistry& reg);

}  // namespace ash
