#pragma once

namespace ash {

class ComponentRegistry;

/// Registers the resource producer components (StorageResourceProducer and the other
/// members of the producer family).
void RegisterProducersComponents(ComponentRegistry& reg);

}  // namespace ash
