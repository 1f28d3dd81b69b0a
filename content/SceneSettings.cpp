/*
 * Lists the settings a scene may carry and checks a settings object against them without applying
 * anything. The check stops at the first bad entry and returns a message, with the offending key
 * handed back separately so the caller can build a location. The table supplies names and help
 * texts, while the rules for the values stand in the check itself.
 */
#include "content/SceneSettings.h"

#include "core/NumberCulture.h"
#include "platform/android/AndroidSide.h"
#include "platform/web/WebRequests.h"

namespace ash {

// The table does not drive the check: a new setting needs an entry here and a branch in
// CheckSceneSettings, or it is listed as known and still refused.
const std::vector<SceneSetting>& KnownSceneSettings() {
    static const std::vector<SceneSetting> kSettings = {
        {"debugMode", "true or false",
         "the developer settings: a debug run neither loads nor writes the save file (default false)"},
        {"deviceCulture", "a culture name",
         "the device's number format, used to read the numbers in the tags of storage assets "
         "(default \"en-US\")"},
        {"adsConfigUrl", "an http or https address",
         "where the ad bridge fetches the remote ad configuration (none: no fetch, the defaults; "
         "--ads-config overrides it); docs/ads.md"},
        {"android", "an object",
         "installs the stand-in Android side (recorded calls, a configurable ad network); none: no "
         "Android side, ad calls are skipped; docs/ads.md"},
        {"web", "an object",
         "limits of web requests: connectTimeout, totalTimeout, maxBytes, maxRedirects, maxPictureSide, "
         "deliveryFrames; docs/ads.md"},
        {"language", "a language name",
         "the language the texts start in, one of the loaded LocalizationTable assets (default: the "
         "first table's language); docs/ui.md"},
    };
    return kSettings;
}

namespace {
std::string Cultures() {
    std::string out;
    for (const std::string& n : NumberCulture::KnownNames()) out += (out.empty() ? "" : ", ") + ("\"" + n + "\"");
    return out;
}
}  // namespace

// An empty result means the settings are good. Look at that before using key, which after success
// still holds the last key examined. It is empty when the settings are not an object at all, and
// "language" when, for example, that value is a number.
std::string CheckSceneSettings(const nlohmann::json& settings, std::string& key) {
    key.clear();
    if (!settings.is_object()) return "expected an object";
    for (auto it = settings.begin(); it != settings.end(); ++it) {
        key = it.key();
        const nlohmann::json& v = it.value();
        if (it.key() == "debugMode") {
            if (!v.is_boolean()) return "expected true or false for \"debugMode\"";
        } else if (it.key() == "deviceCulture") {
            NumberCulture c;
            if (!v.is_string() || !NumberCulture::FromName(v.get<std::string>(), c))
                return "\"deviceCulture\" is " + v.dump() + ", which is not a known culture (one of " + Cultures() + ")";
        } else if (it.key() == "adsConfigUrl") {
            if (!v.is_string()) return "expected an address text for \"adsConfigUrl\"";
            // An empty address passes although the address check may object to it; it stands for
            // no address.
            if (std::string bad = WebRequests::CheckUrl(v.get<std::string>()); !v.get<std::string>().empty() && !bad.empty())
                return "\"adsConfigUrl\": " + bad;
        } else if (it.key() == "android") {
            // Runs the real Configure on a throwaway object, so the check follows the same rules
            // as later use and no live state changes.
            AndroidSide probe;
            std::string err;
            if (!probe.Configure(v, &err)) return "\"android\": " + err;
        } else if (it.key() == "web") {
            WebRequests probe;
            std::string err;
            if (!probe.Configure(v, &err)) return "\"web\": " + err;
        } else if (it.key() == "language") {
            if (!v.is_string() || v.get<std::string>().empty()) return "expected a language name for \"language\"";
        } else {
            // Built from the table, so the message names the listed settings without a second list
            // to maintain.
            std::string known;
            for (const SceneSetting& s : KnownSceneSettings()) known += (known.empty() ? "" : ", ") + std::string(s.key);
            return "unknown setting \"" + it.key() + "\" (known: " + known + ")";
        }
    }
    return {};
}

}  // namespace ash
