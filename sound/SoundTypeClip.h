#pragma once
/// Designer records of the sound player: a clip with its volume for a sound type.
/// A type is looked up as the first entry of its list with that type.

#include <memory>
#include <vector>

#include "core/vocabulary/EnumParse.h"
#include "core/vocabulary/Enums.h"
#include "platform/audio/AudioClip.h"

namespace ash {

class SoundTypeClip {
public:
    SoundType type = SoundType::none;
    std::shared_ptr<AudioClip> audioClip;
    float volume = 1.0f;  ///< 0–1

    template <class F>
    static void Describe(F& f) {
        f.Field("type", &SoundTypeClip::type);
        f.Field("audioClip", &SoundTypeClip::audioClip);
        f.Field("volume", &SoundTypeClip::volume);
    }
};

/// The same fields, for looping effects.
class LoopSoundTypeClip : public SoundTypeClip {
public:
    template <class F>
    static void Describe(F& f) {
        SoundTypeClip::Describe(f);
    }
};

/// The first entry of `list` with `type`, or none.
template <class C>
const C* FindSoundTypeClip(const std::vector<C>& list, SoundType type) {
    for (const C& c : list)
        if (c.type == type) return &c;
    return nullptr;
}

}  // namespace ash
