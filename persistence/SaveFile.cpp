/*
 * Stores the game record in one file and loads it back, through a serializer that works on bytes
 * in memory. Write and Read share one buffer member, so calls on the same object must not overlap.
 * A load is a bounded read followed by a parse, and a failure in either takes the same path: the
 * file is renamed aside, the error logged and a result without data returned.
 */
#include "persistence/SaveFile.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "platform/log/DebugLog.h"
#include "platform/storage/Files.h"

namespace ash {

namespace fs = std::filesystem;

SaveFile::SaveFile(std::string persistentDataPath) : path_(std::move(persistentDataPath) + std::string(kFileName)) {}

bool SaveFile::Exists() const {
    std::error_code ec;
    return fs::exists(fs::path(path_), ec);
}

bool SaveFile::Write(const SavingData& data, std::string* error) {
    serializer_.Write(data, buffer_);
    return WriteFileAtomic(fs::path(path_), buffer_, error);
}

namespace {

// The whole file, refusing sizes a save never has rather than allocating for them.
bool ReadBounded(const std::string& path, uint64_t maxBytes, std::string& out, std::string& error) {
    std::error_code ec;
    auto size = fs::file_size(fs::path(path), ec);
    if (ec) {
        error = path + ": cannot read: " + ec.message();
        return false;
    }
    if (size > maxBytes) {
        error = path + ": the file is " + std::to_string(size) + " bytes, more than the " + std::to_string(maxBytes) +
                " a save file can be";
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = path + ": cannot open";
        return false;
    }
    out.resize(static_cast<size_t>(size));
    in.read(out.data(), static_cast<std::streamsize>(size));
    // Cuts the buffer to the bytes that arrived, so a file that shrank after the size query leaves
    // no zero padding. A short read sets eof and fail but not bad, so it goes on to the parser.
    out.resize(static_cast<size_t>(in.gcount()));
    if (in.bad()) {
        error = path + ": read failed";
        return false;
    }
    return true;
}

}  // namespace

SaveFile::ReadResult SaveFile::Read() {
    ReadResult result;
    if (!Exists()) return result;
    std::string error;
    if (ReadBounded(path_, kMaxFileBytes, buffer_, error)) {
        nrbf::ReadError readError;
        result.data = SaveSerializer::Read(buffer_, readError);
        if (result.data) {
            result.status = ReadStatus::Loaded;
            return result;
        }
        error = path_ + ": " + readError.ToString();
    }
    result.status = ReadStatus::Unreadable;
    std::error_code ec;
    // A failed rename changes only the message; the file then stays at its path, where the next
    // successful Write replaces it.
    fs::rename(fs::path(path_), fs::path(corruptPath()), ec);
    if (ec)
        error += "; could not keep it as " + corruptPath() + ": " + ec.message();
    else
        error += "; kept as " + corruptPath();
    result.error = error;
    Debug::LogError("Save file unreadable, starting a new game: " + error);
    return result;
}

bool SaveFile::Delete() {
    std::error_code ec;
    return fs::remove(fs::path(path_), ec);
}

}  // namespace ash
