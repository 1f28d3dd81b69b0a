#pragma once
/// Per-area settings read only by developer tools.

#include "platform/math/Math.h"

namespace ash {

class WalkCollectParameters {
public:
    float orthoSize = 0.0f;
    Vector2 xArea;  ///< (min, max)
    Vector2 zArea;  ///< (min, max)

    template <class F>
    static void Describe(F& f) {
        f.Field("orthoSize", &WalkCollectParameters::orthoSize);
        f.Field("xArea", &WalkCollectParameters::xArea);
        f.Field("zArea", &WalkCollectParameters::zArea);
    }
};

}  // namespace ash
