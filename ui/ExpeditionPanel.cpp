/*
 * Lets the player choose an expedition's crew with a slider and sends it off. SetParameters fixes
 * the slider's range from MaxCrew when the panel opens, and OnSliderChanged then turns each
 * position into crew_, the labels and the state of the OK button. OK recomputes crew_, creates the
 * transport and closes the panel; Cancel only closes it. Both ways out go through Close, which
 * also ends the banner begun at opening.
 */
#include "ui/ExpeditionPanel.h"

#include <algorithm>
#include <cmath>

#include "ads/MaxSDKHandler.h"
#include "core/Main.h"
#include "core/vocabulary/ITutorial.h"
#include "craft/AbstractStorage.h"
#include "craft/ItemImprovement.h"
#include "expeditions/ExpeditionHandler.h"
#include "expeditions/ExpeditionTransportManager.h"
#include "platform/loop/Engine.h"
#include "ui/PanelControls.h"
#include "ui/PanelFormat.h"
#include "ui/UI.h"

namespace ash {

// The smallest of three limits wins. With a garage at level 3, a fuel figure of 25 at 10 per
// survivor and 5 survivors, the limits are 3, 2 and 5, so the result is 2. A missing garage or
// Main gives 0.
int ExpeditionPanel::MaxCrew() {
    Main* m = main ? main.get() : Main::shared(*this);
    ExpeditionTransportManager* tm = ExpeditionTransportManager::shared(*this);
    if (!m || !tm) return 0;
    const ItemImprovement* garage = tm->garage.get();
    const int garageLevel = garage ? std::max(garage->level, 0) : 0;
    AbstractStorage* fuelStorage = m->GetStorageWithThisResource(ResourceType::fuel);
    const float fuel = fuelStorage ? fuelStorage->GetStorageFillingSpace(ResourceType::fuel) : 0.0f;
    const float perSurvivor = tm->GetFuelToPersCount();
    // a free expedition is held back by the garage and the crew only
    const double byFuel = perSurvivor > 0.0f ? std::floor(static_cast<double>(fuel) / perSurvivor) : 1e9;
    // Counts only references that still point to an object, so empty entries in the list add no
    // crew.
    const auto survivors = std::count_if(m->resourceCollectorsList.begin(), m->resourceCollectorsList.end(),
                                         [](const auto& c) { return static_cast<bool>(c); });
    const double most = std::min({static_cast<double>(garageLevel), byFuel, static_cast<double>(survivors)});
    return most > 0 ? static_cast<int>(most) : 0;
}

void ExpeditionPanel::SetParameters(GameObject*, Transform*) {
    SetRefs();
    if (Slider* s = slider.get()) {
        CallOnSliderChange(s, this, &ExpeditionPanel::OnSliderChanged);
        s->wholeNumbers = true;
        s->SetMinValue(0.0f);
        s->SetMaxValue(static_cast<float>(MaxCrew()));
    }
    // Called directly so that the labels and button are filled even if setting the range raised no
    // change event.
    OnSliderChanged();
    if (MaxSDKHandler* ads = maxSDKHandler ? maxSDKHandler.get() : MaxSDKHandler::shared(*this)) ads->ShowBanner();
}

void ExpeditionPanel::OnSliderChanged() {
    Slider* s = slider.get();
    if (!s) return;
    // Read from the slider, so the limit stays the one computed at opening.
    const int most = static_cast<int>(s->maxValue);
    // Set without notifying, since a notification would enter this method again.
    if (most <= 0) s->SetValueWithoutNotify(0.0f);
    const int v = most > 0 ? static_cast<int>(s->GetValue()) : 0;
    crew_ = v;
    if (Text* t = countText.get()) t->text = std::to_string(v) + "/" + std::to_string(most);
    if (Button* b = btn.get()) b->interactable = v > 0 && most > 0;
    ExpeditionHandler* h = expeditionHandler ? expeditionHandler.get() : ExpeditionHandler::shared(*this);
    // crew_ and the button are already settled here, so without a handler only the cost and load
    // labels go stale.
    if (!h) return;
    if (Text* t = fuelCountText.get()) t->text = FormatNumber(h->fuelToPersSpendCount * static_cast<float>(v));
    if (Text* t = timeText.get()) t->text = FormatTimeSpan(h->CalculateTime(h->expeditionTimePerPerson * static_cast<float>(v)));
    // The load is read by position: entry 0 is building material and entry 1 parts. A shorter list
    // shows "0".
    const std::vector<CollectablesItemCount> load = h->CalculateResources(v);
    if (Text* t = buildingMaterialText.get()) t->text = load.size() > 0 ? FormatNumber(load[0].count) : "0";
    if (Text* t = partText.get()) t->text = load.size() > 1 ? FormatNumber(load[1].count) : "0";
}

void ExpeditionPanel::OnClickOKBtn() {
    // Takes the slider's position at the moment of the click instead of relying on the last change
    // event.
    OnSliderChanged();
    if (crew_ <= 0) return;
    if (ITutorial* tut = TutorialRunner(); tut && tut->IsTutorialActive()) {
        UI* u = ui ? ui.get() : UI::shared(*this);
        Button* expeditionButton = u ? u->expeditionBtn.get() : nullptr;
        // The step is signalled with the main screen's expedition button, not this panel's OK
        // button.
        tut->SignalCurrentStep(expeditionButton ? expeditionButton->transform() : nullptr);
    }
    if (ExpeditionTransportManager* tm = ExpeditionTransportManager::shared(*this))
        tm->CreateTransportTarget(TrasportTargetType::expedition, crew_);
    Close();
}

void ExpeditionPanel::OnClickCancelBtn() { Close(); }

void ExpeditionPanel::Close() {
    engine().scene().Destroy(gameObject());
    if (MaxSDKHandler* ads = maxSDKHandler ? maxSDKHandler.get() : MaxSDKHandler::shared(*this)) {
        ads->HideBanner();
        ads->ShowVideoAd();
    }
}

bool ExpeditionPanel::CallMethod(std::string_view name) {
    static const std::pair<std::string_view, void (ExpeditionPanel::*)()> kBindings[] = {{"OnSliderChanged", &ExpeditionPanel::OnSliderChanged}, {"OnClickOKBtn", &ExpeditionPanel::OnClickOKBtn}, {"OnClickCancelBtn", &ExpeditionPanel::OnClickCancelBtn}};
    // Names outside the table fall through to the base class.
    return CallByName(this, name, kBindings) || MainRefs::CallMethod(name);
}

void ExpeditionPanel::DumpState(nlohmann::json& out) const {
    out["crew"] = crew_;
    out["maxCrew"] = slider ? static_cast<int>(slider->maxValue) : 0;
}

}  // namespace ash
