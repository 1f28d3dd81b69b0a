#pragma once
/// The tooltip pop-in: at the first frame `container` grows from nothing to 1.15 in
/// 0.3 s and settles to 1 in 0.1 s; then, for as long as it lives, it bobs up by 10 in
/// its parent's units over 0.5 s and back, twice (four legs), and rests 4 s.

#include "platform/routines/Routine.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/GameObject.h"

namespace ash {

class TooltipScaleUpAnimation : public Behaviour {
    ASH_COMPONENT(TooltipScaleUpAnimation)
public:
    static constexpr float kOvershoot = 1.15f;
    static constexpr float kGrowSeconds = 0.3f;
    static constexpr float kSettleSeconds = 0.1f;
    static constexpr float kBob = 10.0f;
    static constexpr float kBobSeconds = 0.5f;
    static constexpr int kBobLegs = 4;
    static constexpr float kRestSeconds = 4.0f;

    TooltipScaleUpAnimation() = default;
    TooltipScaleUpAnimation(const TooltipScaleUpAnimation& o) : Behaviour(o), container(o.container) {}

    Ref<Transform> container;

    template <class F>
    static void Describe(F& f) {
        f.Field("container", &TooltipScaleUpAnimation::container);
    }

    void Start() override;

private:
    Routine Bob();
};

}  // namespace ash
