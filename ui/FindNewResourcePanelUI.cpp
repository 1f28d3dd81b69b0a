/*
 * Passes an OK press, which arrives by binding name through CallMethod, on to the tutorial runner,
 * and signals nothing while no tutorial is active.
 */
#include "ui/FindNewResourcePanelUI.h"

#include "core/vocabulary/ITutorial.h"

namespace ash {

void FindNewResourcePanelUI::OnClickOkBtn() {
    if (!main) SetRefs();
    ITutorial* t = TutorialRunner();
    if (t && t->IsTutorialActive()) t->SignalCurrentStep();
}

bool FindNewResourcePanelUI::CallMethod(std::string_view name) {
    if (name == "OnClickOkBtn") {
        OnClickOkBtn();
        return true;
    }
    return MainRefs::CallMethod(name);
}

}  // namespace ash
