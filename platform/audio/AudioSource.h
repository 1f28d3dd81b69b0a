#pragma once
/// A sound source on a scene object: one clip played with Play (from its start, once or
/// looping) and any number of one-shot clips played over it. Volume (0–1) and mute act
/// on everything the source plays; a muted source keeps its position. Deactivating the
/// object, disabling the source or destroying it stops what it plays.
///
/// Headless, a source only keeps this state (the dump shows it). When the engine has an
/// AudioMixer (the `--audio FILE.wav` option), every start, stop, volume and mute change
/// is also handed to the mixer, which renders the run at the end.
///
/// Change the fields through the setters while a clip plays, so a mixer hears the change.

#include <memory>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/scene/Behaviour.h"

namespace ash {

class AudioMixer;

class AudioSource : public Behaviour {
    ASH_COMPONENT(AudioSource)
public:
    AudioSource() = default;
    /// A copy (a template instance) keeps the designer fields and plays nothing.
    AudioSource(const AudioSource& o)
        : Behaviour(o), clip(o.clip), volume(o.volume), loop(o.loop), mute(o.mute), playOnAwake(o.playOnAwake) {}

    std::shared_ptr<AudioClip> clip;  ///< what Play plays
    float volume = 1.0f;              ///< 0–1
    bool loop = false;
    bool mute = false;
    bool playOnAwake = false;  ///< Play when the source becomes active

    template <class F>
    static void Describe(F& f) {
        f.Field("clip", &AudioSource::clip);
        f.Field("volume", &AudioSource::volume);
        f.Field("loop", &AudioSource::loop);
        f.Field("mute", &AudioSource::mute);
        f.Field("playOnAwake", &AudioSource::playOnAwake);
    }

    /// Plays `clip` from its start (restarting it when it plays). No clip, or a source
    /// that is not active and enabled: nothing.
    void Play();
    /// Ends the clip started by Play (one-shots play on).
    void Stop();
    /// Plays `oneShot` once from its start over whatever plays, at volume × `volumeScale`.
    void PlayOneShot(const std::shared_ptr<AudioClip>& oneShot, float volumeScale = 1.0f);

    /// The clip started by Play is still sounding (looping, or not yet at its end). One-
    /// shots do not count.
    bool isPlaying() const;
    /// Seconds into the clip started by Play (0 when it does not play).
    float time() const;
    /// One-shots still sounding.
    int oneShotsPlaying() const;

    void SetClip(std::shared_ptr<AudioClip> c);  ///< also stops the clip playing
    void SetVolume(float v);                     ///< clamped to 0–1
    void SetLoop(bool on);                       ///< keeps the position
    void SetMute(bool on);

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    /// "clip", "playing", "time", "loop", "mute", "volume" and "oneShots" (the clips of the
    /// one-shots still sounding).
    void DumpState(nlohmann::json& out) const override;

private:
    struct OneShot {
        std::shared_ptr<AudioClip> clip;
        float scale;
        double start;
        size_t voice;
    };
    double Now() const;
    AudioMixer* Mixer() const;
    float Gain(float scale) const { return mute ? 0.0f : volume * scale; }
    void StopVoices();
    void PruneOneShots();
    /// Seconds played of the current clip, unwrapped.
    double Elapsed() const;

    bool playing_ = false;
    double startAt_ = 0;      ///< simulated time the current clip started
    double startOffset_ = 0;  ///< seconds into the clip at startAt_
    static constexpr size_t kNoVoice = static_cast<size_t>(-1);
    size_t voice_ = kNoVoice;
    std::vector<OneShot> oneShots_;
};

}  // namespace ash
