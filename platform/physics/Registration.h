#pragma once
/// Puts the physics components (colliders, Rigidbody) into the registry scene files use.

namespace ash {
class ComponentRegistry;
void RegisterPhysicsComponents(ComponentRegistry& registry);
}  // namespace ash
