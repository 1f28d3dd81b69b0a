#pragma once
/// The game's one sound player (a scene singleton): one-shot effects by sound type on its
/// own source, looping effects kept per requesting object (one loop per object, on a copy
/// of `loopSoundPrefab` under this object), engine loops on sources that vehicles own,
/// the music playlist on the "MainTheme" source, and the player's sound and music
/// switches.
///
/// Switches: `isSoundOn` and `isMusicOn` are the saved values (the save record keeps
/// them; set them before the first frame to restore a game). The first frame applies
/// them. Switching music off only mutes the theme source: the playlist goes on.

#include <memory>
#include <utility>
#include <vector>

#include "core/MainRefs.h"
#include "core/SharedManager.h"
#include "core/Timer.h"
#include "core/vocabulary/ISoundMusic.h"
#include "platform/audio/AudioSource.h"
#include "sound/SoundTypeClip.h"

namespace ash {

class SoundMusic : public MainRefs, public ISoundMusic, public SharedManager<SoundMusic> {
    ASH_COMPONENT(SoundMusic)
public:
    SoundMusic() = default;
    /// A copy keeps the designer fields only.
    SoundMusic(const SoundMusic& o)
        : MainRefs(o), mainThemeSoundsList(o.mainThemeSoundsList), soundTypeClipsList(o.soundTypeClipsList),
          loopSoundTypeClipsList(o.loopSoundTypeClipsList), mainThemeAudioSource(o.mainThemeAudioSource),
          loopSoundPrefab(o.loopSoundPrefab), mainThemeIndex(o.mainThemeIndex) {}

    std::vector<SoundTypeClip> mainThemeSoundsList;          ///< themes in play order (`type` unused)
    std::vector<SoundTypeClip> soundTypeClipsList;           ///< one-shot effects by type
    std::vector<LoopSoundTypeClip> loopSoundTypeClipsList;   ///< looping effects by type
    Ref<AudioSource> mainThemeAudioSource;                   ///< the theme source (on "MainTheme")
    Ref<GameObject> loopSoundPrefab;                         ///< template with a source, one copy per object loop
    Ref<AudioSource> audioSource;                            ///< one-shot source, taken from this object at start
    int mainThemeIndex = 0;                                  ///< the next theme to play
    /// Fires when a theme that does not loop has played to its end (counts physics steps).
    Timer mainThemeTimer{TimerMode::counterFixedUpdate, false};
    bool temporaryMuteMusic = false;                         ///< music held muted by a temporary mute

    template <class F>
    static void Describe(F& f) {
        f.Field("mainThemeSoundsList", &SoundMusic::mainThemeSoundsList);
        f.Field("soundTypeClipsList", &SoundMusic::soundTypeClipsList);
        f.Field("loopSoundTypeClipsList", &SoundMusic::loopSoundTypeClipsList);
        f.Field("mainThemeAudioSource", &SoundMusic::mainThemeAudioSource);
        f.Field("loopSoundPrefab", &SoundMusic::loopSoundPrefab);
        f.Field("mainThemeIndex", &SoundMusic::mainThemeIndex);
    }

    // ---- the saved switches (the save record's isSoundOn / isMusicOn) ----
    bool IsSoundOn() const { return isSoundOn_; }
    bool IsMusicOn() const { return isMusicOn_; }
    /// Stores the saved value only; SetSoundEnable / SetMusicEnable apply one.
    void SetSoundOn(bool on) { isSoundOn_ = on; }
    void SetMusicOn(bool on) { isMusicOn_ = on; }

    void Awake() override;
    /// References, the one-shot source, the theme timer's callback, then the saved
    /// switches: SetSoundEnable(isSoundOn) and the music switch with isMusicOn (which
    /// starts the first theme).
    void Start() override;
    /// Advances the theme timer; ends the loops of requesters that were destroyed.
    void FixedUpdate() override;
    void OnDestroy() override;

    // ---- ISoundMusic ----
    /// The one-shot clip of `type` once on `audioSource` at its volume; no entry: nothing.
    void PlaySound(SoundType type) override;
    /// Starts (`play`) or stops the loop of `requester`. Nothing when `type` has no loop
    /// entry. A start for a requester whose loop runs is ignored whatever its type; a
    /// stop ends the requester's loop whatever type it names.
    void PlayStopLoopSound(SoundType type, bool play, Object* requester) override;
    /// Mutes (false) or unmutes every source on an active object except "MainTheme" ones.
    void SetSoundEnable(bool enable) override;
    /// The music switch routine: waits out a temporary mute, sets the theme source's mute
    /// to !enable, starts the next theme when nothing plays.
    void SetMusicEnable(bool enable) override;
    /// Only while the saved sound switch is on: mute set to `mute` on every source on an
    /// active object except "MainTheme" ones.
    void TemporaryMuteSound(bool mute) override;
    /// Only while the saved music switch is on: the theme source's mute and
    /// temporaryMuteMusic set to `mute`.
    void TemporaryMuteMusic(bool mute) override;
    /// Gives a source that is not playing the loop clip and volume of `type` and plays it
    /// looping; a playing source, or a type without a loop entry: nothing.
    void PlayLoopAudioSource(SoundType type, AudioSource* source) override;

    /// Next theme: the entry at mainThemeIndex on the theme source; a theme that does not
    /// loop starts the timer for its length; the index moves on, cyclically.
    void PlayMainThemeSound();

    /// The running object loop of `requester`, or none.
    AudioSource* LoopOf(const Object* requester) const;
    size_t loopCount() const { return loopSoundPair.size(); }

    /// Designer fields, the switches, the next theme, the temporary music mute and the
    /// running object loops (requester and clip).
    void DumpState(nlohmann::json& out) const override;

private:
    Routine MusicSwitch(bool enable);
    /// Every source on an active object of the scene, except those on "MainTheme" objects.
    std::vector<AudioSource*> EffectSources() const;
    void EndLoop(size_t index);

    bool isSoundOn_ = true;
    bool isMusicOn_ = true;
    /// Running object loops, in the order they started: (requester, its source).
    std::vector<std::pair<Ref<Object>, Ref<AudioSource>>> loopSoundPair;
};

}  // namespace ash
