#pragma once
/// Reading a message body that must be one JSON object.

#include <nlohmann/json.hpp>
#include <string>

namespace ash {

/// Parses `text` into `j`; false with `error` "not JSON" or "not a JSON object" otherwise.
inline bool ParseJsonObject(const std::string& text, nlohmann::json& j, std::string& error) {
    j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded()) {
        error = "not JSON";
        return false;
    }
    if (!j.is_object()) {
        error = "not a JSON object";
        return false;
    }
    return true;
}

}  // namespace ash
