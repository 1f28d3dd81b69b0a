#pragma once

namespace ash {

class ComponentRegistry;

/// Registers the craft item and storage components (SimpleStorage,
/// UniqueResourceStorage, TrainResourceStorage, ContainerStorage, StuffStorage).
void RegisterCraftComponents(ComponentRegistry& reg);

}  // namespace ash
