#pragma once
/// A named extra parameter of a designer data asset, read with GetValueByTag.

#include <string>

namespace ash {

class AdditionalParameters {
public:
    std::string paramName;
    std::string value;  ///< the text; parsed as a number when read as a "float" tag

    template <class F>
    static void Describe(F& f) {
        f.Field("paramName", &AdditionalParameters::paramName);
        f.Field("value", &AdditionalParameters::value);
    }
};

}  // namespace ash
