#pragma once
// Small sound worlds: clips written into a temporary folder, a scene file with the sound
// player, its one-shot source, the "MainTheme" child and a loop template, loaded the way
// a level is (so clip paths resolve next to the file), and WAV measurements.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "content/SceneLoader.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/SoundFile.h"
#include "platform/loop/Engine.h"
#include "sound/SoundMusic.h"
#include "tests/support/GameWorld.h"

namespace ash::test {

/// A fresh folder under the system's temporary folder, removed at the end.
struct TempFolder {
    std::filesystem::path path;
    TempFolder() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        path = std::filesystem::temp_directory_path() /
               ("ashgrove-sound-" + std::string(info ? info->test_suite_name() : "x") + "-" +
                std::string(info ? info->name() : "y") + "-" + std::to_string(::getpid()));
        std::filesystem::remove_all(path);
        std::filesystem::create_directories(path);
    }
    ~TempFolder() { std::filesystem::remove_all(path); }
};

/// A sine tone of `seconds` at `rate` Hz and amplitude `amp` (full scale 1) as a WAV file.
inline void WriteTone(const std::filesystem::path& file, double seconds, int rate = 48000, double freq = 440,
                      double amp = 0.5) {
    std::vector<float> s(static_cast<size_t>(std::llround(seconds * rate)));
    for (size_t i = 0; i < s.size(); ++i) s[i] = static_cast<float>(amp * std::sin(2 * M_PI * freq * i / rate));
    WavWriter w;
    std::string err;
    ASSERT_TRUE(w.Open(file, rate, &err)) << err;
    ASSERT_TRUE(w.Write(s.data(), s.size(), &err)) << err;
}

/// The samples of a rendered file.
struct Wav {
    std::vector<float> s;
    SoundFileInfo info;
    explicit Wav(const std::filesystem::path& f) {
        std::string err;
        s = ReadSoundFileMono(f, &info, &err);
        EXPECT_FALSE(s.empty()) << err;
    }
    /// Root mean square over [from, to) seconds.
    double Rms(double from, double to) const {
        const long long a = std::max(0LL, std::llround(from * info.sampleRate));
        const long long b = std::min<long long>(static_cast<long long>(s.size()), std::llround(to * info.sampleRate));
        if (b <= a) return 0;
        double sum = 0;
        for (long long i = a; i < b; ++i) sum += double(s[size_t(i)]) * s[size_t(i)];
        return std::sqrt(sum / double(b - a));
    }
    double Peak(double from, double to) const {
        const long long a = std::max(0LL, std::llround(from * info.sampleRate));
        const long long b = std::min<long long>(static_cast<long long>(s.size()), std::llround(to * info.sampleRate));
        double p = 0;
        for (long long i = a; i < b; ++i) p = std::max(p, double(std::fabs(s[size_t(i)])));
        return p;
    }
    double seconds() const { return double(s.size()) / info.sampleRate; }
};

/// A scene with the sound player. Clips: "a.wav" 1 s 440 Hz, "b.wav" 0.5 s 660 Hz,
/// "c.wav" 0.25 s 880 Hz, "slow.wav" 0.5 s at 22.05 kHz.
struct SoundWorld {
    TempFolder dir;
    std::unique_ptr<Engine> engine;
    SoundMusic* sound = nullptr;
    AudioSource* oneShots = nullptr;
    AudioSource* theme = nullptr;

    /// `soundFields` is the SoundMusic "fields" object (clip lists…), `extraObjects` more
    /// scene objects; `mixer` adds the mixer before the load.
    SoundWorld(const std::string& soundFields, const std::string& extraObjects = "", bool mixer = true,
               bool themeLoops = false) {
        WriteTone(dir.path / "a.wav", 1.0, 48000, 440);
        WriteTone(dir.path / "b.wav", 0.5, 48000, 660);
        WriteTone(dir.path / "c.wav", 0.25, 48000, 880);
        WriteTone(dir.path / "slow.wav", 0.5, 22050, 440);
        RegisterAll();
        engine = std::make_unique<Engine>();
        if (mixer) engine->GetSystem<AudioMixer>();
        const std::string doc = R"({"templates": [{"name": "LoopSound", "components": [{"type": "AudioSource"}]}],
            "objects": [{"name": "Sound", "components": [{"type": "SoundMusic", "fields": )" +
                                soundFields + R"(}, {"type": "AudioSource"}],
              "children": [{"name": "MainTheme", "components": [{"type": "AudioSource", "fields": {"loop": )" +
                                (themeLoops ? "true" : "false") + R"(}}]}]})" +
                                ", " + GameContextObjectsJson({"SoundMusic"}) +
                                (extraObjects.empty() ? "" : ", " + extraObjects) + "]}";
        const auto file = dir.path / "sound.scene.json";
        std::ofstream(file) << doc;
        LoadScene(*engine, file);
        sound = engine->scene().FindObjectOfType<SoundMusic>();
        oneShots = sound->GetComponent<AudioSource>();
        theme = engine->scene().FindByPath("Sound/MainTheme")->GetComponent<AudioSource>();
    }
    AudioMixer& mixer() { return *engine->FindSystem<AudioMixer>(); }
    void Run(double seconds) { engine->RunFor(seconds); }
    GameObject* Find(const std::string& path) { return engine->scene().FindByPath(path); }
    std::string Clip(const AudioSource* s) const { return s && s->clip ? s->clip->name : ""; }
    /// Renders what was heard so far.
    Wav Render(double seconds) {
        std::string err;
        const auto f = dir.path / "out.wav";
        EXPECT_TRUE(mixer().WriteWav(f, seconds, &err)) << err;
        return Wav(f);
    }
};

/// The usual clip lists: one-shots chopWood = c.wav, clickBtn = b.wav at 0.5; loops
/// openingHeap = a.wav, containerLooting = b.wav, carEngine = c.wav at 0.8; themes a, b.
inline const char* kStandardFields = R"({
    "mainThemeAudioSource": "Sound/MainTheme", "loopSoundPrefab": "template:LoopSound",
    "mainThemeSoundsList": [{"audioClip": "a.wav", "volume": 0.5}, {"audioClip": "b.wav", "volume": 0.25}],
    "soundTypeClipsList": [{"type": "chopWood", "audioClip": "c.wav", "volume": 1},
                           {"type": "clickBtn", "audioClip": "b.wav", "volume": 0.5},
                           {"type": "clickBtn", "audioClip": "a.wav", "volume": 1}],
    "loopSoundTypeClipsList": [{"type": "openingHeap", "audioClip": "a.wav", "volume": 1},
                               {"type": "containerLooting", "audioClip": "b.wav", "volume": 1},
                               {"type": "carEngine", "audioClip": "c.wav", "volume": 0.8}]})";

}  // namespace ash::test
