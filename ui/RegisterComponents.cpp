#include "ui/RegisterComponents.h"

#include "platform/scene/ComponentRegistry.h"
#include "ui/BigLootContainerUI.h"
#include "ui/TapPanel.h"

namespace ash {

void RegisterUiComponents(ComponentRegistry& reg) {
    reg.Register<BigLootContainerUI>();
    reg.Register<TapPanel>();
}

}  // namespace ash
