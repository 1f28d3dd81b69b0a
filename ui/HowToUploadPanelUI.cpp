/*
 * Turns two sliders into a delivery order for a train fill item. SetParameters has to run first:
 * it keeps the caller and its fill item, caps each slider through MaxLoad and wires it to
 * OnValueChanged, which gates the OK button. OnClickOKBtn reads the sliders back into a need list,
 * hands that to UI::CraftItem1 and leaves through OnClickCancelBtn, so both answers share one way
 * of closing.
 */
#include "ui/HowToUploadPanelUI.h"

#include <algorithm>

#include "ads/MaxSDKHandler.h"
#include "core/Main.h"
#include "core/vocabulary/IScriptableObjectData.h"
#include "craft/AbstractStorage.h"
#include "craft/ItemImprovement.h"
#include "platform/log/DebugLog.h"
#include "platform/ui/Panel.h"
#include "ui/PanelControls.h"
#include "ui/UI.h"

namespace ash {

float HowToUploadPanelUI::MaxLoad(ResourceType fillItem, ResourceType resource) {
    Main* m = main ? main.get() : Main::shared(*this);
    ItemImprovement* item = m ? m->GetCraftItemImprovement(fillItem) : nullptr;
    if (!item) return 0.0f;
    const std::shared_ptr<IScriptableObjectData> data = item->GetSOData();
    const std::vector<NeedResource> needs = data ? data->GetNeedResourceList() : std::vector<NeedResource>{};
    const float need = needs.empty() ? 0.0f : needs.front().collectablesItemCount.count;
    AbstractStorage* storage = m->GetStorageWithThisResource(resource);
    const float stock = storage ? storage->GetStorageFillingSpace(resource) : 0.0f;
    // The upper bound is raised to at least 0 because std::clamp is undefined when it lies below
    // the lower one. With a first need of 50, 20 received and 12 in stock, the missing 30 is cut
    // to 12; with 60 received, -10 becomes 0.
    return std::clamp(need - item->GetAlreadyCollectedResource(resource), 0.0f, std::max(stock, 0.0f));
}

void HowToUploadPanelUI::SetParameters(GameObject* callerObject, Transform*) {
    SetRefs();
    caller = Ref<GameObject>(callerObject);
    fillCraftItem = Ref<ItemImprovement>(callerObject ? callerObject->GetComponent<ItemImprovement>() : nullptr);
    Main* m = main ? main.get() : Main::shared(*this);
    const ResourceType type = fillCraftItem && m ? m->GetResourceType(fillCraftItem.get()) : ResourceType::none;
    // Without a fill item the type is none, so neither slider is shown and OnClickOKBtn orders
    // nothing.
    if (!fillCraftItem) Debug::LogError("HowToUploadPanelUI: the caller carries no fill item");
    const struct {
        Slider* slider;
        ResourceType fillItem, resource;
    } rows[] = {{foodSlider.get(), ResourceType::trainFillFood, ResourceType::food},
                {fuelSlider.get(), ResourceType::trainFillFuel, ResourceType::fuel}};
    for (const auto& r : rows) {
        if (!r.slider) continue;
        CallOnSliderChange(r.slider, this, &HowToUploadPanelUI::OnValueChanged);
        r.slider->SetShown(type == r.fillItem);
        // The hidden slider is zeroed too, because OnClickOKBtn reads both without asking which
        // one is shown. The reset is silent; the one OnValueChanged call after the loop refreshes
        // the button for both rows.
        r.slider->SetValueWithoutNotify(0.0f);
        r.slider->SetMaxValue(MaxLoad(r.fillItem, r.resource));
    }
    OnValueChanged();
}

void HowToUploadPanelUI::OnValueChanged() {
    const bool any = (foodSlider && foodSlider->GetValue() > 0.0f) || (fuelSlider && fuelSlider->GetValue() > 0.0f);
    if (Button* b = okBtn.get()) b->interactable = any;
}

void HowToUploadPanelUI::OnClickOKBtn() {
    std::vector<NeedResource> list;
    // A missing slider or one at 0 adds no entry, and an empty list places no order, though the
    // panel still closes.
    auto add = [&](const Ref<Slider>& s, ResourceType t) {
        if (!s || s->GetValue() <= 0.0f) return;
        NeedResource n;
        n.collectablesItemCount = {t, s->GetValue()};
        list.push_back(n);
    };
    add(foodSlider, ResourceType::food);
    add(fuelSlider, ResourceType::fuel);
    UI* u = ui ? ui.get() : UI::shared(*this);
    if (!list.empty() && u && fillCraftItem) u->CraftItem1(fillCraftItem.get(), caller ? caller->transform() : nullptr, list);
    OnClickCancelBtn();
}

void HowToUploadPanelUI::OnClickCancelBtn() {
    UI* u = ui ? ui.get() : UI::shared(*this);
    if (GameObject* p = u ? u->howToUploadPanel.get() : nullptr) TogglePanel(*p);
    if (MaxSDKHandler* ads = maxSDKHandler ? maxSDKHandler.get() : MaxSDKHandler::shared(*this)) ads->ShowVideoAd();
}

bool HowToUploadPanelUI::CallMethod(std::string_view name) {
    static const std::pair<std::string_view, void (HowToUploadPanelUI::*)()> kBindings[] = {{"OnValueChanged", &HowToUploadPanelUI::OnValueChanged}, {"OnClickOKBtn", &HowToUploadPanelUI::OnClickOKBtn}, {"OnClickCancelBtn", &HowToUploadPanelUI::OnClickCancelBtn}};
    return CallByName(this, name, kBindings) || MainRefs::CallMethod(name);
}

void HowToUploadPanelUI::DumpState(nlohmann::json& out) const {
    out["fillCraftItem"] = fillCraftItem ? nlohmann::json(fillCraftItem->gameObject()->Path()) : nlohmann::json();
    out["food"] = foodSlider ? foodSlider->GetValue() : 0.0f;
    out["fuel"] = fuelSlider ? fuelSlider->GetValue() : 0.0f;
}

}  // namespace ash
