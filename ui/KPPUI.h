#pragma once
/// The checkpoint market (the screen's kppPanel): two whole-number sliders choose how
/// many building materials and parts to buy from the checkpoint's goods (up to what they
/// hold now), the price shows in food and in fuel (the chosen total × the goods
/// template's "foodExchangeRate" / "fuelExchangeRate", rounded up), and a buy button for
/// each currency is usable exactly when its price is above 0 and the storages hold it.
/// A purchase takes the price from the storage, has the checkpoint put the goods down,
/// resets the sliders and recomputes the maxima 0.1 s later. The refill labels show
/// while the goods are refilling what was bought.

#include "core/MainRefs.h"
#include "platform/routines/Routine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "producers/ICheckpointPanel.h"

namespace ash {

class AbstractResourceProducer;
class KPP;

class KPPUI : public MainRefs, public ICheckpointPanel {
    ASH_COMPONENT(KPPUI)
public:
    KPPUI() = default;
    /// A copy keeps the designer fields only.
    KPPUI(const KPPUI& o)
        : MainRefs(o), ICheckpointPanel(o), bmSlider(o.bmSlider), pSlider(o.pSlider), bmSliderText(o.bmSliderText),
          pSliderText(o.pSliderText), foodPriceText(o.foodPriceText), fuelPriceText(o.fuelPriceText),
          recoveryTimeText(o.recoveryTimeText), recoveryTimeText1(o.recoveryTimeText1), titleText(o.titleText),
          foodBuyBtn(o.foodBuyBtn), fuelBuyBtn(o.fuelBuyBtn) {}

    Ref<Slider> bmSlider, pSlider;  ///< building materials, parts to buy
    Ref<Text> bmSliderText, pSliderText, foodPriceText, fuelPriceText;
    Ref<Text> recoveryTimeText, recoveryTimeText1;  ///< refill rate of building materials, of parts
    Ref<Text> titleText;
    Ref<Button> foodBuyBtn, fuelBuyBtn;
    // ---- state ----
    Ref<KPP> kpp;                                    ///< the checkpoint, found on first use
    Ref<AbstractResourceProducer> resourceProducer;  ///< the checkpoint goods template's producer
    float foodPrice = 0.0f;
    float fuelPrice = 0.0f;

    template <class F>
    static void Describe(F& f) {
        f.Field("bmSlider", &KPPUI::bmSlider);
        f.Field("pSlider", &KPPUI::pSlider);
        f.Field("bmSliderText", &KPPUI::bmSliderText);
        f.Field("pSliderText", &KPPUI::pSliderText);
        f.Field("foodPriceText", &KPPUI::foodPriceText);
        f.Field("fuelPriceText", &KPPUI::fuelPriceText);
        f.Field("recoveryTimeText", &KPPUI::recoveryTimeText);
        f.Field("recoveryTimeText1", &KPPUI::recoveryTimeText1);
        f.Field("titleText", &KPPUI::titleText);
        f.Field("foodBuyBtn", &KPPUI::foodBuyBtn);
        f.Field("fuelBuyBtn", &KPPUI::fuelBuyBtn);
    }

    /// Shown: references, the checkpoint on first use, the maxima, both sliders at 0,
    /// the prices, and the title (the checkpoint's localized name).
    void OnEnable() override;
    /// The sliders' maxima = the goods' remaining building materials and parts.
    void SetMaxCount() override;
    /// Labels, prices, buy buttons and refill labels for the sliders' values.
    void OnSliderChanged() override;
    /// Both sliders to 0.
    void ResetValues();
    /// Pays in food; false (nothing happens) when the price is 0 or the storages lack it.
    bool OnClickFoodBuyBtn();
    /// Pays in fuel; false as above.
    bool OnClickFuelBuyBtn();
    /// Answers "OnSliderChanged", "OnClickFoodBuyBtn", "OnClickFuelBuyBtn".
    bool CallMethod(std::string_view name) override;
    void DumpState(nlohmann::json& out) const override;

private:
    /// Finds the checkpoint and the goods template when not known yet.
    void FindCheckpoint();
    bool Buy(ResourceType currency, float price);
    Routine RefreshLater();
    float ExchangeRate(const char* tag) const;
};

}  // namespace ash
