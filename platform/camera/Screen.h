#pragma once
/// The display the game draws on: its size in pixels (a portrait phone by default).

#include "platform/loop/Engine.h"

namespace ash {

class ScreenSystem : public EngineSystem {
public:
    const char* Name() const override { return "screen"; }
    void Dump(nlohmann::json& out) const override;
    int width = 1080;
    int height = 1920;
    float dpi = 440.0f;
    /// Sizes below 1 pixel are taken as 1.
    void SetResolution(int w, int h);
};

/// The current engine's screen, for game code.
struct Screen {
    static int width();
    static int height();
    static float dpi();
    /// Width and height with one look-up of the screen.
    static void Size(int& width, int& height);
    static void SetResolution(int w, int h);
};

}  // namespace ash
