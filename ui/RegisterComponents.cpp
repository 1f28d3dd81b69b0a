#include "ui/RegisterComponents.h"

#include "platform/scene/ComponentRegistry.h"
#include "ui/AirdropPanelUI.h"
#include "ui/BigLootContainerUI.h"
#include "ui/CraftFillerUI.h"
#include "ui/CraftItemUI.h"
#include "ui/CraftPanelUI.h"
#include "ui/CraftTaskPanelUI.h"
#include "ui/TapPanel.h"
#include "ui/TrainCraftTaskPanelUI.h"
#include "ui/TrainItemPanelMiniUI.h"

namespace ash {

void RegisterUiComponents(ComponentRegistry& reg) {
    reg.Register<BigLootContainerUI>();
    reg.Register<TapPanel>();
    reg.Register<AirdropPanelUI>();
    reg.Register<CraftTaskPanelUI>();
    reg.Register<CraftPanelUI>();
    reg.Register<CraftFillerUI>();
    reg.Register<CraftItemUI>();
    reg.Register<TrainCraftTaskPanelUI>();
    reg.Register<TrainItemPanelMiniUI>();
    reg.Register<TruckPartsIconsPanelUI>();
}

}  // namespace ash
