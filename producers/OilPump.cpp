/*
 * Polls the loot container every frame and does nothing until it reports hacked. The first hacked
 * frame hands the beam to the tween library, which then drives it alone, while the wheel is turned
 * here and so needs the container to stay present and hacked.
 */
#include "producers/OilPump.h"

#include "core/vocabulary/ILootContainer.h"
#include "platform/loop/Engine.h"

namespace ash {

ILootContainer* OilPump::Container() const {
    GameObject* go = openContainer.get();
    return go ? go->GetComponentInParent<ILootContainer>(true) : nullptr;
}

void OilPump::Update() {
    ILootContainer* c = Container();
    if (!c || !c->IsHacked()) return;
    // The flag is set before the beam is looked up, so a pump without a beam does not retry.
    if (!isWorking) {
        isWorking = true;
        if (Transform* beam = pumpTr.get()) {
            // down to −25°, then rocking between −25° and +25° for ever
            Ref<OilPump> self(this);
            beam_ = Tween::LocalRotate(beam, {-25.0f, 0.0f, 0.0f}, moveDuration)
                        .SetEase(Ease::InOutQuad)
                        .SetTarget(this)
                        .OnComplete([self] {
                            // The callback holds a Ref and looks the pump up again, because it
                            // runs a whole stroke later.
                            OilPump* p = self.get();
                            Transform* t = p ? p->pumpTr.get() : nullptr;
                            if (!t) return;
                            p->beam_ = Tween::LocalRotate(t, {25.0f, 0.0f, 0.0f}, p->moveDuration)
                                           .SetEase(Ease::InOutQuad)
                                           .SetLoops(-1, LoopType::Yoyo)
                                           .SetTarget(p);
                        });
        }
    }
    if (Transform* wheel = pumpWheelTr.get())
        wheel->SetLocalRotation(wheel->localRotation() * Quaternion::AngleAxis(wheelSpeed * Time::deltaTime(), Vector3::right()));
}

// The yoyo loop has no end of its own; SetTarget on both strokes lets this call find them.
void OilPump::OnDestroy() { Tween::KillAll(this); }

void OilPump::DumpState(nlohmann::json& out) const {
    Component::DumpState(out);
    out["isWorking"] = isWorking;
    if (const Transform* beam = pumpTr.get()) {
        const Vector3 e = beam->localEulerAngles();
        out["beamAngles"] = {e.x, e.y, e.z};
    }
}

}  // namespace ash
