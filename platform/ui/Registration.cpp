/*
 * Registers the screen widgets and the localisation table with the registry it is given, in a
 * single call. A new widget type needs its include and a Register line here to be part of that
 * set.
 */
#include "platform/ui/Registration.h"

#include "platform/scene/ComponentRegistry.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/LineRenderer.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/Localization.h"
#include "platform/ui/Panel.h"
#include "platform/ui/ScreenFollower.h"
#include "platform/ui/ScreenRect.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"

namespace ash {

void RegisterUiWidgetComponents(ComponentRegistry& r) {
    r.Register<Text>();
    r.Register<Image>();
    r.Register<Button>();
    r.Register<LineRenderer>();
    r.Register<Canvas>();
    r.Register<ScreenRect>();
    r.Register<Panel>();
    r.Register<Slider>();
    r.Register<Toggle>();
    r.Register<LayoutGroup>();
    r.Register<ScrollRect>();
    r.Register<ScreenFollower>();
    r.Register<LocalizedText>();
    // Registered as an asset, not a component: tables sit among the scene's assets, where
    // LocalizationSystem finds them by kind.
    r.RegisterAsset<LocalizationTable>();
}

}  // namespace ash
