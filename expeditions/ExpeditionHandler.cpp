#include "expeditions/ExpeditionHandler.h"

#include "core/Main.h"

namespace ash {

void ExpeditionHandler::Awake() {
    shared = Ref<ExpeditionHandler>(this);
    Main::RegisterSharedObject(this);
}

void ExpeditionHandler::OnDestroy() {
    if (shared == this) shared.reset();
}

}  // namespace ash
