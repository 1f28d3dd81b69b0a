/*
 * Carries a purchase from the sliders to the storage. OnEnable finds the checkpoint, sets the
 * maxima, zeroes the sliders and calls OnSliderChanged, which derives prices, labels and button
 * states together. The buy handlers pass the stored foodPrice or fuelPrice to Buy, so these must
 * match the sliders; ResetValues does not notify, which is why both its callers run
 * OnSliderChanged right after it. A purchase also starts RefreshLater, which rereads the maxima.
 */
#include "ui/KPPUI.h"

#include <cmath>

#include "core/Main.h"
#include "core/SharedObjects.h"
#include "craft/AbstractStorage.h"
#include "craft/KPP.h"
#include "platform/log/DebugLog.h"
#include "producers/AbstractResourceProducer.h"
#include "producers/KPPResourceProducer.h"
#include "ui/PanelControls.h"
#include "ui/PanelFormat.h"
#include "ui/UI.h"

namespace ash {

namespace {

float SliderValue(const Ref<Slider>& s) { return s ? s->GetValue() : 0.0f; }

std::string SliderLabel(const Ref<Slider>& s) {
    if (!s) return "0/0";
    return FormatNumber(s->GetValue()) + "/" + FormatNumber(s->maxValue);
}

}  // namespace

void KPPUI::FindCheckpoint() {
    SetRefs();
    Main* m = main ? main.get() : Main::shared(*this);
    // The lookup runs only while kpp is empty, so a reopened panel keeps its reference. A craft
    // item of another class fails the cast and leaves kpp empty, which OnEnable reports.
    if (!kpp && m) kpp = Ref<KPP>(dynamic_cast<KPP*>(m->GetCraftItemImprovement(ResourceType::kpp)));
    if (!resourceProducer) {
        SharedObjects* so = sharedObjects ? sharedObjects.get() : SharedObjects::shared(*this);
        GameObject* tmpl = so ? so->kppProducerPrefab.get() : nullptr;
        // This producer comes from the prefab and serves ExchangeRate only; the amounts on offer
        // come from the checkpoint's own kppResourceProducer.
        if (tmpl) resourceProducer = Ref<AbstractResourceProducer>(tmpl->GetComponentInChildren<AbstractResourceProducer>(true));
    }
    for (Slider* s : {bmSlider.get(), pSlider.get()})
        if (s) {
            s->wholeNumbers = true;
            CallOnSliderChange(s, this, &KPPUI::OnSliderChanged);
        }
}

void KPPUI::OnEnable() {
    FindCheckpoint();
    if (!kpp) {
        Debug::LogError("KPPUI: no checkpoint (kpp craft item) in the scene");
        return;
    }
    SetMaxCount();
    ResetValues();
    OnSliderChanged();
    if (Text* t = titleText.get())
        if (UI* u = ui ? ui.get() : UI::shared(*this)) t->text = u->GetLocalizedNameDescription(kpp->GetSOData().get()).first;
}

void KPPUI::SetMaxCount() {
    KPPResourceProducer* goods = kpp ? kpp->kppResourceProducer.get() : nullptr;
    if (!goods) return;
    // Rounded down because the sliders move in whole steps: 12.7 remaining offers at most 12.
    if (Slider* s = bmSlider.get()) s->SetMaxValue(std::floor(goods->GetRemainResourceCount(ResourceType::buildingMaterial)));
    if (Slider* s = pSlider.get()) s->SetMaxValue(std::floor(goods->GetRemainResourceCount(ResourceType::parts)));
}

void KPPUI::ResetValues() {
    if (Slider* s = bmSlider.get()) s->SetValueWithoutNotify(0.0f);
    if (Slider* s = pSlider.get()) s->SetValueWithoutNotify(0.0f);
}

// A missing producer, data object or tag yields a rate of 0. The price is then 0 as well, which
// disables the buy button and makes Buy refuse, so a lost rate never gives goods away for free.
float KPPUI::ExchangeRate(const char* tag) const {
    const AbstractResourceProducer* p = resourceProducer.get();
    if (!p || !p->SOData) return 0.0f;
    return p->SOData->GetFloatTag(tag).value_or(0.0f);
}

void KPPUI::OnSliderChanged() {
    if (Text* t = bmSliderText.get()) t->text = SliderLabel(bmSlider);
    if (Text* t = pSliderText.get()) t->text = SliderLabel(pSlider);
    const float chosen = SliderValue(bmSlider) + SliderValue(pSlider);
    // The total is rounded up once, not per resource: 3 materials and 4 parts at a rate of 0.3
    // come to 2.1 and cost 3.
    foodPrice = std::ceil(chosen * ExchangeRate("foodExchangeRate"));
    fuelPrice = std::ceil(chosen * ExchangeRate("fuelExchangeRate"));
    if (Text* t = foodPriceText.get()) t->text = FormatNumber(foodPrice);
    if (Text* t = fuelPriceText.get()) t->text = FormatNumber(fuelPrice);
    Main* m = main ? main.get() : Main::shared(*this);
    if (Button* b = foodBuyBtn.get()) b->interactable = foodPrice > 0.0f && m && m->HaveAnyStorageThisResource(ResourceType::food, foodPrice);
    if (Button* b = fuelBuyBtn.get()) b->interactable = fuelPrice > 0.0f && m && m->HaveAnyStorageThisResource(ResourceType::fuel, fuelPrice);
    KPPResourceProducer* goods = kpp ? kpp->kppResourceProducer.get() : nullptr;
    if (!goods) return;
    auto given = [&](ResourceType t) {
        // Uses find because operator[] would add an entry to the goods' map just by asking.
        auto it = goods->resourceGiven.find(t);
        return it != goods->resourceGiven.end() && it->second > 0.0f;
    };
    if (Text* t = recoveryTimeText.get()) t->gameObject()->SetActive(given(ResourceType::buildingMaterial));
    if (Text* t = recoveryTimeText1.get()) t->gameObject()->SetActive(given(ResourceType::parts));
    // The guard avoids dividing by 0 and leaves the earlier text in place. A recoveryTime of 4
    // reads "+0.25/sec", one of 3 "+0.33/sec".
    if (goods->recoveryTime > 0.0f) {
        const std::string rate = "+" + FormatRounded(1.0f / goods->recoveryTime, 2) + "/sec";
        if (Text* t = recoveryTimeText.get()) t->text = rate;
        if (Text* t = recoveryTimeText1.get()) t->text = rate;
    }
}

bool KPPUI::Buy(ResourceType currency, float price) {
    Main* m = main ? main.get() : Main::shared(*this);
    KPP* checkpoint = kpp.get();
    // The button states date from the last OnSliderChanged and the stock may have dropped since,
    // so price and stock are tested again. All refusals come before SpendResource, so a false
    // result means nothing was paid.
    if (!m || !checkpoint || price <= 0.0f || !m->HaveAnyStorageThisResource(currency, price)) return false;
    AbstractStorage* storage = m->GetStorageWithThisResource(currency);
    if (!storage) return false;
    // The chosen amounts are copied out before ResetValues sets the sliders back to 0.
    const float bm = SliderValue(bmSlider);
    const float parts = SliderValue(pSlider);
    storage->SpendResource(currency, price);
    checkpoint->GenerateResources(bm, parts);
    ResetValues();
    OnSliderChanged();
    StartCoroutine(RefreshLater());
    return true;
}

Routine KPPUI::RefreshLater() {
    co_await WaitForSeconds{0.1f};
    // The maxima are reread before the refresh because SliderLabel prints them; in the other order
    // the labels would show the old ones.
    SetMaxCount();
    OnSliderChanged();
}

bool KPPUI::OnClickFoodBuyBtn() { return Buy(ResourceType::food, foodPrice); }

bool KPPUI::OnClickFuelBuyBtn() { return Buy(ResourceType::fuel, fuelPrice); }

// For the buy names, true means only that the name was recognized; whether the purchase went
// through is dropped here.
bool KPPUI::CallMethod(std::string_view name) {
    if (name == "OnSliderChanged") {
        OnSliderChanged();
        return true;
    }
    if (name == "OnClickFoodBuyBtn") {
        OnClickFoodBuyBtn();
        return true;
    }
    if (name == "OnClickFuelBuyBtn") {
        OnClickFuelBuyBtn();
        return true;
    }
    return MainRefs::CallMethod(name);
}

void KPPUI::DumpState(nlohmann::json& out) const {
    out["buildingMaterial"] = SliderValue(bmSlider);
    out["parts"] = SliderValue(pSlider);
    out["foodPrice"] = foodPrice;
    out["fuelPrice"] = fuelPrice;
}

}  // namespace ash
