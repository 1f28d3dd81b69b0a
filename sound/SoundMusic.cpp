/*
 * Plays one-shot effects, one loop per requesting object and a cyclic playlist of themes, and
 * applies the sound and music switches by muting sources. Effects are muted by walking the scene's
 * sources and leaving out those on objects named "MainTheme", while music goes through
 * mainThemeAudioSource. Start wires the sources and applies the saved switches; the music switch
 * runs as a coroutine that starts the first theme. From then on FixedUpdate drives the playlist:
 * it advances the timer, whose callback plays the next theme. FixedUpdate also ends loops whose
 * requester is gone.
 */
#include "sound/SoundMusic.h"

#include "core/Main.h"
#include "platform/loop/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Transform.h"

namespace ash {

namespace {
constexpr const char* kMainTheme = "MainTheme";
constexpr float kLoopObjectLife = 0.1f;  ///< seconds a stopped loop's object outlives it
}  // namespace

void SoundMusic::Awake() {
    engine().managers().Set(this);
    Main::RegisterSharedObject(this);
}

void SoundMusic::OnDestroy() {
    engine().managers().Remove(this);
}

void SoundMusic::Start() {
    MainRefs::Start();
    audioSource = Ref<AudioSource>(GetComponent<AudioSource>());
    // A theme source that is already set wins over the child search; when neither yields one, the
    // music methods do nothing.
    if (!mainThemeAudioSource)
        if (Transform* t = transform()->Find(kMainTheme)) mainThemeAudioSource = Ref<AudioSource>(t->gameObject()->GetComponent<AudioSource>());
    mainThemeTimer.OnTimerReached = [this] { PlayMainThemeSound(); };
    SetSoundEnable(isSoundOn_);
    SetMusicEnable(isMusicOn_);
}

// Loops are visited from last to first because EndLoop erases the entry: with entries 0, 1 and 2,
// erasing 1 moves 2 into slot 1, and that one has already been checked.
void SoundMusic::FixedUpdate() {
    mainThemeTimer.TimerUpdate();
    // a requester that is gone can no longer stop its loop: end it here
    for (size_t i = loopSoundPair.size(); i-- > 0;)
        if (!loopSoundPair[i].first) EndLoop(i);
}

void SoundMusic::PlaySound(SoundType type) {
    const SoundTypeClip* c = FindSoundTypeClip(soundTypeClipsList, type);
    if (!c || !c->audioClip) return;
    if (AudioSource* s = audioSource.get()) s->PlayOneShot(c->audioClip, c->volume);
}

AudioSource* SoundMusic::LoopOf(const Object* requester) const {
    for (const auto& [obj, src] : loopSoundPair)
        if (obj.get() == requester && obj) return src.get();
    return nullptr;
}

void SoundMusic::PlayStopLoopSound(SoundType type, bool play, Object* requester) {
    const LoopSoundTypeClip* c = FindSoundTypeClip(loopSoundTypeClipsList, type);
    if (!c || !requester) return;
    // The list size stands for "not found".
    size_t found = loopSoundPair.size();
    for (size_t i = 0; i < loopSoundPair.size(); ++i)
        if (loopSoundPair[i].first.get() == requester) found = i;
    const bool running = found < loopSoundPair.size();
    if (play && !running) {
        GameObject* prefab = loopSoundPrefab.get();
        if (!prefab) {
            Debug::LogWarning("SoundMusic: no loopSoundPrefab for the loop of " + std::string(EnumName(type)));
            return;
        }
        GameObject* go = gameObject()->scene()->Instantiate(prefab, transform());
        AudioSource* src = go->GetComponent<AudioSource>();
        if (!src) src = go->GetComponentInChildren<AudioSource>();
        if (!src) {
            Debug::LogWarning("SoundMusic: loopSoundPrefab \"" + prefab->name() + "\" carries no AudioSource");
            // The copy is removed again, so a failed start leaves no object and no list entry
            // behind.
            gameObject()->scene()->Destroy(go);
            return;
        }
        loopSoundPair.push_back({Ref<Object>(requester), Ref<AudioSource>(src)});
        src->SetClip(c->audioClip);
        src->SetVolume(c->volume);
        src->SetLoop(true);
        src->Play();
    } else if (!play && running) {
        EndLoop(found);
    }
}

// Silences the source at once but destroys its object a little later. The entry goes immediately,
// so the requester can start a new loop straight away; entries behind `index` move down by one.
void SoundMusic::EndLoop(size_t index) {
    if (AudioSource* src = loopSoundPair[index].second.get()) {
        src->Stop();
        gameObject()->scene()->Destroy(src->gameObject(), kLoopObjectLife);
    }
    loopSoundPair.erase(loopSoundPair.begin() + static_cast<std::ptrdiff_t>(index));
}

std::vector<AudioSource*> SoundMusic::EffectSources() const {
    std::vector<AudioSource*> out;
    for (AudioSource* s : gameObject()->scene()->FindObjectsOfType<AudioSource>(false))
        if (s->gameObject()->name() != kMainTheme) out.push_back(s);
    return out;
}

void SoundMusic::SetSoundEnable(bool enable) {
    for (AudioSource* s : EffectSources()) s->SetMute(!enable);
}

void SoundMusic::TemporaryMuteSound(bool mute) {
    // With the saved switch off everything must stay muted, and an unmute call passing here would
    // make the effects audible again.
    if (!isSoundOn_) return;
    for (AudioSource* s : EffectSources()) s->SetMute(mute);
}

void SoundMusic::TemporaryMuteMusic(bool mute) {
    if (!isMusicOn_) return;
    if (AudioSource* s = mainThemeAudioSource.get()) s->SetMute(mute);
    // Holds MusicSwitch in its waiting loop until the mute is lifted.
    temporaryMuteMusic = mute;
}

void SoundMusic::SetMusicEnable(bool enable) { StartCoroutine(MusicSwitch(enable)); }

Routine SoundMusic::MusicSwitch(bool enable) {
    while (temporaryMuteMusic) co_await NextFrame{};
    if (AudioSource* s = mainThemeAudioSource.get()) {
        // The mute is set before playback starts, so a game restored with music off begins its
        // playlist silently.
        s->SetMute(!enable);
        if (!s->isPlaying()) PlayMainThemeSound();
    }
    co_await NextFrame{};
}

void SoundMusic::PlayMainThemeSound() {
    if (mainThemeSoundsList.empty()) return;
    AudioSource* s = mainThemeAudioSource.get();
    if (!s) return;
    const int n = static_cast<int>(mainThemeSoundsList.size());
    // The index is a designer field and may not fit the list; an unfit one restarts at the first
    // theme.
    if (mainThemeIndex < 0 || mainThemeIndex >= n) mainThemeIndex = 0;
    const SoundTypeClip& theme = mainThemeSoundsList[static_cast<size_t>(mainThemeIndex)];
    s->SetClip(theme.audioClip);
    s->SetVolume(theme.volume);
    s->Play();
    // A looping source never reaches an end, so no timer is started and its theme repeats. The
    // clip test guards the length() call.
    if (!s->loop && theme.audioClip) {
        mainThemeTimer.OnTimerReached = [this] { PlayMainThemeSound(); };
        mainThemeTimer.StartTimer(theme.audioClip->length(), 1);
    }
    // With three themes, index 2 plays the last one and then becomes (2 + 1) % 3 = 0.
    mainThemeIndex = (mainThemeIndex + 1) % n;
}

// The source is not entered in loopSoundPair, so neither FixedUpdate nor PlayStopLoopSound ends
// it; stopping it is up to its owner.
void SoundMusic::PlayLoopAudioSource(SoundType type, AudioSource* source) {
    const LoopSoundTypeClip* c = FindSoundTypeClip(loopSoundTypeClipsList, type);
    if (!c || !source || source->isPlaying()) return;
    source->SetClip(c->audioClip);
    source->SetVolume(c->volume);
    source->SetLoop(true);
    source->Play();
}

void SoundMusic::DumpState(nlohmann::json& out) const {
    MainRefs::DumpState(out);
    out["isSoundOn"] = isSoundOn_;
    out["isMusicOn"] = isMusicOn_;
    out["temporaryMuteMusic"] = temporaryMuteMusic;
    out["themeTimerActive"] = mainThemeTimer.isTimerActive;
    nlohmann::json loops = nlohmann::json::array();
    for (const auto& [obj, src] : loopSoundPair) {
        nlohmann::json l;
        // Requesters are held as plain Objects, so the casts find out whether the path comes from
        // a component's object or from a game object itself; anything else is written as null.
        const auto* c = dynamic_cast<const Component*>(obj.get());
        const auto* g = dynamic_cast<const GameObject*>(obj.get());
        l["requester"] = c && c->gameObject() ? nlohmann::json(c->gameObject()->Path()) : g ? nlohmann::json(g->Path()) : nlohmann::json();
        l["clip"] = src && src->clip ? nlohmann::json(src->clip->name) : nlohmann::json();
        loops.push_back(l);
    }
    out["loops"] = loops;
}

}  // namespace ash
