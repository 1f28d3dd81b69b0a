/*
 * Grows the container from zero past its final size, settles it at scale 1, then starts a bobbing
 * loop that runs until the container is gone.
 */
#include "ui/TooltipScaleUpAnimation.h"

#include "platform/tween/Tween.h"

namespace ash {

void TooltipScaleUpAnimation::Start() {
    Transform* c = container.get();
    if (!c) return;
    c->SetLocalScale({0.0f, 0.0f, 0.0f});
    Ref<TooltipScaleUpAnimation> self(this);  // the pop-in may outlive this behaviour
    Tween::Scale(c, kOvershoot, kGrowSeconds).SetTarget(c).OnComplete([self, c] {
        Tween::Scale(c, 1.0f, kSettleSeconds).SetTarget(c).OnComplete([self] {
            if (TooltipScaleUpAnimation* a = self.get()) a->StartCoroutine(a->Bob());
        });
    });
}

Routine TooltipScaleUpAnimation::Bob() {
    while (Transform* c = container.get()) {
        Tween::LocalMoveY(c, kBob, kBobSeconds).SetRelative().SetLoops(kBobLegs, LoopType::Yoyo).SetTarget(c);
        // The wait spans all the bob's legs plus a rest, so one bob ends before the next begins.
        co_await WaitForSeconds{kBobSeconds * kBobLegs + kRestSeconds};
    }
}

}  // namespace ash
