// The demo level heard: its run script taps the heaps, the box and the tree open and the
// crew chops, digs and loots. The WAV rendered for the run has sound exactly where those
// clips play and silence where nothing plays; the same seed renders the same file.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <map>

#include "content/Runner.h"
#include "content/SceneLoader.h"
#include "tests/support/FreshDataDir.h"
#include "tests/sound/SoundTestSupport.h"

namespace ash::test {
namespace {

const std::filesystem::path kDemo = std::filesystem::path(ASHGROVE_SOURCE_DIR) / "data" / "demo";

struct DemoRun {
    TempFolder dir;
    std::unique_ptr<Runner> runner;
    std::filesystem::path wav;

    explicit DemoRun(bool music, double seconds = 90, const std::filesystem::path& script = kDemo / "level1.script.json") {
        RegisterAll();
        RunOptions o;
        o.scene = kDemo / "level1.scene.json";
        o.script = script;
        o.seconds = seconds;
        o.quiet = true;
        o.dataDir = dir.path / "data";
        wav = dir.path / "demo.wav";
        o.audio = wav;
        runner = std::make_unique<Runner>(o);
        runner->Load();
        // the saved music switch, as a restored game has it: the theme plays on, muted
        runner->engine().scene().FindObjectOfType<SoundMusic>()->SetMusicOn(music);
        // the supply plane hums its engine loop from its first frame for as long as it
        // exists; parked out of the way here, so the crew's work is what is heard
        if (GameObject* plane = runner->engine().scene().FindByPath("AirPlane")) plane->SetActive(false);
        runner->Run();
        std::string err;
        EXPECT_TRUE(runner->WriteAudio(&err)) << err;
    }
    const AudioMixer& mixer() { return *runner->engine().FindSystem<AudioMixer>(); }
};

/// Merged [from, to) windows of the voices that are heard (gain above zero at start).
std::vector<std::pair<double, double>> HeardWindows(const AudioMixer& m, double end) {
    std::vector<std::pair<double, double>> w;
    for (const auto& v : m.voices()) {
        bool heard = false;
        for (const auto& g : v.gains) heard = heard || g.second > 0;
        if (heard) w.push_back({v.start, std::min(end, v.End())});
    }
    std::sort(w.begin(), w.end());
    std::vector<std::pair<double, double>> merged;
    for (const auto& x : w) {
        if (!merged.empty() && x.first <= merged.back().second) merged.back().second = std::max(merged.back().second, x.second);
        else merged.push_back(x);
    }
    return merged;
}

/// Every window where a voice is heard has sound in it, every gap between them is silent
/// (the muted theme included), and there are quiet stretches to check.
void ExpectSoundExactlyWhereHeard(DemoRun& run, const Wav& wav) {
    EXPECT_EQ(wav.info.sampleRate, 48000);
    EXPECT_NEAR(wav.seconds(), 90.0, 1.0 / 30);
    const auto heard = HeardWindows(run.mixer(), 90.0);
    ASSERT_FALSE(heard.empty());
    for (const auto& [a, b] : heard) {
        if (b - a < 0.02) continue;
        EXPECT_GT(wav.Peak(a, b), 0.01) << "silent at " << a << "–" << b;
    }
    double t = 0, silentSeconds = 0;
    for (const auto& [a, b] : heard) {
        if (a - t > 0.01) {
            EXPECT_EQ(wav.Peak(t + 0.001, a - 0.001), 0.0) << "sound at " << t << "–" << a;
            silentSeconds += a - t;
        }
        t = std::max(t, b);
    }
    EXPECT_GT(silentSeconds, 5.0);
}

TEST(DemoAudio, SoundWhereTheCrewChopsAndContainersOpenAndSilenceElsewhere) {
    DemoRun run(/*music=*/false);
    std::map<std::string, int> clips;
    for (const auto& v : run.mixer().voices()) clips[v.clip->name]++;
    // the tree is chopped open and felled, the heaps dug open, the box unlocked, the loot taken
    EXPECT_GE(clips["audio/chopping_loop.wav"], 1);
    EXPECT_GE(clips["audio/digging_loop.wav"], 1);
    EXPECT_GE(clips["audio/opened.wav"], 2);    // heap opened, tree felled
    EXPECT_GE(clips["audio/unlocked.wav"], 1);  // box
    EXPECT_GE(clips["audio/looting_loop.wav"], 1);
    EXPECT_GE(clips["audio/click.wav"], 3);     // the taps
    EXPECT_GE(clips["audio/unload.wav"], 1);
    EXPECT_EQ(clips["audio/theme.ogg"] > 0, true);  // playing on, muted

    Wav wav(run.wav);
    ExpectSoundExactlyWhereHeard(run, wav);

    // the chopping is heard while a survivor chops the tree
    for (const auto& v : run.mixer().voices())
        if (v.clip->name == "audio/chopping_loop.wav" && v.End() - v.start > 0.7) {
            EXPECT_GT(wav.Rms(v.start, std::min(v.End(), v.start + 0.65)), 0.01);
        }
}

TEST(DemoAudio, TheTruckIsHeardWhileItDrivesOutOnAnExpedition) {
    // the bundled run with an expedition started from the screen's expedition panel (the
    // button's panel turns the camera to the truck; it looks back at the town after)
    const std::filesystem::path scripts = FreshDataDir("expedition-script");
    nlohmann::json doc = ReadJsonFile(kDemo / "level1.script.json");
    doc["actions"].push_back({{"at", 1.0}, {"action", "startExpedition"}, {"survivors", 1}});
    doc["actions"].push_back({{"at", 3.0}, {"action", "alignCamera"}, {"target", {8, 0, 6.05}}});
    // the expedition's two minutes pass as if the app had been away: the truck comes back
    doc["actions"].push_back({{"at", 30.0}, {"action", "advanceClock"}, {"seconds", 120}});
    const std::filesystem::path script = scripts / "expedition.script.json";
    std::ofstream(script) << doc.dump();
    DemoRun run(/*music=*/false, 90, script);
    Wav wav(run.wav);
    // the plane is parked, so the engine loop heard is the truck's (an object loop of the
    // sound player, kept for the truck while it drives)
    std::vector<const AudioMixer::Voice*> engine;
    for (const auto& v : run.mixer().voices())
        if (v.clip->name == "audio/engine_loop.wav") engine.push_back(&v);
    ASSERT_FALSE(engine.empty());
    const AudioMixer::Voice& drive = *engine.front();
    EXPECT_TRUE(drive.loop);
    EXPECT_GT(drive.start, 15.5);  // it starts when the crew (free from 15.5 s) is aboard …
    EXPECT_GT(drive.End(), 30.0);  // … and ends when the truck is home again
    EXPECT_LT(drive.End(), 60.0);
    EXPECT_EQ(engine.size(), 1u);
    EXPECT_GT(wav.Rms(drive.start, drive.start + 3.0), 0.01);  // driving out
    EXPECT_GT(wav.Rms(drive.End() - 3.0, drive.End()), 0.01);  // coming back and parking
    EXPECT_EQ(wav.Peak(0.0, 0.9), 0.0);  // nothing plays before the first orders
    ExpectSoundExactlyWhereHeard(run, wav);
}

TEST(DemoAudio, WithMusicOnTheThemeFillsTheGapsAndTheSameSeedRendersTheSameFile) {
    DemoRun a(true, 30), b(true, 30);
    auto bytes = [](const std::filesystem::path& p) {
        std::ifstream in(p, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    EXPECT_EQ(bytes(a.wav), bytes(b.wav));
    Wav wav(a.wav);
    for (double t = 1; t < 29; t += 2) EXPECT_GT(wav.Rms(t, t + 1), 0.005) << t;  // the tune goes on
}

}  // namespace
}  // namespace ash::test
