#pragma once
/// The save file: "<persistent data folder>/SavedData". Writes go to a temporary file
/// that is flushed and then renamed over the old save, so an interrupted write leaves
/// the previous save whole. A missing file reads as none (a first start); an unreadable
/// one is reported, moved aside as "SavedData.corrupt" and also reads as a first start.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "persistence/SaveRecords.h"
#include "persistence/SaveSerializer.h"

namespace ash {

class SaveFile {
public:
    static constexpr std::string_view kFileName = "/SavedData";
    static constexpr std::string_view kCorruptSuffix = ".corrupt";
    /// Larger files are not read (a save with 10,000 producers is about 5 MB).
    static constexpr uint64_t kMaxFileBytes = 256ull << 20;

    /// @param[in] persistentDataPath  the persistent data folder, as text; the file's path
    ///                                is this text followed by "/SavedData"
    explicit SaveFile(std::string persistentDataPath);

    /// The file's path.
    const std::string& path() const { return path_; }
    /// Where an unreadable file is kept aside.
    std::string corruptPath() const { return path_ + std::string(kCorruptSuffix); }

    /// The serializer (its library name is the one written into the file).
    SaveSerializer& serializer() { return serializer_; }

    /// The plain file-exists test.
    bool Exists() const;

    /// Writes `data`, replacing the old file only once the new one is complete. False
    /// with `error` set when the file could not be written (the old one is then intact).
    bool Write(const SavingData& data, std::string* error = nullptr);

    enum class ReadStatus {
        Loaded,      ///< `data` holds the record
        Missing,     ///< no file: a first start
        Unreadable,  ///< reported in `error`, the file moved aside; treat as a first start
    };
    struct ReadResult {
        ReadStatus status = ReadStatus::Missing;
        std::shared_ptr<SavingData> data;
        std::string error;
    };

    /// Reads the file. An unreadable file is logged as an error and renamed to
    /// corruptPath() (replacing an older one) so that the next save does not destroy it.
    ReadResult Read();

    /// Deletes the file; false when there was none.
    bool Delete();

private:
    std::string path_;
    SaveSerializer serializer_;
    std::string buffer_;
};

}  // namespace ash
