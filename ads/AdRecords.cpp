/*
 * Turns the JSON texts of the ad bridge into records. Each parser fills a fresh local record and
 * hands it over only at the end, so a failed parse leaves the caller's record untouched and a
 * successful one clears whatever it held before.
 */
#include "ads/AdRecords.h"

#include <limits>

#include "ads/JsonObject.h"

namespace ash {

namespace {

void ReadTextKey(const nlohmann::json& j, const char* key, std::string& out) {
    auto it = j.find(key);
    if (it != j.end() && it->is_string()) out = it->get<std::string>();
}

}  // namespace

bool Message::Parse(const std::string& text, Message& out, std::string& error) {
    nlohmann::json j;
    if (!ParseJsonObject(text, j, error)) return false;
    Message m;
    ReadTextKey(j, "function", m.function);
    ReadTextKey(j, "message", m.message);
    ReadTextKey(j, "position", m.position);
    // A number outside int32_t, such as 2147483648, is ignored rather than cut down, and so is a
    // JSON float such as 5.0; callbackObj then stays 0.
    auto it = j.find("callbackObj");
    if (it != j.end() && it->is_number_integer() && it->get<long long>() >= std::numeric_limits<int32_t>::min() &&
        it->get<long long>() <= std::numeric_limits<int32_t>::max())
        m.callbackObj = static_cast<int32_t>(it->get<long long>());
    out = std::move(m);
    return true;
}

bool ImageInfo::Parse(const std::string& text, ImageInfo& out, std::string& error) {
    nlohmann::json j;
    if (!ParseJsonObject(text, j, error)) return false;
    ImageInfo i;
    ReadTextKey(j, "AdDes", i.AdDes);
    ReadTextKey(j, "mImageUrl", i.mImageUrl);
    ReadTextKey(j, "Icon", i.Icon);
    ReadTextKey(j, "AdTitle", i.AdTitle);
    ReadTextKey(j, "CTAText", i.CTAText);
    out = std::move(i);
    return true;
}

}  // namespace ash
