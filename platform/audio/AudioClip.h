#pragma once
/// A sound clip: a designer file (WAV or Ogg Vorbis) named in a scene by its path,
/// relative to the file that names it. Loading reads only the header, so a clip is known
/// to be readable and its length is known; the samples are decoded only when a mixer
/// renders the run.
///
///   "audioClip": "audio/chop.wav"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/scene/Fields.h"

namespace ash {

class AudioClip {
public:
    std::string name;            ///< the path as the scene file writes it
    std::filesystem::path file;  ///< where it was found
    int64_t frames = 0;          ///< samples per channel
    int frequency = 0;           ///< sample rate, Hz
    int channels = 0;

    /// Seconds of sound.
    float length() const { return frequency > 0 ? static_cast<float>(static_cast<double>(frames) / frequency) : 0.0f; }

    /// Reads the header of `file`. None with `error` when the file is missing or
    /// unreadable, in a format the audio library cannot read, or holds no samples.
    static std::shared_ptr<AudioClip> Open(const std::filesystem::path& file, const std::string& name, std::string* error);
};

/// Clip fields read a path text (or null) and write it back as written.
template <>
struct FieldIO<std::shared_ptr<AudioClip>> {
    static constexpr bool kHasRefs = false;
    static void Read(std::shared_ptr<AudioClip>& v, const nlohmann::json& j, FieldReader& r);
    static nlohmann::json Write(const std::shared_ptr<AudioClip>& v) { return v ? nlohmann::json(v->name) : nlohmann::json(); }
};

}  // namespace ash
