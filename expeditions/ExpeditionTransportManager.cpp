#include "expeditions/ExpeditionTransportManager.h"

#include "core/Main.h"

namespace ash {

void ExpeditionTransportManager::Awake() {
    shared = Ref<ExpeditionTransportManager>(this);
    Main::RegisterSharedObject(this);
}

void ExpeditionTransportManager::OnDestroy() {
    if (shared == this) shared.reset();
}

}  // namespace ash
