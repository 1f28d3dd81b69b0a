#pragma once
/// Reading and writing sound files (WAV, Ogg Vorbis and the other formats libsndfile
/// knows), as plain float samples.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace ash {

/// What a sound file's header says.
struct SoundFileInfo {
    int64_t frames = 0;  ///< samples per channel
    int sampleRate = 0;  ///< Hz
    int channels = 0;
};

/// The header of `file`; none with `error` (the library's reason) when the file is
/// missing, unreadable or in a format the library cannot read.
std::optional<SoundFileInfo> ReadSoundFileInfo(const std::filesystem::path& file, std::string* error);

/// The whole file mixed down to one channel (the mean of the channels), at the file's
/// own rate; `info` gets the header. Empty with `error` on failure.
std::vector<float> ReadSoundFileMono(const std::filesystem::path& file, SoundFileInfo* info, std::string* error);

/// Linear resampling of mono samples from `fromRate` to `toRate` (Hz).
std::vector<float> Resample(const std::vector<float>& in, int fromRate, int toRate);

/// Writes mono samples into a 16-bit PCM WAV file block by block.
class WavWriter {
public:
    WavWriter() = default;
    WavWriter(const WavWriter&) = delete;
    ~WavWriter();
    /// @param[in] rate  Hz. False with `error` when the file cannot be created.
    bool Open(const std::filesystem::path& file, int rate, std::string* error);
    /// Appends samples (clipped to [-1, 1]). False with `error` when the write fails.
    bool Write(const float* samples, size_t count, std::string* error);
    /// Finishes the header; also done by the destructor.
    void Close();

private:
    void* handle_ = nullptr;
};

}  // namespace ash
