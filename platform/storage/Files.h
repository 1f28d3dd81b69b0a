#pragma once
/// File helpers for the persistent data: every write goes to a temporary file in the same
/// folder, is flushed, then renamed over the old file, so an interrupted write leaves the
/// previous file whole.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace ash {

/// Writes `bytes` to `path` atomically; false (with `error` set) on failure.
bool WriteFileAtomic(const std::filesystem::path& path, std::string_view bytes, std::string* error = nullptr);
/// The whole file, or nothing when it does not exist or cannot be read (`error` set then).
std::optional<std::string> ReadFile(const std::filesystem::path& path, std::string* error = nullptr);
/// $XDG_DATA_HOME/ashgrove, else ~/.local/share/ashgrove, else ./ashgrove-data.
std::filesystem::path DefaultDataRoot();

/// The persistent data folder (the game's save file lives here).
class DataFolder {
public:
    explicit DataFolder(std::filesystem::path root = DefaultDataRoot()) : root_(std::move(root)) {}
    const std::filesystem::path& path() const { return root_; }
    void SetPath(std::filesystem::path p) { root_ = std::move(p); }
    /// The folder's path as text (the game joins "/SavedData" to it).
    std::string persistentDataPath() const { return root_.string(); }

    bool Exists(std::string_view name) const;
    /// Creates the folder (and parents) if missing.
    bool Create(std::string* error = nullptr) const;
    std::optional<std::string> Open(std::string_view name, std::string* error = nullptr) const;
    bool Write(std::string_view name, std::string_view bytes, std::string* error = nullptr) const;
    bool Delete(std::string_view name) const;

private:
    std::filesystem::path root_;
};

}  // namespace ash
