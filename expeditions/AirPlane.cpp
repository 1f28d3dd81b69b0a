/*
 * Starts the looping engine sound after the base start has run, then gives both rotors a fixed
 * turn each physics step.
 */
#include "expeditions/AirPlane.h"

#include "core/vocabulary/ISoundMusic.h"

namespace ash {

void AirPlane::Start() {
    MainRefs::Start();
    if (ISoundMusic* s = soundMusic.get()) s->PlayStopLoopSound(SoundType::heliEngine, true, this);
}

void AirPlane::FixedUpdate() {
    // the turn of one step is the same every step
    static const Quaternion kMainTurn = Quaternion::AngleAxis(kRotorDegreesPerStep, Vector3::up());
    static const Quaternion kTailTurn = Quaternion::AngleAxis(kRotorDegreesPerStep, Vector3::right());
    // Multiplying on the right turns about the rotor's own axis; 500 degrees leaves it 500 - 360 =
    // 140 degrees further round.
    if (Transform* p = propeller.get()) p->SetLocalRotation(p->localRotation() * kMainTurn);
    if (Transform* p = propeller1.get()) p->SetLocalRotation(p->localRotation() * kTailTurn);
}

}  // namespace ash
