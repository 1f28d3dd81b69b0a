#include "content/SceneSettings.h"

#include "core/NumberCulture.h"

namespace ash {

const std::vector<SceneSetting>& KnownSceneSettings() {
    static const std::vector<SceneSetting> kSettings = {
        {"debugMode", "true or false",
         "the developer settings: a debug run neither loads nor writes the save file (default false)"},
        {"deviceCulture", "a culture name",
         "the device's number format, used to read the numbers in the tags of storage assets "
         "(default \"en-US\")"},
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
        } else {
            std::string known;
            for (const SceneSetting& s : KnownSceneSettings()) known += (known.empty() ? "" : ", ") + std::string(s.key);
            return "unknown setting \"" + it.key() + "\" (known: " + known + ")";
        }
    }
    return {};
}

}  // namespace ash
