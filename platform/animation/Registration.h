#pragma once
/// Puts the animation components (Animator, ParticleSystem) and the AnimatorController
/// asset kind into the registry scene files use.

namespace ash {
class ComponentRegistry;
void RegisterAnimationComponents(ComponentRegistry& registry);
}  // namespace ash
