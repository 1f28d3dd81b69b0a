/*
 * Registers the two components through Register and the controller through RegisterAsset, as it is
 * an asset, not a component.
 */
#include "platform/animation/Registration.h"

#include "platform/animation/Animator.h"
#include "platform/animation/ParticleSystem.h"
#include "platform/scene/ComponentRegistry.h"

namespace ash {

void RegisterAnimationComponents(ComponentRegistry& r) {
    r.Register<Animator>();
    r.Register<ParticleSystem>();
    r.RegisterAsset<AnimatorController>();
}

}  // namespace ash
