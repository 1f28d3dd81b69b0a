// The sound player's rules: effects by type, one loop per requesting object, engine
// loops on vehicles' sources, the playlist on its physics-step timer, and the switches
// with their temporary mutes.
#include <gtest/gtest.h>

#include "platform/ui/Button.h"
#include "sound/SoundHelper.h"
#include "tests/sound/SoundTestSupport.h"

namespace ash::test {
namespace {

// One-shots are counted on the source, and new voices are counted in the mixer. The theme has a
// voice there too, so the test compares counts before and after instead of expecting a fixed
// number.
TEST(SoundEffects, PlaysTheFirstEntryOfATypeAtItsVolumeAndNothingForATypeWithoutOne) {
    SoundWorld w(kStandardFields);
    w.Run(0.1);
    w.sound->PlaySound(SoundType::clickBtn);
    EXPECT_EQ(w.oneShots->oneShotsPlaying(), 1);
    nlohmann::json d;
    w.oneShots->DumpState(d);
    EXPECT_EQ(d["oneShots"], nlohmann::json::array({"b.wav"}));  // the first clickBtn entry
    // The newest voice is the last in the list, so this is the click just played and not the
    // theme.
    const AudioMixer::Voice& v = w.mixer().voices().back();
    EXPECT_TRUE(v.oneShot);
    // The first gain entry is the one the voice starts with, here the entry's volume of 0.5.
    EXPECT_FLOAT_EQ(v.gains.front().second, 0.5f);

    const size_t before = w.mixer().voices().size();
    // No time runs between the two counts, so an equal number shows that none of these three calls
    // started a voice.
    for (SoundType t : {SoundType::none, SoundType::kickZombie, SoundType::openingHeap /* a loop entry only */})
        w.sound->PlaySound(t);
    EXPECT_EQ(w.mixer().voices().size(), before);
    EXPECT_EQ(w.oneShots->oneShotsPlaying(), 1);
    w.Run(0.6);
    EXPECT_EQ(w.oneShots->oneShotsPlaying(), 0);  // the one-shot ran out
}

// The first type starts the loop; the second is then requested for the same object and must change
// nothing.
struct LoopCase {
    SoundType first, second;
};

// The requesting object is the key, not the sound type. The cases repeat the same type and then
// mix types, each in a fresh world, and the first loop has to survive with its source, clip and
// parent unchanged.
TEST(SoundObjectLoops, ASecondStartForAnObjectIsIgnoredWhateverItsType) {
    for (const LoopCase& k : {LoopCase{SoundType::openingHeap, SoundType::openingHeap},
                              LoopCase{SoundType::openingHeap, SoundType::containerLooting},
                              LoopCase{SoundType::containerLooting, SoundType::carEngine}}) {
        SoundWorld w(kStandardFields);
        w.Run(0.1);
        GameObject* survivor = w.engine->scene().CreateObject("Survivor");
        w.sound->PlayStopLoopSound(k.first, true, survivor);
        AudioSource* loop = w.sound->LoopOf(survivor);
        ASSERT_NE(loop, nullptr);
        // Remembered before the second request, since an unchanged source could still have been
        // given another clip.
        const std::string clip = w.Clip(loop);
        w.Run(0.2);
        w.sound->PlayStopLoopSound(k.second, true, survivor);
        EXPECT_EQ(w.sound->loopCount(), 1u);
        EXPECT_EQ(w.sound->LoopOf(survivor), loop);
        EXPECT_EQ(w.Clip(loop), clip);
        EXPECT_TRUE(loop->isPlaying());
        EXPECT_TRUE(loop->loop);
        EXPECT_EQ(loop->transform()->parent(), w.sound->transform());  // under the sound player
    }
}

TEST(SoundObjectLoops, AStopEndsTheObjectsLoopWhateverTypeItNamesAndTheObjectGoesSoonAfter) {
    SoundWorld w(kStandardFields);
    w.Run(0.1);
    GameObject* a = w.engine->scene().CreateObject("A");
    GameObject* b = w.engine->scene().CreateObject("B");
    w.sound->PlayStopLoopSound(SoundType::openingHeap, true, a);
    w.sound->PlayStopLoopSound(SoundType::openingHeap, true, b);
    EXPECT_EQ(w.sound->loopCount(), 2u);  // one per object
    AudioSource* loopA = w.sound->LoopOf(a);
    // A Ref turns false once its object is destroyed, so it can be tested after the delay, when
    // the plain loopA pointer must no longer be followed.
    Ref<GameObject> loopObject(loopA->gameObject());

    // a stop naming a type without a loop entry does nothing at all
    w.sound->PlayStopLoopSound(SoundType::chopWood, false, a);
    EXPECT_EQ(w.sound->LoopOf(a), loopA);
    // a stop naming another type with a loop entry ends it
    w.sound->PlayStopLoopSound(SoundType::carEngine, false, a);
    // The requester loses its loop at once, although the object that carried it lives a little
    // longer. That is why loopA can still be read on the next line.
    EXPECT_EQ(w.sound->LoopOf(a), nullptr);
    EXPECT_FALSE(loopA->isPlaying());
    EXPECT_NE(w.sound->LoopOf(b), nullptr);
    w.Run(0.05);
    EXPECT_TRUE(loopObject);  // kept 0.1 s
    // The two runs add up to about 0.15 s, past the 0.1 s delay; after the first 0.05 s the object
    // had to be there still.
    w.Run(0.1);
    EXPECT_FALSE(loopObject);

    // a start for a type without a loop entry starts nothing
    w.sound->PlayStopLoopSound(SoundType::chopWood, true, a);
    EXPECT_EQ(w.sound->LoopOf(a), nullptr);
}

TEST(SoundObjectLoops, TheLoopOfARequesterThatIsDestroyedEnds) {
    SoundWorld w(kStandardFields);
    w.Run(0.1);
    GameObject* a = w.engine->scene().CreateObject("A");
    w.sound->PlayStopLoopSound(SoundType::openingHeap, true, a);
    // Taken before the requester is destroyed, because afterwards LoopOf can no longer be asked
    // about it.
    Ref<AudioSource> loop(w.sound->LoopOf(a));
    w.engine->scene().Destroy(a);
    // No stop is ever requested here. The player has to notice by itself that the requester is
    // gone, and 0.3 s leaves time for that and for the delayed removal of the loop's object.
    w.Run(0.3);
    EXPECT_EQ(w.sound->loopCount(), 0u);
    EXPECT_FALSE(loop);
}

// Unlike the loops per requester, this one plays on a source the caller passes in. The source
// starts without a clip and takes its clip, loop flag and volume from the loop entry.
TEST(SoundVehicleLoops, AQuietSourceGetsTheLoopAndAPlayingOneIsLeftAlone) {
    SoundWorld w(kStandardFields, R"({"name": "Truck", "components": [{"type": "AudioSource"}]})");
    w.Run(0.1);
    AudioSource* truck = w.Find("Truck")->GetComponent<AudioSource>();
    w.sound->PlayLoopAudioSource(SoundType::chopWood, truck);  // no loop entry
    EXPECT_FALSE(truck->isPlaying());
    w.sound->PlayLoopAudioSource(SoundType::carEngine, truck);
    EXPECT_TRUE(truck->isPlaying());
    EXPECT_TRUE(truck->loop);
    EXPECT_EQ(w.Clip(truck), "c.wav");
    EXPECT_FLOAT_EQ(truck->volume, 0.8f);
    w.Run(1.0);  // four times the clip's length: it loops
    EXPECT_TRUE(truck->isPlaying());
    // No frame runs between this reading and the last check, so the position must stay the same
    // when the second request is ignored.
    const float at = truck->time();
    w.sound->PlayLoopAudioSource(SoundType::openingHeap, truck);
    EXPECT_EQ(w.Clip(truck), "c.wav");
    EXPECT_FLOAT_EQ(truck->time(), at);
}

TEST(SoundMusicPlaylist, ThemesFollowEachOtherWhenANonLoopingThemesTimerFires) {
    SoundWorld w(kStandardFields);
    w.Run(0.05);
    EXPECT_EQ(w.Clip(w.theme), "a.wav");
    EXPECT_FLOAT_EQ(w.theme->volume, 0.5f);
    // The index points at the theme to play next, not at the current one. It is 1 while the first
    // theme plays and wraps to 0 once the second of the two has started.
    EXPECT_EQ(w.sound->mainThemeIndex, 1);
    EXPECT_TRUE(w.sound->mainThemeTimer.isTimerActive);
    // This brings the run to about 0.95 s, just short of a.wav's 1 s. The next 0.1 s crosses that
    // point and the timer switches to b.wav.
    w.Run(0.9);
    EXPECT_EQ(w.Clip(w.theme), "a.wav");  // a is 1 s long
    w.Run(0.1);
    EXPECT_EQ(w.Clip(w.theme), "b.wav");
    EXPECT_FLOAT_EQ(w.theme->volume, 0.25f);
    EXPECT_EQ(w.sound->mainThemeIndex, 0);
    // At about 1.6 s b.wav has also run out, which shows that the playlist wraps round instead of
    // ending.
    w.Run(0.55);
    EXPECT_EQ(w.Clip(w.theme), "a.wav");  // back to the first
    EXPECT_TRUE(w.theme->isPlaying());
}

TEST(SoundMusicPlaylist, ALoopingThemeStaysAndAnEmptyListIsSilent) {
    SoundWorld looping(kStandardFields, "", true, /*themeLoops=*/true);
    // Three times the length of a.wav, so a playlist that moved on regardless of the loop flag
    // would show another clip by now.
    looping.Run(3.0);
    EXPECT_EQ(looping.Clip(looping.theme), "a.wav");
    EXPECT_TRUE(looping.theme->isPlaying());
    // A looping theme has no end to wait for, so no timer runs to bring in the next one.
    EXPECT_FALSE(looping.sound->mainThemeTimer.isTimerActive);

    // The theme source is given but no list of themes, so there is nothing to start.
    SoundWorld empty(R"({"mainThemeAudioSource": "Sound/MainTheme"})");
    empty.Run(1.0);
    EXPECT_FALSE(empty.theme->isPlaying());
}

TEST(SoundSwitches, MusicOffMutesTheThemeWhichPlaysOnAndOnDoesNotRestartIt) {
    SoundWorld w(kStandardFields);
    w.sound->SetMusicOn(false);  // the saved switch, as a restored game has it
    w.Run(0.5);
    EXPECT_TRUE(w.theme->mute);
    EXPECT_TRUE(w.theme->isPlaying());
    EXPECT_NEAR(w.theme->time(), 0.5, 0.05);
    // About 1.1 s in total, past the end of a.wav: the timer has to run on while the theme is
    // muted.
    w.Run(0.6);
    EXPECT_EQ(w.Clip(w.theme), "b.wav");  // the playlist advances silently

    w.sound->SetMusicOn(true);
    w.sound->SetMusicEnable(true);
    // The position is noted after both switches and compared after a further 0.1 s. A restart in
    // between would put it back near zero.
    const float at = w.theme->time();
    w.Run(0.1);
    EXPECT_FALSE(w.theme->mute);
    EXPECT_EQ(w.Clip(w.theme), "b.wav");
    EXPECT_GT(w.theme->time(), at);  // not restarted
}

// The switch acts once, on the sources that are active when it is called. It is not a standing
// state that sources made or activated later pick up.
TEST(SoundSwitches, SoundOffLeavesMainThemeAloneAndMutesOnlyWhatIsActiveThen) {
    SoundWorld w(kStandardFields, R"({"name": "Radio", "active": false, "components": [{"type": "AudioSource"}]})");
    w.Run(0.1);
    w.sound->SetSoundEnable(false);
    EXPECT_TRUE(w.oneShots->mute);
    EXPECT_FALSE(w.theme->mute);  // "MainTheme" is not the sound switch's
    AudioSource* radio = w.Find("Radio")->GetComponent<AudioSource>();
    EXPECT_FALSE(radio->mute);    // inactive at the time
    GameObject* a = w.engine->scene().CreateObject("A");
    w.sound->PlayStopLoopSound(SoundType::openingHeap, true, a);
    EXPECT_FALSE(w.sound->LoopOf(a)->mute);  // made afterwards: heard until the next switch
    w.sound->SetSoundEnable(true);
    EXPECT_FALSE(w.oneShots->mute);
}

// With the saved switch on, a temporary mute silences and its end restores the sound. With it off,
// both calls must leave everything muted, so ending a temporary mute cannot undo the player's own
// choice.
TEST(SoundSwitches, TemporaryMutesActOnlyWhileTheSavedSwitchIsOn) {
    for (bool on : {true, false}) {
        SoundWorld w(kStandardFields);
        w.sound->SetSoundOn(on);
        w.sound->SetMusicOn(on);
        w.Run(0.1);
        // Kept as the baseline for the off case, where the temporary calls may change nothing.
        const bool themeMuted = w.theme->mute, effectsMuted = w.oneShots->mute;
        EXPECT_EQ(themeMuted, !on);
        w.sound->TemporaryMuteSound(true);
        w.sound->TemporaryMuteMusic(true);
        EXPECT_EQ(w.oneShots->mute, on ? true : effectsMuted) << on;
        EXPECT_EQ(w.theme->mute, on ? true : themeMuted) << on;
        // With music saved as off the flag is not even set.
        EXPECT_EQ(w.sound->temporaryMuteMusic, on);
        w.sound->TemporaryMuteSound(false);
        w.sound->TemporaryMuteMusic(false);
        EXPECT_EQ(w.oneShots->mute, !on);
        EXPECT_EQ(w.theme->mute, !on);
    }
}

TEST(SoundSwitches, AMusicSwitchDuringATemporaryMuteWaitsForItsEnd) {
    SoundWorld v(kStandardFields);
    v.Run(0.1);
    v.sound->TemporaryMuteMusic(true);  // the comic opens
    v.sound->SetMusicEnable(true);      // waits
    // Gives the waiting switch several frames in which it could wrongly lift the mute.
    v.Run(0.3);
    EXPECT_TRUE(v.theme->mute);
    v.sound->TemporaryMuteMusic(false);
    // Checked without running a frame: the end of the temporary mute acts within the call. The
    // check after the next run covers the waiting switch, which may act later.
    EXPECT_FALSE(v.theme->mute);
    v.Run(0.1);
    EXPECT_FALSE(v.theme->mute);
    EXPECT_EQ(v.Clip(v.theme), "a.wav");  // the waiting switch did not restart it
}

TEST(SoundHelperClicks, APressOfAnInteractableButtonPlaysAndADisabledOneIsSilent) {
    SoundWorld w(kStandardFields, R"({"name": "Btn", "components": [{"type": "Button"}, {"type": "SoundHelper", "fields": {"soundType": "clickBtn"}}]},
        {"name": "Label", "components": [{"type": "SoundHelper", "fields": {"soundType": "chopWood"}}]})");
    w.Run(0.1);
    Button* b = w.Find("Btn")->GetComponent<Button>();
    EXPECT_TRUE(b->Click());
    EXPECT_EQ(w.oneShots->oneShotsPlaying(), 1);
    b->interactable = false;
    EXPECT_FALSE(b->Click());
    // This calls the helper directly, past Button::Click, so the helper itself has to look at the
    // button's interactable flag.
    w.Find("Btn")->GetComponent<SoundHelper>()->OnPointerClick();
    // No time has passed, so the first click's one-shot is still counted and the number must stay
    // at 1.
    EXPECT_EQ(w.oneShots->oneShotsPlaying(), 1);
    w.Find("Label")->GetComponent<SoundHelper>()->OnPointerClick();  // no button: always heard
    EXPECT_EQ(w.oneShots->oneShotsPlaying(), 2);
}

TEST(SoundDump, ShowsWhatEachSourcePlays) {
    SoundWorld w(kStandardFields);
    w.sound->SetMusicOn(false);
    w.Run(0.25);
    GameObject* a = w.engine->scene().CreateObject("A");
    w.sound->PlayStopLoopSound(SoundType::containerLooting, true, a);
    nlohmann::json theme, sm;
    w.theme->DumpState(theme);
    EXPECT_EQ(theme["clip"], "a.wav");
    EXPECT_EQ(theme["playing"], true);
    EXPECT_EQ(theme["mute"], true);
    EXPECT_EQ(theme["loop"], false);
    // The mute is shown separately: the volume remains the theme entry's 0.5 although nothing is
    // heard.
    EXPECT_FLOAT_EQ(theme["volume"].get<float>(), 0.5f);
    EXPECT_NEAR(theme["time"].get<double>(), 0.25, 0.05);
    w.sound->DumpState(sm);
    EXPECT_EQ(sm["isMusicOn"], false);
    // An ASSERT, since the lines below read the first loop entry.
    ASSERT_EQ(sm["loops"].size(), 1u);
    EXPECT_EQ(sm["loops"][0]["requester"], "A");
    EXPECT_EQ(sm["loops"][0]["clip"], "b.wav");
}

}  // namespace
}  // namespace ash::test
