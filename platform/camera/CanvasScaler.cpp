/*
 * Works out the UI scale from the screen and the settings and writes it to the transform's local
 * scale. Apply runs on waking and on each update; it recomputes the factor only when its inputs
 * change, yet checks the transform every time.
 */
#include "platform/camera/CanvasScaler.h"

#include <cmath>

#include "platform/camera/Screen.h"
#include "platform/math/SameBits.h"
#include "platform/scene/GameObject.h"

namespace ash {

float CanvasScaler::ScaleFactor() const {
    if (uiScaleMode == ScaleMode::ConstantPixelSize) return scaleFactor > 0 ? scaleFactor : 1.0f;
    // The logarithms below need positive ratios, so an unusable reference size means no scaling.
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0) return 1.0f;
    float lw = std::log2(static_cast<float>(Screen::width()) / referenceResolution.x);
    float lh = std::log2(static_cast<float>(Screen::height()) / referenceResolution.y);
    float m = Mathf::Clamp01(matchWidthOrHeight);
    // Blending logarithms makes doubling and halving cancel out: width ratio 2 and height ratio
    // 0.5 at match 0.5 give log values 1 and -1, hence a factor of 1.
    return std::pow(2.0f, Mathf::LerpUnclamped(lw, lh, m));
}

bool CanvasScaler::FactorKey::operator==(const FactorKey& o) const {
    return mode == o.mode && SameBits(scaleFactor, o.scaleFactor) && SameBits(refX, o.refX) &&
           SameBits(refY, o.refY) && SameBits(match, o.match) && width == o.width && height == o.height;
}

CanvasScaler::FactorKey CanvasScaler::CurrentKey() const {
    FactorKey k{uiScaleMode, scaleFactor, referenceResolution.x, referenceResolution.y, matchWidthOrHeight, 0, 0};
    Screen::Size(k.width, k.height);
    return k;
}

void CanvasScaler::Apply() {
    const FactorKey key = CurrentKey();
    if (!haveFactor_ || !(key == factorKey_)) {
        factor_ = ScaleFactor();
        factorKey_ = key;
        haveFactor_ = true;
    }
    const float s = factor_;
    Transform* t = transform();
    if (!t) return;
    // the same scale again would only give the root a new change stamp, and every pose
    // kept below it would be worked out anew for the same result
    const Vector3& now = t->localScale();
    // Compares with the transform's present scale, not the last one written, so a scale changed
    // elsewhere is put back.
    if (SameBits(now.x, s) && SameBits(now.y, s) && SameBits(now.z, s)) return;
    t->SetLocalScale({s, s, s});
}

}  // namespace ash
