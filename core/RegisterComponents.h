#pragma once

namespace ash {

class ComponentRegistry;

/// Registers the game context (Main, SharedObjects, Logger, IDHelper, IDManager) and the
/// managers that take part in the start-up barrier until their own subsystems register
/// them (ResourceManager, UI, Tutorial, ExpeditionTransportManager, MaxSDKHandler,
/// AdsHandler, ClickablesContainersHandler, ExpeditionHandler, SoundMusic, SavingManager).
void RegisterCoreComponents(ComponentRegistry& reg);

}  // namespace ash
