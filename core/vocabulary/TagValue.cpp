/*
 * Reads a boxed value back out by kind. Each reader tests the variant first, so a mismatch is
 * logged with the actual content and answered with 0 or an empty text.
 */
#include "core/vocabulary/TagValue.h"

#include <cstdio>

#include "platform/log/DebugLog.h"

namespace ash {

namespace {
// AsString returns a reference, so its fallback text has to outlive the call.
const std::string kEmpty;
}

float TagValue::AsFloat() const {
    // Kinds are not converted: the integer -1000 of a missing tag reads as 0 here, not as -1000.
    if (const float* f = std::get_if<float>(&value_)) return *f;
    Debug::LogError("InvalidCastException: cannot unbox " + Describe() + " as a float");
    return 0.0f;
}

int TagValue::AsInt() const {
    if (const int* i = std::get_if<int>(&value_)) return *i;
    Debug::LogError("InvalidCastException: cannot unbox " + Describe() + " as an integer");
    return 0;
}

const std::string& TagValue::AsString() const {
    if (const std::string* s = std::get_if<std::string>(&value_)) return *s;
    Debug::LogError("InvalidCastException: cannot unbox " + Describe() + " as a string");
    return kEmpty;
}

std::string TagValue::Describe() const {
    if (const int* i = std::get_if<int>(&value_)) return std::to_string(*i);
    if (const float* f = std::get_if<float>(&value_)) {
        char buf[32];
        // Nine significant digits tell any two floats apart, and 1.5 still prints as 1.5.
        std::snprintf(buf, sizeof buf, "%.9g", static_cast<double>(*f));
        return buf;
    }
    return "\"" + std::get<std::string>(value_) + "\"";
}

}  // namespace ash
