#include "economy/TagLookup.h"

#include <string>

#include "platform/log/DebugLog.h"

namespace ash {

TagValue LookUpTag(const std::vector<AdditionalParameters>& params, std::string_view tag, std::string_view returnType,
                   const NumberCulture& culture, std::string_view assetKind, std::string_view assetName) {
    for (const auto& p : params) {
        if (p.paramName != tag) continue;
        if (returnType == "float") {
            float v = 0.0f;
            if (culture.ParseSingle(p.value, v)) return TagValue::Float(v);
            Debug::LogError("FormatException: the tag \"" + std::string(tag) + "\" of " + std::string(assetKind) +
                            " \"" + std::string(assetName) + "\" holds \"" + p.value +
                            "\", which is not a number in the " +
                            (culture.name.empty() ? std::string("invariant") : culture.name) + " format");
            return TagValue::Missing();
        }
        if (returnType == "string") return TagValue::String(p.value);
        return TagValue::Missing();
    }
    return TagValue::Missing();
}

void LogNotSupported(std::string_view assetKind, std::string_view assetName, std::string_view operation) {
    Debug::LogError("NotImplementedException: " + std::string(assetKind) + "." + std::string(operation) +
                    " is not supported (asset \"" + std::string(assetName) + "\")");
}

}  // namespace ash
