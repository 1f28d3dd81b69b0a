/*
 * Works out playback from simulated time instead of advancing it per frame: Play stores the start
 * time and offset, and isPlaying, time and the dump derive the rest from Now. The same calls go to
 * the mixer when the engine has one, using voice_ and the id kept in each one-shot; without a
 * mixer the ids are kNoVoice and the state still works. OnDisable and OnDestroy both end in
 * StopVoices.
 */
#include "platform/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioMixer.h"
#include "platform/loop/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"

namespace ash {

// Zero without a scene or an engine.
double AudioSource::Now() const {
    const GameObject* go = gameObject();
    Engine* e = go && go->scene() ? go->scene()->engine() : nullptr;
    return e ? e->time() : 0.0;
}

AudioMixer* AudioSource::Mixer() const {
    const GameObject* go = gameObject();
    Engine* e = go && go->scene() ? go->scene()->engine() : nullptr;
    return e ? e->FindSystem<AudioMixer>() : nullptr;
}

double AudioSource::Elapsed() const { return std::max(0.0, startOffset_ + (Now() - startAt_)); }

void AudioSource::Play() {
    if (!clip || !isActiveAndEnabled()) return;
    AudioMixer* m = Mixer();
    // The old voice ends first, or a restart would leave both sounding in the mix.
    if (m && voice_ != kNoVoice) m->Stop(voice_, Now());
    playing_ = true;
    startAt_ = Now();
    startOffset_ = 0;
    voice_ = m ? m->Start(clip, gameObject()->Path(), false, loop, startAt_, 0, Gain(1)) : kNoVoice;
}

void AudioSource::Stop() {
    if (AudioMixer* m = Mixer(); m && voice_ != kNoVoice) m->Stop(voice_, Now());
    voice_ = kNoVoice;
    playing_ = false;
    startOffset_ = 0;
}

void AudioSource::PlayOneShot(const std::shared_ptr<AudioClip>& oneShot, float volumeScale) {
    if (!oneShot || !isActiveAndEnabled()) return;
    // Finished one-shots are dropped when a new one comes, not as they end; oneShotsPlaying and
    // DumpState therefore test the end time themselves.
    PruneOneShots();
    AudioMixer* m = Mixer();
    const double now = Now();
    const size_t v = m ? m->Start(oneShot, gameObject()->Path(), true, false, now, 0, Gain(volumeScale)) : kNoVoice;
    oneShots_.push_back({oneShot, volumeScale, now, v});
}

bool AudioSource::isPlaying() const {
    if (!playing_ || !clip) return false;
    return loop || Elapsed() < clip->length();
}

float AudioSource::time() const {
    if (!isPlaying()) return 0.0f;
    const double e = Elapsed();
    const double len = clip->length();
    // 5.5 s into a looping 2 s clip gives 1.5.
    return static_cast<float>(loop && len > 0 ? std::fmod(e, len) : e);
}

int AudioSource::oneShotsPlaying() const {
    const double now = Now();
    return static_cast<int>(std::count_if(oneShots_.begin(), oneShots_.end(),
                                          [now](const OneShot& o) { return now - o.start < o.clip->length(); }));
}

void AudioSource::PruneOneShots() {
    const double now = Now();
    oneShots_.erase(std::remove_if(oneShots_.begin(), oneShots_.end(),
                                   [now](const OneShot& o) { return now - o.start >= o.clip->length(); }),
                    oneShots_.end());
}

void AudioSource::SetClip(std::shared_ptr<AudioClip> c) {
    // Setting the same clip again does not interrupt it.
    if (c != clip) Stop();
    clip = std::move(c);
}

void AudioSource::SetVolume(float v) {
    volume = std::clamp(v, 0.0f, 1.0f);
    if (AudioMixer* m = Mixer()) {
        const double now = Now();
        if (voice_ != kNoVoice) m->SetGain(voice_, now, Gain(1));
        // One-shots keep their own scale: volume 0.5 and scale 0.8 give 0.4.
        for (const OneShot& o : oneShots_)
            if (o.voice != kNoVoice) m->SetGain(o.voice, now, Gain(o.scale));
    }
}

// The volume field stays as set, so unmuting brings the old level back.
void AudioSource::SetMute(bool on) {
    mute = on;
    SetVolume(volume);  // the mixer hears the new gains
}

void AudioSource::SetLoop(bool on) {
    if (on == loop) return;
    if (!isPlaying()) {
        loop = on;
        return;
    }
    // the voice goes on from where it is, with the new setting
    const double pos = time();
    // The position is read before this change because time() wraps only while loop is set. A 2 s
    // clip looped for 5 s stands at 1, so turning the loop off leaves 1 s to play; the unwrapped 5
    // would count as finished.
    loop = on;
    const double now = Now();
    startAt_ = now;
    startOffset_ = pos;
    if (AudioMixer* m = Mixer()) {
        if (voice_ != kNoVoice) m->Stop(voice_, now);
        voice_ = m->Start(clip, gameObject()->Path(), false, loop, now, pos, Gain(1));
    }
}

void AudioSource::StopVoices() {
    // Stop leaves one-shots alone, so they are ended below. A second run, on destroy after
    // disable, changes nothing: voice_ is kNoVoice and the list is empty.
    Stop();
    if (AudioMixer* m = Mixer()) {
        const double now = Now();
        for (const OneShot& o : oneShots_)
            if (o.voice != kNoVoice) m->Stop(o.voice, now);
    }
    oneShots_.clear();
}

void AudioSource::OnEnable() {
    if (playOnAwake) Play();
}

void AudioSource::OnDisable() { StopVoices(); }

void AudioSource::OnDestroy() { StopVoices(); }

void AudioSource::DumpState(nlohmann::json& out) const {
    out["clip"] = clip ? nlohmann::json(clip->name) : nlohmann::json();
    out["playing"] = isPlaying();
    out["time"] = time();
    out["loop"] = loop;
    out["mute"] = mute;
    out["volume"] = volume;
    nlohmann::json shots = nlohmann::json::array();
    const double now = Now();
    for (const OneShot& o : oneShots_)
        if (now - o.start < o.clip->length()) shots.push_back(o.clip->name);
    out["oneShots"] = shots;
}

}  // namespace ash
