#include "platform/camera/CanvasScaler.h"

#include <cmath>

#include "platform/camera/Screen.h"
#include "platform/scene/GameObject.h"

namespace ash {

float CanvasScaler::ScaleFactor() const {
    if (uiScaleMode == ScaleMode::ConstantPixelSize) return scaleFactor > 0 ? scaleFactor : 1.0f;
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0) return 1.0f;
    float lw = std::log2(static_cast<float>(Screen::width()) / referenceResolution.x);
    float lh = std::log2(static_cast<float>(Screen::height()) / referenceResolution.y);
    float m = Mathf::Clamp01(matchWidthOrHeight);
    return std::pow(2.0f, Mathf::LerpUnclamped(lw, lh, m));
}

void CanvasScaler::Apply() {
    float s = ScaleFactor();
    if (Transform* t = transform()) t->SetLocalScale({s, s, s});
}

}  // namespace ash
