#pragma once
/// Registers the trucks, the plane, the crates and the golden order button.

namespace ash {

class ComponentRegistry;

void RegisterExpeditionComponents(ComponentRegistry& reg);

}  // namespace ash
