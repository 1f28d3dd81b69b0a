#include "ads/AdsHandler.h"

#include "core/Main.h"

namespace ash {

void AdsHandler::Awake() {
    shared = Ref<AdsHandler>(this);
    Main::RegisterSharedObject(this);
}

void AdsHandler::OnDestroy() {
    if (shared == this) shared.reset();
}

}  // namespace ash
