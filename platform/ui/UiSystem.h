#pragma once
/// The screen's side of the touch input: a finger's tap that lands on a shown widget of a
/// screen tree goes to that widget (the control on it or above it is pressed, flipped or
/// moved, as a finger would) and not to the world below. Created by the first canvas or
/// control of a scene. Its dump part is the screen's description while a canvas is shown.

#include "platform/loop/Engine.h"

namespace ash {

struct Tap;

class UiSystem : public EngineSystem {
public:
    const char* Name() const override { return "ui"; }
    void Dump(nlohmann::json& out) const override;

    /// The engine's UI system, created and joined to the touch input on first use.
    static UiSystem& Of(Engine& engine);

    /// One tap at a screen point. @return true when it landed on a widget (it is used up)
    bool OnTap(const Tap& tap);

    /// Taps that landed on widgets so far.
    long long screenTaps() const { return screenTaps_; }

private:
    long long screenTaps_ = 0;
};

}  // namespace ash
