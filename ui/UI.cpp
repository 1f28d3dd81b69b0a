#include "ui/UI.h"

#include "core/Main.h"

namespace ash {

void UI::Awake() {
    shared = Ref<UI>(this);
    Main::RegisterSharedObject(this);
}

void UI::OnDestroy() {
    if (shared == this) shared.reset();
}

}  // namespace ash
