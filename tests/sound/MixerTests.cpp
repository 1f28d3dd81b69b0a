// The mixer: what the sources play, rendered on simulated time at 48 kHz — energy where
// clips play and silence elsewhere, volumes and mutes, loops, clips at other rates — and
// clip files that cannot be used, reported when the scene loads.
#include <gtest/gtest.h>

#include "content/Runner.h"
#include "tests/sound/SoundTestSupport.h"

namespace ash::test {
namespace {

/// A scene with two plain sources: "A" (clip a.wav, 1 s) and "C" (c.wav, 0.25 s).
const char* kSources = R"({"name": "A", "components": [{"type": "AudioSource", "fields": {"clip": "a.wav"}}]},
    {"name": "C", "components": [{"type": "AudioSource", "fields": {"clip": "c.wav", "volume": 0.5}}]})";
// The level the Rms checks compare against, about 0.354. A source at volume 0.5 should therefore
// measure about 0.177, and one at 0.25 about 0.088.
const double kToneRms = 0.5 / std::sqrt(2.0);  // a 0.5 amplitude sine

// The constructor already runs 0.1 s. Run takes a duration while RunTo takes an absolute time and
// subtracts the engine's current one, so RunTo(1.0) straight after construction runs roughly 0.9 s
// more.
struct MixWorld : SoundWorld {
    MixWorld() : SoundWorld("{}", kSources) { Run(0.1); }
    AudioSource* Src(const char* n) { return Find(n)->GetComponent<AudioSource>(); }
    /// Runs to simulated second `t` (frames of 1/30 s).
    void RunTo(double t) { Run(t - engine->frameTime()); }
};

TEST(Mixer, EnergyWhereClipsPlayAtTheirVolumesAndSilenceElsewhere) {
    MixWorld w;
    w.RunTo(1.0);
    w.Src("A")->Play();  // 1.0 – 2.0
    w.RunTo(3.0);
    w.Src("C")->Play();  // 3.0 – 3.25 at half volume
    w.RunTo(4.0);
    const Wav wav = w.Render(4.0);
    EXPECT_EQ(wav.info.sampleRate, 48000);
    EXPECT_EQ(wav.s.size(), 4u * 48000);
    // Voices are listed in the order they were started, so 0 is A and 1 is C. Their real start
    // times are read back because a Play lands on a frame, not necessarily on exactly 1.0 or 3.0.
    const double t1 = w.mixer().voices()[0].start, t3 = w.mixer().voices()[1].start;
    // Silence is compared with exactly zero, keeping 1 ms away from the clip's edges. The level
    // checks keep 10 ms inside them, so a sample or two of rounding at an edge cannot fail either
    // kind.
    EXPECT_EQ(wav.Peak(0, t1 - 0.001), 0.0);
    EXPECT_NEAR(wav.Rms(t1 + 0.01, t1 + 0.99), kToneRms, 0.01);
    EXPECT_EQ(wav.Peak(t1 + 1.001, t3 - 0.001), 0.0);
    EXPECT_NEAR(wav.Rms(t3 + 0.01, t3 + 0.24), kToneRms * 0.5, 0.01);
    EXPECT_EQ(wav.Peak(t3 + 0.251, 4.0), 0.0);
}

TEST(Mixer, AMuteSilencesAndKeepsThePositionAndAVolumeChangeActsAtOnce) {
    MixWorld w;
    AudioSource* a = w.Src("A");
    // The clip lasts 1 s and the test listens for 2 s. Without the loop the voice would be over
    // before the volume change at t0 + 1.5.
    a->SetLoop(true);
    w.RunTo(0.5);
    a->Play();
    const double t0 = w.mixer().voices()[0].start;
    w.RunTo(t0 + 0.3);
    a->SetMute(true);
    // The time is taken from the engine after the run, since whole frames need not stop exactly at
    // t0 + 0.3. The same goes for m1 and v0.
    const double m0 = w.engine->time();
    w.RunTo(t0 + 0.8);
    a->SetMute(false);
    const double m1 = w.engine->time();
    // That is about 0.8 s, still inside the 1 s clip, so the loop has not wrapped yet. A mute that
    // paused the source would leave the position near 0.3.
    EXPECT_NEAR(a->time(), m1 - t0, 0.001);  // the position went on while muted
    w.RunTo(t0 + 1.5);
    a->SetVolume(0.25f);
    const double v0 = w.engine->time();
    w.RunTo(t0 + 2.0);
    const Wav wav = w.Render(t0 + 2.0);
    EXPECT_NEAR(wav.Rms(t0 + 0.01, m0 - 0.01), kToneRms, 0.01);
    EXPECT_EQ(wav.Peak(m0 + 0.001, m1 - 0.001), 0.0);
    EXPECT_NEAR(wav.Rms(m1 + 0.01, v0 - 0.01), kToneRms, 0.01);
    EXPECT_NEAR(wav.Rms(v0 + 0.01, t0 + 1.99), kToneRms * 0.25, 0.01);
}

TEST(Mixer, ALoopPlaysOnUntilStoppedAndOneShotsPlayOverIt) {
    MixWorld w;
    AudioSource* c = w.Src("C");
    c->SetLoop(true);
    c->Play();
    const double t0 = w.mixer().voices()[0].start;
    w.RunTo(t0 + 0.5);
    auto clipB = w.Find("A")->GetComponent<AudioSource>()->clip;  // any other clip will do
    // The one-shot's scale multiplies the source's own volume, so 0.5 × 2 plays it at the full
    // tone level over a loop that stays at half.
    c->PlayOneShot(clipB, 2.0f);                                  // 1 s at 0.5 × 2
    const double s0 = w.engine->time();
    EXPECT_EQ(c->oneShotsPlaying(), 1);
    w.RunTo(t0 + 2.0);
    c->Stop();
    const double stop = w.engine->time();
    w.RunTo(t0 + 3.0);
    const Wav wav = w.Render(t0 + 3.0);
    // eight rounds of the 0.25 s clip: sound in every quarter second before the one-shot
    for (double t = t0; t + 0.25 < s0; t += 0.25) EXPECT_NEAR(wav.Rms(t + 0.01, t + 0.24), kToneRms * 0.5, 0.01) << t;
    // Just a lower bound, because how two tones add up depends on their frequencies and phases.
    EXPECT_GT(wav.Rms(s0 + 0.01, s0 + 0.99), kToneRms * 0.9);  // both at once
    // Silence is expected from the later of the two ends. The one-shot, started near t0 + 0.5,
    // runs out near t0 + 1.5, before the stop at about t0 + 2.0, so the check does not depend on
    // what Stop does to one-shots.
    EXPECT_EQ(wav.Peak(std::max(stop, s0 + 1.0) + 0.001, t0 + 3.0), 0.0);
}

TEST(Mixer, AClipAtAnotherRateIsResampledToItsOwnLengthAndPitch) {
    SoundWorld w("{}", R"({"name": "S", "components": [{"type": "AudioSource", "fields": {"clip": "slow.wav"}}]})");
    w.Run(0.1);
    AudioSource* s = w.Find("S")->GetComponent<AudioSource>();
    EXPECT_NEAR(s->clip->length(), 0.5, 1e-6);
    EXPECT_EQ(s->clip->frequency, 22050);
    s->Play();
    const double t0 = w.mixer().voices()[0].start;
    w.Run(1.0);
    const Wav wav = w.Render(w.engine->frameTime());
    // Played without resampling, the clip's 11025 samples would last about 0.23 s at 48 kHz. The
    // level over this window would then fall to about 0.24, under the limit.
    EXPECT_GT(wav.Rms(t0 + 0.01, t0 + 0.49), 0.3);
    EXPECT_EQ(wav.Peak(t0 + 0.501, t0 + 0.9), 0.0);
    // 440 Hz: 220 upward zero crossings in half a second
    int ups = 0;
    // Starting one sample late keeps the s[i - 1] below inside the array even for t0 = 0. The
    // 24000 samples are half a second at 48 kHz, cut by 2 to stay within the clip.
    const size_t a = size_t(std::llround(t0 * 48000)) + 1, b = a + 24000 - 2;
    // A rise counts when a negative sample is followed by one at or above zero, so a sample of
    // exactly zero is not counted twice.
    for (size_t i = a; i < b; ++i) ups += wav.s[i - 1] < 0 && wav.s[i] >= 0;
    EXPECT_NEAR(ups, 220, 2);
}

TEST(Mixer, DisablingOrDeactivatingASourceStopsWhatItPlays) {
    MixWorld w;
    AudioSource* a = w.Src("A");
    a->SetLoop(true);
    a->Play();
    w.Run(0.2);
    w.Find("A")->SetActive(false);
    EXPECT_FALSE(a->isPlaying());
    // The recorded voice must be cut at the moment of deactivation. The tiny slack allows for
    // rounding of the times.
    EXPECT_LT(w.mixer().voices()[0].End(), w.engine->time() + 1e-9);
    w.Find("A")->SetActive(true);
    // Started again so that disabling the component has something to stop; otherwise the last
    // check would pass on a source that was already quiet.
    a->Play();
    a->SetEnabled(false);
    EXPECT_FALSE(a->isPlaying());
}

TEST(Mixer, WithoutTheOptionNothingIsRecorded) {
    // With no mixer in the engine there are no voices to look at, so the checks below ask the
    // sources themselves.
    SoundWorld w(kStandardFields, "", /*mixer=*/false);
    w.Run(0.5);
    w.sound->PlaySound(SoundType::chopWood);
    EXPECT_EQ(w.engine->FindSystem<AudioMixer>(), nullptr);
    EXPECT_TRUE(w.theme->isPlaying());  // the state is kept all the same
    EXPECT_EQ(w.oneShots->oneShotsPlaying(), 1);
}

// ---- clip files that cannot be used ----

struct BadClip {
    const char* what;
    std::function<void(const std::filesystem::path&)> make;  ///< writes "bad.wav" (or not)
    // Matched as a part of the error message, which must also hold the clip's full path.
    const char* message;
};

TEST(MixerBadInput, AClipThatCannotBeReadIsReportedWithItsFileAndField) {
    const std::vector<BadClip> cases = {
        {"missing", [](const std::filesystem::path&) {}, "no sound clip file"},
        {"text", [](const std::filesystem::path& d) { std::ofstream(d / "bad.wav") << "not a sound"; }, "cannot read the sound clip"},
        {"truncated header", [](const std::filesystem::path& d) { std::ofstream(d / "bad.wav", std::ios::binary) << "RIFF\x10\0\0\0WAVEfmt "; },
         "cannot read the sound clip"},
        {"a folder", [](const std::filesystem::path& d) { std::filesystem::create_directories(d / "bad.wav"); }, "no sound clip file"},
        {"no samples", [](const std::filesystem::path& d) {
             // The writer is opened and dropped without being given any samples, so the complaint
             // is about the content and not about reading the file.
             WavWriter w;
             std::string e;
             w.Open(d / "bad.wav", 48000, &e);
         }, "holds no samples"},
    };
    for (const BadClip& k : cases) {
        // Each case gets its own folder, so a bad.wav made by one case cannot be found by the
        // next.
        TempFolder dir;
        k.make(dir.path);
        const auto file = dir.path / "level.scene.json";
        std::ofstream(file) << R"({"objects": [{"name": "Sound", "components": [{"type": "SoundMusic", "fields": {
            "soundTypeClipsList": [{"type": "clickBtn", "audioClip": "bad.wav"}]}}]}]})";
        RegisterAll();
        // Declared outside the try block so the scene can still be inspected after the load has
        // thrown.
        Engine e;
        try {
            LoadScene(e, file);
            ADD_FAILURE() << k.what << ": loaded";
        } catch (const ContentError& err) {
            EXPECT_EQ(err.file(), file.string()) << k.what;
            // The position is a path into the scene's JSON, with list entries counted from 0. It
            // leads down to the clip field itself, not just to the component.
            EXPECT_EQ(err.where(), "/objects/0/components/0/fields/soundTypeClipsList/0/audioClip") << k.what;
            EXPECT_NE(err.message().find(k.message), std::string::npos) << k.what << ": " << err.message();
            // The scene names just "bad.wav", while the message must give the path resolved
            // against the scene's folder.
            EXPECT_NE(err.message().find((dir.path / "bad.wav").string()), std::string::npos) << err.message();
        }
        EXPECT_EQ(e.scene().FindObjectOfType<SoundMusic>(true), nullptr) << k.what;  // nothing half-built
    }
}

