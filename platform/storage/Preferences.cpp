/*
 * Keeps typed values in a map and mirrors them to a JSON file, where each key holds an object with
 * a type tag and a value. Open fills the map and remembers the path that later saves use. Setters
 * and deletions change the map first and then go through Changed, which saves the whole store and
 * logs a failure, so memory keeps the new value even when the disk does not.
 */
#include "platform/storage/Preferences.h"

#include <nlohmann/json.hpp>

#include "platform/log/DebugLog.h"
#include "platform/storage/Files.h"

namespace ash {

bool Preferences::Open(std::filesystem::path file, std::string* error) {
    file_ = std::move(file);
    values_.clear();
    std::error_code ec;
    // A missing file is the normal first run: the store is empty and the path stays set, so the
    // first change creates the file.
    if (!std::filesystem::exists(file_, ec)) return true;
    std::string err;
    auto text = ReadFile(file_, &err);
    auto broken = [&](const std::string& why) {
        if (error) *error = file_.string() + ": " + why;
        // Moving the bad file aside keeps the next save from overwriting it. The store stays
        // usable, with file_ still set.
        std::filesystem::path aside = file_;
        aside += ".corrupt";
        std::filesystem::rename(file_, aside, ec);
        // Keys read before the bad entry are already in the map; dropping them makes a load all or
        // nothing.
        values_.clear();
        return false;
    };
    if (!text) return broken(err);
    // With exceptions turned off, a syntax error gives a discarded value, which the next line
    // tests.
    nlohmann::json j = nlohmann::json::parse(*text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) return broken("not a JSON object of preferences");
    for (auto it = j.begin(); it != j.end(); ++it) {
        const auto& v = it.value();
        if (!v.is_object() || !v.contains("type") || !v.contains("value"))
            return broken("key \"" + it.key() + "\": expected {\"type\": …, \"value\": …}");
        const std::string type = v["type"].is_string() ? v["type"].get<std::string>() : "";
        const auto& val = v["value"];
        // The tag decides the stored type and the JSON value must fit it. A float also accepts a
        // whole number, so type "float" with value 2 loads as 2.0, while type "int" with 2.5
        // rejects the file.
        if (type == "int" && val.is_number_integer()) values_[it.key()] = val.get<int>();
        else if (type == "float" && val.is_number()) values_[it.key()] = val.get<float>();
        else if (type == "string" && val.is_string()) values_[it.key()] = val.get<std::string>();
        else return broken("key \"" + it.key() + "\": bad type or value");
    }
    return true;
}

int Preferences::GetInt(const std::string& key, int fallback) const {
    auto it = values_.find(key);
    // Types are not converted: a key stored as a float gives the fallback here, just like a
    // missing key. The other getters follow the same rule.
    if (it == values_.end() || !std::holds_alternative<int>(it->second)) return fallback;
    return std::get<int>(it->second);
}
float Preferences::GetFloat(const std::string& key, float fallback) const {
    auto it = values_.find(key);
    if (it == values_.end() || !std::holds_alternative<float>(it->second)) return fallback;
    return std::get<float>(it->second);
}
std::string Preferences::GetString(const std::string& key, const std::string& fallback) const {
    auto it = values_.find(key);
    if (it == values_.end() || !std::holds_alternative<std::string>(it->second)) return fallback;
    return std::get<std::string>(it->second);
}
void Preferences::SetInt(const std::string& key, int v) {
    // Assignment replaces the old value whatever its type, so a key can change from string to int.
    values_[key] = v;
    Changed();
}
void Preferences::SetFloat(const std::string& key, float v) {
    values_[key] = v;
    Changed();
}
void Preferences::SetString(const std::string& key, const std::string& v) {
    values_[key] = v;
    Changed();
}
void Preferences::DeleteKey(const std::string& key) {
    // Deleting an unknown key changes nothing and skips the disk write.
    if (values_.erase(key)) Changed();
}
void Preferences::DeleteAll() {
    values_.clear();
    Changed();
}

bool Preferences::Save(std::string* error) const {
    // Without a file the store lives in memory only, and saving counts as a success.
    if (file_.empty()) return true;
    nlohmann::json j = nlohmann::json::object();
    for (const auto& [k, v] : values_) {
        // The tag keeps int and float apart on reload, since JSON has just one number type.
        if (std::holds_alternative<int>(v)) j[k] = {{"type", "int"}, {"value", std::get<int>(v)}};
        else if (std::holds_alternative<float>(v)) j[k] = {{"type", "float"}, {"value", std::get<float>(v)}};
        else j[k] = {{"type", "string"}, {"value", std::get<std::string>(v)}};
    }
    return WriteFileAtomic(file_, j.dump(2) + "\n", error);
}

void Preferences::Changed() {
    std::string err;
    if (!Save(&err)) Debug::LogError("preferences not saved: " + err);
}

}  // namespace ash
