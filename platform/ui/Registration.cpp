#include "platform/ui/Registration.h"

#include "platform/scene/ComponentRegistry.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/LineRenderer.h"
#include "platform/ui/Text.h"

namespace ash {

void RegisterUiWidgetComponents(ComponentRegistry& r) {
    r.Register<Text>();
    r.Register<Image>();
    r.Register<Button>();
    r.Register<LineRenderer>();
}

}  // namespace ash
