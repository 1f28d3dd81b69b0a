#include "sound/SoundMusic.h"

#include "core/Main.h"

namespace ash {

void SoundMusic::Awake() {
    shared = Ref<SoundMusic>(this);
    Main::RegisterSharedObject(this);
}

void SoundMusic::OnDestroy() {
    if (shared == this) shared.reset();
}

}  // namespace ash
