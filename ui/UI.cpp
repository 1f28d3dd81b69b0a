#include "ui/UI.h"

#include "core/Main.h"
#include "core/vocabulary/ICraftPanelUI.h"
#include "platform/log/DebugLog.h"
#include "platform/loop/Engine.h"

namespace ash {

void UI::Awake() {
    engine().managers().Set(this);
    Main::RegisterSharedObject(this);
}

void UI::OnDestroy() {
    engine().managers().Remove(this);
}

GameObject* UI::CreateCraftPanelUI(GameObject* panelTemplate, GameObject* caller, Transform* point, Transform* folder) {
    if (!panelTemplate) {
        Debug::LogError("CreateCraftPanelUI: no panel template");
        return nullptr;
    }
    GameObject* panel = engine().scene().Instantiate(panelTemplate, folder ? folder : tipsFolder.get());
    for (ICraftPanelUI* p : panel->GetComponents<ICraftPanelUI>()) p->SetParameters(caller, point);
    return panel;
}

void UI::ShowAirPlanePanel() {
    if (GameObject* p = airPlanePanel.get()) p->SetActive(!p->activeSelf());
}

void UI::DumpState(nlohmann::json& out) const {
    out["airPlanePanelOpen"] = IsOpen(airPlanePanel.get());
    out["moreExpeditionResourcesForAdsPanelOpen"] = IsOpen(moreExpeditionResourcesForAdsPanel.get());
    DumpResourcePanels(out);
}

}  // namespace ash
