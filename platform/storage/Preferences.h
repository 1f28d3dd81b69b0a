#pragma once
/// The key/value preference store (int, float, string) for the few values that outlive a
/// save file. Kept as a JSON file; every change is written through (atomically).

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <variant>

namespace ash {

class Preferences {
public:
    Preferences() = default;
    /// Loads `file` if it exists. An unreadable file is reported in `error` and the store
    /// starts empty (the broken file is left in place for inspection as FILE.corrupt).
    bool Open(std::filesystem::path file, std::string* error = nullptr);
    const std::filesystem::path& file() const { return file_; }

    int GetInt(const std::string& key, int fallback = 0) const;
    float GetFloat(const std::string& key, float fallback = 0.0f) const;
    std::string GetString(const std::string& key, const std::string& fallback = "") const;
    void SetInt(const std::string& key, int v);
    void SetFloat(const std::string& key, float v);
    void SetString(const std::string& key, const std::string& v);
    bool HasKey(const std::string& key) const { return values_.count(key) != 0; }
    void DeleteKey(const std::string& key);
    void DeleteAll();
    /// Writes the store now (also done on every change when a file is set).
    bool Save(std::string* error = nullptr) const;

    using Value = std::variant<int, float, std::string>;
    const std::map<std::string, Value>& values() const { return values_; }

private:
    void Changed();
    std::filesystem::path file_;
    std::map<std::string, Value> values_;
};

}  // namespace ash
