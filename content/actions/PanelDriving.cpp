/*
 * Plays four game flows through their panels, so that a script meets the same limits as a player.
 * Each flow finds or opens its panel, moves sliders with MoveSlider and presses a button with
 * Press; both helpers ask the control whether it is usable before touching it. Errors travel as
 * text, an empty string meaning success, and a step runs only while the text is still empty. The
 * order matters: open the panel, set the values, then confirm.
 */
#include "content/actions/PanelDriving.h"

#include <cmath>

#include "ads/AdsHandler.h"
#include "expeditions/ExpeditionTransportManager.h"
#include "platform/loop/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Panel.h"
#include "platform/ui/Slider.h"
#include "ui/AirPlanePanelUI.h"
#include "ui/ExpeditionPanel.h"
#include "ui/HowToUploadPanelUI.h"
#include "ui/KPPUI.h"
#include "ui/UI.h"

namespace ash::panels {

namespace {

/// Moves a slider as the player does; "" or why not.
std::string MoveSlider(Slider* s, float value, const char* what) {
    if (!s) return std::string("the panel has no ") + what + " slider";
    if (std::string why = s->WhyNotUsable(); !why.empty()) return std::string("the ") + what + " slider cannot be used (" + why + ")";
    // The value is checked before it is set, so one the player could not choose is reported and
    // the slider keeps its old position.
    if (std::string why = s->CheckPlayerValue(value); !why.empty()) return std::string("the ") + what + " slider: " + why;
    s->SetValue(value);
    return {};
}

/// Presses a button as the player does; "" or why not.
std::string Press(Button* b, const char* what) {
    if (!b) return std::string("the panel has no ") + what + " button";
    if (std::string why = b->WhyNotUsable(); !why.empty()) return std::string("the ") + what + " button cannot be pressed (" + why + ")";
    b->Click();
    return {};
}

/// The button on or below `root` bound to `method`.
Button* BoundButton(GameObject& root, std::string_view method) {
    // The first button bound to the method wins. Null is a fine result to hand on, because Press
    // turns it into a "the panel has no ... button" message.
    for (Button* b : root.GetComponentsInChildren<Button>(false))
        if (b->method == method) return b;
    return nullptr;
}

}  // namespace

bool HasExpeditionPanel(const UI& ui) { return static_cast<bool>(ui.expeditionPanelPrefab); }

std::string StartExpedition(Engine& e, UI& ui, int survivors) {
    ExpeditionTransportManager* m = ExpeditionTransportManager::shared(e);
    if (!m) return "no ExpeditionTransportManager in the scene";
    // the expedition button follows the fleet's state
    if (!m->GetButtonState())
        return "an expedition cannot start now (no garage built, one in process, or a load still on a truck)";
    ExpeditionPanel* panel = nullptr;
    // There are two ways in. With a button on the screen it is pressed, and as Click hands back no
    // panel, the scene is searched and the last one found is taken. Without a button the handler
    // is called directly and returns the panel's object.
    if (Button* b = ui.expeditionBtn.get()) {
        if (std::string err = Press(b, "expedition"); !err.empty()) return err;
        const std::vector<ExpeditionPanel*> open = e.scene().FindObjectsOfType<ExpeditionPanel>();
        panel = open.empty() ? nullptr : open.back();
    } else if (GameObject* panelObject = ui.OnClickExpeditionBtn()) {
        panel = panelObject->GetComponent<ExpeditionPanel>();
    }
    if (!panel) return "the expedition panel did not open (see the log)";
    // From here the panel is open, so any error must also cancel it; an early return would leave
    // it standing. The first error is the one reported.
    std::string err = MoveSlider(panel->slider.get(), static_cast<float>(survivors), "crew");
    if (err.empty()) err = Press(panel->btn.get(), "OK");
    if (!err.empty()) panel->OnClickCancelBtn();  // the player gives up
    return err;
}

std::string AnswerAirdrop(Engine& e, UI& ui, bool accept, bool& handled) {
    GameObject* offer = ui.airPlanePanel.get();
    AirPlanePanelUI* panel = offer ? offer->GetComponentInChildren<AirPlanePanelUI>(true) : nullptr;
    // Set as soon as the panel exists, even if the answer then fails. It lets the caller tell an
    // empty string meaning "no panel here" from one meaning "answered".
    handled = panel != nullptr;
    if (!panel) return {};
    AdsHandler* ads = AdsHandler::shared(e);
    // The panel is looked up with inactive ones included, so an offer that is merely hidden ends
    // here with a useful message instead of counting as no panel.
    if (!offer->activeInHierarchy() || !ads || !ads->lastAirdrop) return "no airdrop is on offer (tap the plane first)";
    const char* method = accept ? "OnCreateAirdrop" : "OnCancel";
    return Press(BoundButton(*offer, method), accept ? "accept" : "cancel");
}

std::string TradeAtCheckpoint(KPPUI& market, GameObject& marketPanel, float buildingMaterial, float parts, ResourceType pay) {
    // TogglePanel flips the state, so calling it on an open market would close it.
    if (!marketPanel.activeSelf()) TogglePanel(marketPanel);  // as a tap on the checkpoint does
    std::string err = MoveSlider(market.bmSlider.get(), buildingMaterial, "building material");
    if (err.empty()) err = MoveSlider(market.pSlider.get(), parts, "parts");
    // Anything other than fuel is paid in food. The button and its name in the error text are
    // picked by the same test and must stay in step.
    if (err.empty()) err = Press(pay == ResourceType::fuel ? market.fuelBuyBtn.get() : market.foodBuyBtn.get(),
                                 pay == ResourceType::fuel ? "fuel buy" : "food buy");
    return err;
}

std::string LoadTrain(Engine&, UI& ui, GameObject& fillItem, float food, float fuel) {
    GameObject* panelObject = ui.howToUploadPanel.get();
    HowToUploadPanelUI* panel = panelObject ? panelObject->GetComponentInChildren<HowToUploadPanelUI>(true) : nullptr;
    if (!panel) return "the screen has no train loading panel (howToUploadPanel of UI with a HowToUploadPanelUI)";
    // the train craft panel's load button: the loading panel opens for that filling
    if (!panelObject->activeSelf()) TogglePanel(*panelObject);
    // The panel is tied to the filling before a slider moves, so that the values and the OK press
    // below belong to this item.
    panel->SetParameters(&fillItem, fillItem.transform());
    std::string err;
    // An amount of zero or less leaves its slider alone, so a panel lacking that slider still
    // works: food 50 with fuel 0 needs only the food slider. The untouched slider keeps whatever
    // value the panel gave it, and OK is pressed even when both are skipped.
    if (food > 0.0f) err = MoveSlider(panel->foodSlider.get(), food, "food");
    if (err.empty() && fuel > 0.0f) err = MoveSlider(panel->fuelSlider.get(), fuel, "fuel");
    if (err.empty()) err = Press(panel->okBtn.get(), "OK");
    if (!err.empty()) panel->OnClickCancelBtn();
    return err;
}

}  // namespace ash::panels
