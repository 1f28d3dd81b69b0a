#pragma once
/// The sound player as every scene behaviour sees it (MainRefs::soundMusic).

#include "core/vocabulary/Enums.h"

namespace ash {

class Object;
class AudioSource;

class ISoundMusic {
public:
    virtual ~ISoundMusic() = default;
    /// 1. A one-shot effect.
    virtual void PlaySound(SoundType type) = 0;
    /// 2. Starts or stops the loop of `type` on behalf of `requester`.
    virtual void PlayStopLoopSound(SoundType type, bool play, Object* requester) = 0;
    /// 3.
    virtual void SetSoundEnable(bool enable) = 0;
    /// 4.
    virtual void SetMusicEnable(bool enable) = 0;
    /// 5.
    virtual void TemporaryMuteSound(bool mute) = 0;
    /// 6.
    virtual void TemporaryMuteMusic(bool mute) = 0;
    /// 7. Plays the loop of `type` on the given source.
    virtual void PlayLoopAudioSource(SoundType type, AudioSource* source) = 0;
};

}  // namespace ash
