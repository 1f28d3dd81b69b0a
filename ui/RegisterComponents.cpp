#include "ui/RegisterComponents.h"

#include "platform/scene/ComponentRegistry.h"
#include "ui/AirdropPanelUI.h"
#include "ui/BigLootContainerUI.h"
#include "ui/TapPanel.h"

namespace ash {

void RegisterUiComponents(ComponentRegistry& reg) {
    reg.Register<BigLootContainerUI>();
    reg.Register<TapPanel>();
    reg.Register<AirdropPanelUI>();
}

}  // namespace ash
