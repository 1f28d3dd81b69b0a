#pragma once
/// What the checkpoint goods ask of the checkpoint's trade panel after each refill step:
/// recompute the sliders' maxima from the goods left, then refresh the sliders. The panel
/// (KPPUI) carries it; the goods find it in the scene, hidden or shown.

namespace ash {

class ICheckpointPanel {
public:
    virtual ~ICheckpointPanel() = default;
    /// Recomputes the sliders' maxima.
    virtual void SetMaxCount() = 0;
    /// Refreshes the sliders and their texts.
    virtual void OnSliderChanged() = 0;
};

}  // namespace ash
