#pragma once
/// The UI scale factor of a screen-space panel root: with ScaleWithScreenSize the factor
/// follows the screen against a reference resolution (matching width, height or a blend);
/// with ConstantPixelSize it is `scaleFactor`. The root's local scale is kept at the factor,
/// so panels below it read it as their parent's scale.

#include "platform/math/Math.h"
#include "platform/scene/Behaviour.h"

namespace ash {

enum class ScaleMode { ConstantPixelSize = 0, ScaleWithScreenSize = 1 };

class CanvasScaler : public Behaviour {
    ASH_COMPONENT(CanvasScaler)
public:
    template <class F>
    static void Describe(F& f) {
        f.Field("uiScaleMode", &CanvasScaler::uiScaleMode);
        f.Field("scaleFactor", &CanvasScaler::scaleFactor);
        f.Field("referenceResolution", &CanvasScaler::referenceResolution);
        f.Field("matchWidthOrHeight", &CanvasScaler::matchWidthOrHeight);
    }

    ScaleMode uiScaleMode = ScaleMode::ScaleWithScreenSize;
    float scaleFactor = 1.0f;
    Vector2 referenceResolution{1080, 1920};
    /// 0 = match the width, 1 = the height; between blends on a log scale.
    float matchWidthOrHeight = 0.0f;

    /// The factor for the current screen.
    float ScaleFactor() const;

    void Awake() override { Apply(); }
    void Update() override { Apply(); }
    /// Puts the factor into the root's local scale.
    void Apply();

private:
    /// What the factor was last worked out from: the same inputs give the same factor,
    /// so a frame with nothing changed costs a compare instead of two logarithms and a power.
    struct FactorKey {
        ScaleMode mode = ScaleMode::ConstantPixelSize;
        float scaleFactor = 0, refX = 0, refY = 0, match = 0;
        int width = 0, height = 0;
        bool operator==(const FactorKey&) const;
    };
    FactorKey CurrentKey() const;
    bool haveFactor_ = false;
    FactorKey factorKey_;
    float factor_ = 1.0f;
};

}  // namespace ash
