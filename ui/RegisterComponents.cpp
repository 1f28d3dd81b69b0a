/*
 * Hands each listed UI component type to the caller's registry through one templated Register
 * call. The registry is borrowed for the length of the call and nothing is kept here. Because the
 * template is instantiated per class, a type added to the list needs its class visible in this
 * unit as well as its own line.
 */
#include "ui/RegisterComponents.h"

#include "platform/scene/ComponentRegistry.h"
#include "ui/AirdropPanelUI.h"
#include "ui/BigLootContainerUI.h"
#include "ui/CraftFillerUI.h"
#include "ui/CraftItemUI.h"
#include "ui/CraftPanelUI.h"
#include "ui/CraftTaskPanelUI.h"
#include "ui/CollectorImprovePanelUI.h"
#include "ui/FindNewResourcePanelUI.h"
#include "ui/ResourceCountPanelUI.h"
#include "ui/ResourcesPanelUI.h"
#include "ui/TapPanel.h"
#include "ui/AirPlanePanelUI.h"
#include "ui/Comics.h"
#include "ui/ExpeditionPanel.h"
#include "ui/HowToUploadPanelUI.h"
#include "ui/KPPHelpIconUI.h"
#include "ui/KPPUI.h"
#include "ui/RateUs.h"
#include "ui/SettingsPanel.h"
#include "ui/SimplePanel.h"
#include "ui/TooltipScaleUpAnimation.h"
#include "ui/TrainCraftTaskPanelUI.h"
#include "ui/TrainItemPanelMiniUI.h"

namespace ash {

void RegisterUiComponents(ComponentRegistry& reg) {
    reg.Register<BigLootContainerUI>();
    reg.Register<TapPanel>();
    reg.Register<AirdropPanelUI>();
    reg.Register<AirPlanePanelUI>();
    reg.Register<Comics>();
    reg.Register<ExpeditionPanel>();
    reg.Register<HowToUploadPanelUI>();
    reg.Register<KPPHelpIconUI>();
    reg.Register<KPPUI>();
    reg.Register<RateUs>();
    reg.Register<SettingsPanel>();
    reg.Register<SimplePanel>();
    reg.Register<TooltipScaleUpAnimation>();
    reg.Register<CraftTaskPanelUI>();
    reg.Register<CraftPanelUI>();
    reg.Register<CraftFillerUI>();
    reg.Register<CraftItemUI>();
    reg.Register<TrainCraftTaskPanelUI>();
    reg.Register<TrainItemPanelMiniUI>();
    // This class has no include under its own name above, so its declaration has to arrive through
    // one of the other panel headers; keep that in mind when trimming the include list.
    reg.Register<TruckPartsIconsPanelUI>();
    reg.Register<ResourcesPanelUI>();
    reg.Register<ResourceCountPanelUI>();
    reg.Register<FindNewResourcePanelUI>();
    reg.Register<CollectorImprovePanelUI>();
}

}  // namespace ash
