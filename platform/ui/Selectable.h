#pragma once
/// What the player can press or drag on a screen panel (buttons, toggles, sliders): an
/// interactable flag, a designer binding called when the player uses it (`method` called
/// by name on every behaviour of `target`), and the colours its graphic shows in each
/// state. It is shown while its object is active in the hierarchy.

#include <string>

#include "platform/math/Math.h"
#include "platform/ui/Image.h"
#include "platform/ui/ScreenBox.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/GameObject.h"

namespace ash {


/// The tints of a control's graphic by state (0–1 channels, alpha included).
struct ColorBlock {
    Color normalColor = Color::white();
    Color highlightedColor{0.96f, 0.96f, 0.96f, 1.0f};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
    Color selectedColor{0.96f, 0.96f, 0.96f, 1.0f};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    float colorMultiplier = 1.0f;
    float fadeDuration = 0.1f;  ///< seconds

    template <class F>
    static void Describe(F& f) {
        f.Field("normalColor", &ColorBlock::normalColor);
        f.Field("highlightedColor", &ColorBlock::highlightedColor);
        f.Field("pressedColor", &ColorBlock::pressedColor);
        f.Field("selectedColor", &ColorBlock::selectedColor);
        f.Field("disabledColor", &ColorBlock::disabledColor);
        f.Field("colorMultiplier", &ColorBlock::colorMultiplier);
        f.Field("fadeDuration", &ColorBlock::fadeDuration);
    }
};

class Selectable : public Behaviour {
public:
    Selectable() = default;
    /// A copy (a template instance) keeps the designer fields; code listeners stay behind.
    Selectable(const Selectable& o)
        : Behaviour(o), interactable(o.interactable), target(o.target), method(o.method),
          targetGraphic(o.targetGraphic), colors(o.colors) {}

    bool interactable = true;
    /// Designer binding: the object whose behaviours answer `method` (none = no binding).
    Ref<GameObject> target;
    std::string method;
    /// The image tinted by `colors` (none: the control has no graphic of its own).
    Ref<Image> targetGraphic;
    ColorBlock colors;

    /// Interactable, enabled and active in the hierarchy: the player can use it.
    bool IsInteractable() const;
    /// Active in the hierarchy (what the player sees).
    bool shown() const;
    /// Shows or hides the control's object.
    void SetShown(bool show);
    /// The tint its graphic shows now: normal when usable, disabled otherwise (× multiplier).
    Color CurrentColor() const;
    /// Why the player cannot use it ("not interactable", "hidden", "disabled"), or "".
    std::string WhyNotUsable() const;

    /// A finger's tap at `point` (pixels) on the control, whose screen box is `box`.
    /// @return true when the tap changed or pressed it
    virtual bool OnScreenTap(const Vector2& point, const ScreenBox& box) = 0;

    /// Creation step: taps on the screen reach the controls from now on.
    void Awake() override;

protected:
    template <class F>
    static void DescribeSelectable(F& f) {
        f.Field("interactable", &Selectable::interactable);
        f.Field("target", &Selectable::target);
        f.Field("method", &Selectable::method);
        f.Field("targetGraphic", &Selectable::targetGraphic);
        f.Field("colors", &Selectable::colors);
    }
    /// Calls the designer binding (nothing without one). The listeners may destroy the
    /// panel this control sits on: what is needed is kept first.
    void CallBinding();
};

}  // namespace ash
