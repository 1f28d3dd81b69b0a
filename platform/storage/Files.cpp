/*
 * Writes, reads and deletes whole files, and ties these helpers to one root folder. A write builds
 * a complete temporary copy beside the target and only then renames it into place, removing the
 * copy on a failed write, flush or rename. DataFolder joins each name to its root and passes reads
 * and writes to the free functions, whose error text starts with the path.
 */
#include "platform/storage/Files.h"

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

namespace ash {

namespace fs = std::filesystem;

bool WriteFileAtomic(const fs::path& path, std::string_view bytes, std::string* error) {
    auto fail = [&](const std::string& why) {
        if (error) *error = path.string() + ": " + why;
        return false;
    };
    std::error_code ec;
    if (path.has_parent_path()) fs::create_directories(path.parent_path(), ec);
    fs::path tmp = path;
    tmp += ".tmp";
    // The temporary name adds to the full file name, so "a.json" goes through "a.json.tmp" in the
    // same folder; a rename cannot cross file systems.
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return fail("cannot create " + tmp.string());
    size_t done = 0;
    // write() may take fewer bytes than asked, so `done` carries the position into the next call.
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            ::close(fd);
            ::unlink(tmp.c_str());
            return fail("write failed");
        }
        done += static_cast<size_t>(n);
    }
    // The flush must come before the rename, or a crash could leave the final name on data that
    // never reached the disk.
    if (::fsync(fd) != 0) {
        ::close(fd);
        ::unlink(tmp.c_str());
        return fail("flush failed");
    }
    ::close(fd);
    if (std::rename(tmp.c_str(), path.c_str()) != 0) {
        ::unlink(tmp.c_str());
        return fail("cannot replace the file");
    }
    return true;
}

std::optional<std::string> ReadFile(const fs::path& path, std::string* error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        if (error) *error = path.string() + ": cannot open";
        return std::nullopt;
    }
    std::ostringstream ss;
    ss << in.rdbuf();
    // An empty file sets the fail bit on `ss`, not on `in`, so it comes back as an empty string
    // and not as a failure.
    if (in.bad()) {
        if (error) *error = path.string() + ": read failed";
        return std::nullopt;
    }
    return ss.str();
}

fs::path DefaultDataRoot() {
    // A variable that is set but empty counts as unset. The last fallback is relative to the
    // working directory.
    if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x) return fs::path(x) / "ashgrove";
    if (const char* h = std::getenv("HOME"); h && *h) return fs::path(h) / ".local" / "share" / "ashgrove";
    return fs::path("ashgrove-data");
}

bool DataFolder::Exists(std::string_view name) const {
    std::error_code ec;
    return fs::exists(root_ / name, ec);
}

bool DataFolder::Create(std::string* error) const {
    std::error_code ec;
    // A folder that is already there sets no error, so repeated calls succeed.
    fs::create_directories(root_, ec);
    if (ec && error) *error = root_.string() + ": " + ec.message();
    return !ec;
}

std::optional<std::string> DataFolder::Open(std::string_view name, std::string* error) const {
    return ReadFile(root_ / name, error);
}

bool DataFolder::Write(std::string_view name, std::string_view bytes, std::string* error) const {
    return WriteFileAtomic(root_ / name, bytes, error);
}

bool DataFolder::Delete(std::string_view name) const {
    std::error_code ec;
    // False means that nothing was removed, whether the file was missing or the removal failed.
    return fs::remove(root_ / name, ec);
}

}  // namespace ash
