/*
 * Turns designer settings, calls from code and finger taps into one stored number kept between two
 * limits. The value setters, the limit setters and a tap all end in Set, which conforms the
 * number, stores it, refreshes the fill image and, when asked, announces a change. Awake takes a
 * shorter path: it conforms and shows the designer's value without announcing it.
 */
#include "platform/ui/Slider.h"

#include <cmath>

#include "platform/ui/Image.h"

namespace ash {

bool ParseEnumName(std::string_view name, SliderDirection& out) {
    if (name == "LeftToRight") out = SliderDirection::LeftToRight;
    else if (name == "RightToLeft") out = SliderDirection::RightToLeft;
    else if (name == "BottomToTop") out = SliderDirection::BottomToTop;
    else if (name == "TopToBottom") out = SliderDirection::TopToBottom;
    else return false;
    return true;
}

float Slider::Conform(float v) const {
    // A NaN would never compare equal to the stored value in Set, so it would count as a change
    // each time; it becomes minValue, as an infinity does.
    if (!std::isfinite(v)) v = minValue;
    // The limits may stand in either order: with minValue 10 and maxValue 0 the clamp runs from 0
    // to 10.
    const float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    v = Mathf::Clamp(v, lo, hi);
    if (wholeNumbers) v = std::round(v);
    return v;
}

void Slider::Set(float v, bool notify) {
    v = Conform(v);
    // The fill is redrawn even for an unchanged value, because a moved limit changes the fraction:
    // value 5 fills 0.5 of 0 to 10, but 0.25 of 0 to 20.
    if (v == value) {
        ShowFill();
        return;
    }
    // Stored and shown before the announcement, so a listener that reads the slider sees the new
    // value.
    value = v;
    ShowFill();
    if (!notify) return;
    CallBinding();
    onValueChanged.Raise(v);
}

void Slider::SetValue(float v) { Set(v, true); }
void Slider::SetValueWithoutNotify(float v) { Set(v, false); }

void Slider::SetMinValue(float v) {
    minValue = wholeNumbers ? std::round(v) : v;
    Set(value, true);
}

void Slider::SetMaxValue(float v) {
    maxValue = wholeNumbers ? std::round(v) : v;
    Set(value, true);
}

float Slider::normalizedValue() const {
    // Equal limits would divide by zero below.
    if (maxValue == minValue) return 0.0f;
    // Reversed limits work too, since both differences change sign: minimum 10, maximum 0 and
    // value 4 give -6 / -10 = 0.6.
    return Mathf::Clamp01((value - minValue) / (maxValue - minValue));
}

std::string Slider::CheckPlayerValue(float v) const {
    const float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    auto num = [](float x) {
        std::string s = std::to_string(x);
        // std::to_string writes six decimals; the trailing zeros go, then a bare point: 2.500000
        // becomes 2.5 and 3.000000 becomes 3.
        s.erase(s.find_last_not_of('0') + 1);
        if (!s.empty() && s.back() == '.') s.pop_back();
        return s;
    };
    if (!std::isfinite(v) || v < lo || v > hi) return "value " + num(v) + " is outside " + num(lo) + "–" + num(hi);
    if (wholeNumbers && v != std::round(v)) return "value " + num(v) + " is not a whole number";
    return {};
}

void Slider::Awake() {
    Selectable::Awake();
    value = Conform(value);
    ShowFill();
}

bool Slider::OnScreenTap(const Vector2& p, const ScreenBox& box) {
    if (!IsInteractable()) return false;
    float t = 0.0f;
    // t is the tapped fraction along the slider's direction. With a box at x 100 and 200 wide, a
    // tap at x 150 gives 0.25 from the left, or 0.75 for RightToLeft. A box without extent gives 0
    // instead of a division by zero.
    switch (direction) {
        case SliderDirection::LeftToRight: t = box.width > 0 ? (p.x - box.x) / box.width : 0.0f; break;
        case SliderDirection::RightToLeft: t = box.width > 0 ? 1.0f - (p.x - box.x) / box.width : 0.0f; break;
        case SliderDirection::BottomToTop: t = box.height > 0 ? (p.y - box.y) / box.height : 0.0f; break;
        case SliderDirection::TopToBottom: t = box.height > 0 ? 1.0f - (p.y - box.y) / box.height : 0.0f; break;
    }
    SetValue(minValue + Mathf::Clamp01(t) * (maxValue - minValue));
    return true;
}

void Slider::ShowFill() {
    if (Image* img = fillImage.get()) img->SetFillAmount(normalizedValue());
}

void Slider::DumpState(nlohmann::json& out) const {
    out["value"] = value;
    out["minValue"] = minValue;
    out["maxValue"] = maxValue;
    out["wholeNumbers"] = wholeNumbers;
    out["interactable"] = interactable;
}

}  // namespace ash
