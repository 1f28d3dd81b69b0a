#pragma once
/// The sound player: one-shot effects, loops and music with the player's switches.
/// For now it takes its place in the scene's start-up (it becomes `shared` and registers
/// with the start-up barrier) and keeps the player's switches; playing comes with the
/// audio seam.

#include "core/MainRefs.h"
#include "core/vocabulary/ISoundMusic.h"

namespace ash {

class SoundMusic : public MainRefs, public ISoundMusic {
    ASH_COMPONENT(SoundMusic)
public:
    static inline Ref<SoundMusic> shared;

    bool isSoundEnable = true;
    bool isMusicEnable = true;

    void Awake() override;
    void OnDestroy() override;

    void PlaySound(SoundType type) override {}
    void PlayStopLoopSound(SoundType type, bool play, Object* requester) override {}
    void SetSoundEnable(bool enable) override { isSoundEnable = enable; }
    void SetMusicEnable(bool enable) override { isMusicEnable = enable; }
    void TemporaryMuteSound(bool mute) override {}
    void TemporaryMuteMusic(bool mute) override {}
    void PlayLoopAudioSource(SoundType type, AudioSource* source) override {}
};

}  // namespace ash
