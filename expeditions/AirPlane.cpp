#include "expeditions/AirPlane.h"

#include "core/vocabulary/ISoundMusic.h"

namespace ash {

void AirPlane::Start() {
    MainRefs::Start();
    if (ISoundMusic* s = soundMusic.get()) s->PlayStopLoopSound(SoundType::heliEngine, true, this);
}

void AirPlane::FixedUpdate() {
    if (Transform* p = propeller.get())
        p->SetLocalRotation(p->localRotation() * Quaternion::AngleAxis(kRotorDegreesPerStep, Vector3::up()));
    if (Transform* p = propeller1.get())
        p->SetLocalRotation(p->localRotation() * Quaternion::AngleAxis(kRotorDegreesPerStep, Vector3::right()));
}

}  // namespace ash
