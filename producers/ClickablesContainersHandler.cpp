#include "producers/ClickablesContainersHandler.h"

#include "core/Main.h"

namespace ash {

void ClickablesContainersHandler::Awake() {
    shared = Ref<ClickablesContainersHandler>(this);
    Main::RegisterSharedObject(this);
}

void ClickablesContainersHandler::OnDestroy() {
    if (shared == this) shared.reset();
}

}  // namespace ash
