#pragma once
/// A slider of a screen panel: a value between `minValue` and `maxValue` (whole numbers
/// only when `wholeNumbers`), shown by a fill image. Setting the value clamps (and
/// rounds) it; a change calls the designer binding and then `onValueChanged`. Changing
/// the range keeps the value inside it (a change it causes is announced too). A finger's
/// tap on the slider moves the value to the tapped place.

#include <string>

#include "platform/events/Event.h"
#include "platform/ui/Selectable.h"

namespace ash {

enum class SliderDirection { LeftToRight = 0, RightToLeft = 1, BottomToTop = 2, TopToBottom = 3 };
bool ParseEnumName(std::string_view name, SliderDirection& out);

class Slider : public Selectable {
    ASH_COMPONENT(Slider)
public:
    Slider() = default;
    Slider(const Slider& o)
        : Selectable(o), minValue(o.minValue), maxValue(o.maxValue), wholeNumbers(o.wholeNumbers), value(o.value),
          direction(o.direction), fillImage(o.fillImage) {}

    float minValue = 0.0f;
    float maxValue = 1.0f;
    bool wholeNumbers = false;
    /// Designer start value; read it through GetValue in code.
    float value = 0.0f;
    SliderDirection direction = SliderDirection::LeftToRight;
    /// The image whose fill shows the value (none: no fill shown).
    Ref<Image> fillImage;
    Event<float> onValueChanged;

    template <class F>
    static void Describe(F& f) {
        DescribeSelectable(f);
        f.Field("minValue", &Slider::minValue);
        f.Field("maxValue", &Slider::maxValue);
        f.Field("wholeNumbers", &Slider::wholeNumbers);
        f.Field("value", &Slider::value);
        f.Field("direction", &Slider::direction);
        f.Field("fillImage", &Slider::fillImage);
    }

    float GetValue() const { return value; }
    /// Clamped to the range, rounded for whole numbers; a change is announced.
    void SetValue(float v);
    /// The same without announcing it.
    void SetValueWithoutNotify(float v);
    void SetMinValue(float v);
    void SetMaxValue(float v);
    /// 0 at the minimum, 1 at the maximum (0 when the range is empty).
    float normalizedValue() const;

    /// Whether the player could set `v` exactly: inside the range and whole when asked.
    /// @return "" when it can, else why not
    std::string CheckPlayerValue(float v) const;

    void Awake() override;
    bool OnScreenTap(const Vector2& point, const ScreenBox& box) override;
    void DumpState(nlohmann::json& out) const override;

private:
    float Conform(float v) const;
    void Set(float v, bool notify);
    void ShowFill();
};

}  // namespace ash
