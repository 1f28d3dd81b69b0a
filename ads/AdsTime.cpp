/*
 * Turns the ad configuration's JSON text into an AdsTime and back, and supplies the built-in
 * values. Parse has ParseJsonObject check the body, then a KeyReader looks up one key at a time
 * and adds one note for each. A bad body leaves `out` alone, while a bad or missing key costs that
 * field only.
 */
#include "ads/AdsTime.h"

#include <cmath>
#include <limits>

#include "ads/JsonObject.h"

namespace ash {

AdsTime AdsTime::Defaults() {
    // `status` is not set here and stays empty. These values are no fallback for single keys: a
    // fetched object without "ivTime" gives 0, not 10.
    AdsTime t;
    t.ivTag = true;
    t.ivTime = 10;
    t.bannerTag = true;
    t.bannerTime = 10;
    t.FullAdTag = true;
    t.FullAdTime = 10;
    t.autoFullAdTime = 105;
    t.messageAdTag = true;
    t.messageTime = 10;
    t.FeedAd = true;
    t.FeedAdTime = 15;
    t.isShowIcon = true;
    t.isShowIconTime = 180;
    return t;
}

namespace {

/// Reads one key into `field` by its type; a missing or mistyped key keeps the zero
/// value (already in `field`) and says so in the note.
class KeyReader {
public:
    KeyReader(const nlohmann::json& j, std::vector<std::string>& notes) : j_(j), notes_(notes) {}

    void Read(const char* key, bool& field) {
        if (const auto* v = Find(key, "true or false", [](const nlohmann::json& x) { return x.is_boolean(); }))
            field = v->get<bool>();
        Note(key, field ? "true" : "false");
    }
    void Read(const char* key, int32_t& field) {
        // A JSON number written as 30.0 counts as floating point and is turned down, so the field
        // stays 0. The value is compared as long long before the cast: 3000000000 would not fit
        // int32_t and is refused.
        if (const auto* v = Find(key, "a whole number", [](const nlohmann::json& x) {
                if (x.is_number_integer())
                    return x.get<long long>() >= std::numeric_limits<int32_t>::min() &&
                           x.get<long long>() <= std::numeric_limits<int32_t>::max();
                return false;
            }))
            field = static_cast<int32_t>(v->get<long long>());
        Note(key, std::to_string(field));
    }
    void Read(const char* key, float& field) {
        if (const auto* v = Find(key, "a number", [](const nlohmann::json& x) {
                // The limit lies just under the largest float, about 3.4e38, so narrowing the
                // double cannot overflow.
                return x.is_number() && std::isfinite(x.get<double>()) && std::fabs(x.get<double>()) < 3.0e38;
            }))
            field = v->get<float>();
        Note(key, nlohmann::json(field).dump());
    }
    void Read(const char* key, std::string& field) {
        if (const auto* v = Find(key, "a text", [](const nlohmann::json& x) { return x.is_string(); }))
            field = v->get<std::string>().substr(0, 256);
        Note(key, nlohmann::json(field).dump());
    }

private:
    template <class Ok>
    const nlohmann::json* Find(const char* key, const char* expected, Ok ok) {
        // Find must run before Note for the same key: it clears the suffix of the key before and
        // sets the new one. A missing "ivTime" is thus noted as "ivTime = 0 (missing)".
        suffix_.clear();
        auto it = j_.find(key);
        if (it == j_.end()) {
            suffix_ = " (missing)";
            return nullptr;
        }
        if (!ok(*it)) {
            suffix_ = std::string(" (not ") + expected + ")";
            return nullptr;
        }
        // The pointer leads into `j_`, which the reader only refers to, so the parsed JSON must
        // outlive the reader.
        return &*it;
    }
    void Note(const char* key, const std::string& value) { notes_.push_back(std::string(key) + " = " + value + suffix_); }

    const nlohmann::json& j_;
    std::vector<std::string>& notes_;
    std::string suffix_;
};

}  // namespace

bool AdsTime::Parse(const std::string& body, AdsTime& out, std::string& error, std::vector<std::string>& notes) {
    nlohmann::json j;
    if (!ParseJsonObject(body, j, error)) return false;
    // Starts from the zero values, not Defaults(), and reaches `out` only once all keys are read.
    AdsTime t;
    KeyReader r(j, notes);
    r.Read("status", t.status);
    r.Read("ivTag", t.ivTag);
    r.Read("ivTime", t.ivTime);
    r.Read("bannerTag", t.bannerTag);
    r.Read("bannerTime", t.bannerTime);
    r.Read("FullAdTag", t.FullAdTag);
    r.Read("FullAdTime", t.FullAdTime);
    r.Read("autoFullAdTime", t.autoFullAdTime);
    r.Read("messageAdTag", t.messageAdTag);
    r.Read("messageTime", t.messageTime);
    r.Read("FeedAd", t.FeedAd);
    r.Read("FeedAdTime", t.FeedAdTime);
    r.Read("isShowIcon", t.isShowIcon);
    r.Read("isShowIconTime", t.isShowIconTime);
    out = t;
    return true;
}

nlohmann::json AdsTime::ToJson() const {
    // Uses the same keys as Parse, so the two lists must change together.
    return {{"status", status},           {"ivTag", ivTag},
            {"ivTime", ivTime},           {"bannerTag", bannerTag},
            {"bannerTime", bannerTime},   {"FullAdTag", FullAdTag},
            {"FullAdTime", FullAdTime},   {"autoFullAdTime", autoFullAdTime},
            {"messageAdTag", messageAdTag}, {"messageTime", messageTime},
            {"FeedAd", FeedAd},           {"FeedAdTime", FeedAdTime},
            {"isShowIcon", isShowIcon},   {"isShowIconTime", isShowIconTime}};
}

}  // namespace ash