TEST(MixerBadInput, AClipFieldMustBeAPath) {
    TempFolder dir;
    const auto file = dir.path / "level.scene.json";
    // The value is a number, so this must fail on its type; no clip file is created for this case.
    std::ofstream(file) << R"({"objects": [{"name": "S", "components": [{"type": "AudioSource", "fields": {"clip": 3}}]}]})";
    RegisterAll();
    Engine e;
    try {
        LoadScene(e, file);
        ADD_FAILURE() << "loaded";
    } catch (const ContentError& err) {
        EXPECT_EQ(err.where(), "/objects/0/components/0/fields/clip");
        EXPECT_NE(err.message().find("expected the path of a sound clip"), std::string::npos);
    }
}

TEST(MixerBadInput, AnOggClipLoadsAndAnUnwritableOutputIsReported) {
    TempFolder dir;
    RunOptions o;
    o.scene = std::filesystem::path(ASHGROVE_SOURCE_DIR) / "data" / "demo" / "level1.scene.json";
    o.seconds = 1;
    o.quiet = true;
    o.dataDir = dir.path;
    // The missing parent folder makes the output impossible to create. Load and Run still go
    // through, and the failure comes back from WriteAudio as false plus a text naming the file.
    o.audio = dir.path / "no-such-folder" / "out.wav";
    Runner r(o);
    r.Load();
    SoundMusic* s = r.engine().scene().FindObjectOfType<SoundMusic>();
    // An ASSERT, because the next lines index entry 0 and would read past the end of an empty
    // list.
    ASSERT_EQ(s->mainThemeSoundsList.size(), 1u);
    EXPECT_EQ(s->mainThemeSoundsList[0].audioClip->name, "audio/theme.ogg");
    EXPECT_NEAR(s->mainThemeSoundsList[0].audioClip->length(), 4.0, 0.01);
    r.Run();
    std::string err;
    EXPECT_FALSE(r.WriteAudio(&err));
    EXPECT_NE(err.find("out.wav"), std::string::npos) << err;
}

}  // namespace
}  // namespace ash::test
