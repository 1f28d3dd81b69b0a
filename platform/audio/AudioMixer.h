#pragma once
/// The mixer behind `--audio FILE.wav`: an engine system that records every voice the
/// audio sources play (clip, start, clip position at start, looping, stop, and each
/// volume or mute change) against simulated time, and renders them at the end into one
/// channel at 48 kHz. What the player hears is the sum of the voices at their gains:
/// no distance fading, no limiter beyond clipping to full scale.
///
/// A run without a mixer records nothing and mixes nothing; sources only ask the engine
/// whether a mixer exists.

#include <filesystem>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/loop/Engine.h"

namespace ash {

class AudioClip;

class AudioMixer : public EngineSystem {
public:
    static constexpr int kSampleRate = 48000;  ///< Hz of the rendered file

    struct Voice {
        std::shared_ptr<const AudioClip> clip;
        std::string source;  ///< path of the source's object
        bool oneShot = false;
        bool loop = false;
        double start = 0;   ///< simulated seconds
        double offset = 0;  ///< seconds into the clip at `start`
        double stop = std::numeric_limits<double>::infinity();  ///< when it was stopped
        std::vector<std::pair<double, float>> gains;  ///< (from simulated second, gain), in time order
        /// When it falls silent: its stop, or the clip's end for a voice that does not loop.
        double End() const;
    };

    /// What a render produced.
    struct MixStats {
        long long samples = 0;    ///< at kSampleRate
        size_t voices = 0;        ///< voices heard in the rendered time
        double wallSeconds = 0;   ///< time spent decoding and mixing
    };

    const char* Name() const override { return "audio"; }

    // ---- recording (audio sources call these) ----
    /// A new voice from `at` (simulated seconds); returns its id.
    size_t Start(std::shared_ptr<const AudioClip> clip, std::string source, bool oneShot, bool loop, double at,
                 double offset, float gain);
    void SetGain(size_t voice, double at, float gain);
    void Stop(size_t voice, double at);

    const std::vector<Voice>& voices() const { return voices_; }

    /// Renders simulated time [0, `seconds`) into a mono 16-bit WAV at 48 kHz (clips not at
    /// 48 kHz are resampled). A clip whose samples cannot be read is silent and logged.
    /// False with `error` when the file cannot be written.
    bool WriteWav(const std::filesystem::path& file, double seconds, std::string* error, MixStats* stats = nullptr);

private:
    /// The clip's samples at kSampleRate, decoded once per file.
    const std::vector<float>& Samples(const AudioClip& clip);

    std::vector<Voice> voices_;
    std::map<std::string, std::vector<float>> decoded_;
};

}  // namespace ash
