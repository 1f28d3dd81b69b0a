#pragma once
/// The outline highlight drawn around an object (a container the player may tap, a path
/// block, the rating hint). It has two independent switches and one colour:
///  - the effect's own switch: the behaviour's enabled flag (SetEnabled);
///  - the drawing switch of its parameters (`outlineParameters.enabled`), which a map
///    sector uses to hide the outlines of everything behind a closed path block;
///  - `outlineParameters.color`, alpha included (blinking fades the alpha).
/// The outline shows exactly when both switches are on and its object is active.

#include "platform/math/Math.h"
#include "platform/scene/Behaviour.h"

namespace ash {

class OutlineParameters {
public:
    bool enabled = true;            ///< the drawing switch
    Color color = Color::white();   ///< outline colour; alpha 0 is invisible

    template <class F>
    static void Describe(F& f) {
        f.Field("enabled", &OutlineParameters::enabled);
        f.Field("color", &OutlineParameters::color);
    }
};

class Outlinable : public Behaviour {
    ASH_COMPONENT(Outlinable)
public:
    OutlineParameters outlineParameters;

    template <class F>
    static void Describe(F& f) {
        f.Field("outlineParameters", &Outlinable::outlineParameters);
    }

    /// The effect's own switch.
    bool IsEffectOn() const { return enabled(); }
    void SetEffectOn(bool on) { SetEnabled(on); }
    /// The drawing switch of the parameters.
    bool IsDrawingOn() const { return outlineParameters.enabled; }
    void SetDrawingOn(bool on) { outlineParameters.enabled = on; }
    const Color& color() const { return outlineParameters.color; }
    void SetColor(const Color& c) { outlineParameters.color = c; }
    /// Keeps the colour and sets its alpha (0–1).
    void SetAlpha(float a) { outlineParameters.color.a = a; }

    /// Both switches on and the object active in the hierarchy.
    bool IsShown() const;

    /// "enabled" (the effect), "drawing" (the parameters' switch), "color" [r, g, b, a],
    /// "shown".
    void DumpState(nlohmann::json& out) const override;
};

}  // namespace ash
