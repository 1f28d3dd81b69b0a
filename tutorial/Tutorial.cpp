#include "tutorial/Tutorial.h"

#include "core/Main.h"

namespace ash {

void Tutorial::Awake() {
    shared = Ref<Tutorial>(this);
    Main::RegisterSharedObject(this);
}

void Tutorial::OnDestroy() {
    if (shared == this) shared.reset();
}

}  // namespace ash
