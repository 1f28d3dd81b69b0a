#include "ads/MaxSDKHandler.h"

#include "core/Main.h"

namespace ash {

void MaxSDKHandler::Awake() {
    shared = Ref<MaxSDKHandler>(this);
    Main::RegisterSharedObject(this);
}

void MaxSDKHandler::OnDestroy() {
    if (shared == this) shared.reset();
}

}  // namespace ash
