#pragma once
/// Price growth and assembling time of a craft item or storage.

#include <vector>

namespace ash {

class CraftParameters {
public:
    /// Replaces `coef` for the price step that produces level `forLevel`.
    class CoefOverride {
    public:
        int forLevel = 0;
        float coef = 0.0f;

        template <class F>
        static void Describe(F& f) {
            f.Field("forLevel", &CoefOverride::forLevel);
            f.Field("coef", &CoefOverride::coef);
        }
    };

    float coef = 1.0f;  ///< price factor per level
    /// Per-level exceptions to `coef`; empty when there are none, never missing.
    std::vector<CoefOverride> coefOverridesList;
    float craftTime = 1.0f;       ///< base assembling time, seconds
    float levelIncrement = 0.0f;  ///< extra assembling time per level, as a fraction of craftTime

    template <class F>
    static void Describe(F& f) {
        f.Field("coef", &CraftParameters::coef);
        f.Field("coefOverridesList", &CraftParameters::coefOverridesList);
        f.Field("craftTime", &CraftParameters::craftTime);
        f.Field("levelIncrement", &CraftParameters::levelIncrement);
    }
};

/// The record's name as the data files use it.
using CoefOverride = CraftParameters::CoefOverride;

}  // namespace ash
