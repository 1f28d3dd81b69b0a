/*
 * Builds an engine from the options and a game file, steps it while running script actions between
 * steps, and writes the requested outputs. Load must come first, because it creates the engine
 * that the other methods use. Run owns the whole loop and ends by quitting the app, while
 * StepFrame advances one frame for a caller with its own loop. Both read script time through the
 * offset set by SetScript.
 */
#include "content/Runner.h"

#include <chrono>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <thread>

#include "content/Dump.h"
#include "content/SceneLoader.h"
#include "platform/audio/AudioMixer.h"
#include "platform/ui/ScreenSvg.h"

namespace ash {

Runner::Runner(RunOptions options) : options_(std::move(options)) {}
Runner::~Runner() = default;

// The order matters: the scene documents are patched before the first one is loaded, and
// preference defaults and the scene list are in place before that scene is built.
void Runner::Load() {
    EngineSettings s;
    s.frameTime = 1.0 / options_.fps;
    s.fixedStep = options_.fixedStep;
    s.seed = options_.seed;
    if (options_.startTime) s.startTime = *options_.startTime;
    s.dataDir = options_.dataDir.empty() ? DefaultDataRoot() : options_.dataDir;
    s.echoLog = !options_.quiet;
    game_ = std::make_shared<GameFile>(GameFile::Open(options_.scene));
    if (options_.script) {
        script_ = Script::Load(*options_.script);
        script_->SetStrict(options_.strict);
    }
    // the address given on the command line wins over the scenes' own
    if (!options_.adsConfigUrl.empty())
        for (GameScene& sc : game_->scenes)
            if (sc.doc.is_object() && (!sc.doc.contains("settings") || sc.doc["settings"].is_object()))
                sc.doc["settings"]["adsConfigUrl"] = options_.adsConfigUrl;
    engine_ = std::make_unique<Engine>(s);
    engine_->log().SetCapacity(options_.logLines);
    if (options_.audio) engine_->GetSystem<AudioMixer>();  // before the scene, so nothing goes unheard
    game_->ApplyPreferenceDefaults(engine_->preferences());
    source_ = std::make_shared<GameSceneSource>(game_);
    // The engine gets the names of all scenes but only the first is loaded here. Later ones come
    // through source_, whose failure text is tested after each step.
    engine_->SetBuildScenes(game_->SceneNames(), source_);
    const GameScene& first = game_->scenes.front();
    engine_->scene().SetName(first.name);
    LoadScene(*engine_, first.doc, first.file);
}

// Strictness is kept in the script itself, so it is applied again to each new one. The offset is
// subtracted from frame time when looking for due actions, and an empty optional leaves the runner
// without a script.
void Runner::SetScript(std::optional<Script> script, double offset) {
    script_ = std::move(script);
    if (script_) script_->SetStrict(options_.strict);
    scriptOffset_ = offset;
}

// "out.json" becomes "out.jsonl", "out.txt" becomes "out.txt.jsonl", and without a dump path the
// result is "dump.jsonl".
std::filesystem::path Runner::DumpLinesPath() const {
    std::filesystem::path p = options_.dump ? *options_.dump : std::filesystem::path("dump.json");
    if (p.extension() == ".json") p.replace_extension(".jsonl");
    else p += ".jsonl";
    return p;
}

void Runner::Run(const std::function<bool(Engine&)>& stop) {
    using clock = std::chrono::steady_clock;
    Engine& e = *engine_;
    e.MakeCurrent();
    const auto t0 = clock::now();
    auto lastProgress = t0;
    bool progressShown = false;
    std::ofstream lines;
    if (options_.dumpEvery > 0) {
        lines.open(DumpLinesPath(), std::ios::binary | std::ios::trunc);
    }
    double nextDump = options_.dumpEvery;
    const double end = options_.seconds;
    const double dt = 1.0 / options_.fps;
    auto runScript = [&] {
        if (script_) script_->RunDue(e, e.frameTime() - scriptOffset_, actionListener_);
    };
    auto shotDue = [&] {
        if (options_.screenshot && options_.screenshotAt && !screenshotTime_ && e.frameTime() + 1e-9 >= *options_.screenshotAt)
            WriteScreenshot(&screenshotError_);
    };
    // Actions due at the starting time run before the first step, and a picture due then already
    // shows their effect.
    runScript();
    shotDue();
    // a quit during this run (the quit action) ends it; a run resumed after an earlier
    // one's end goes on
    const bool quitBefore = e.hasQuit();
    // The tolerance absorbs rounding in the summed frame times, which could otherwise leave a
    // sliver of time and cost one more tiny step.
    while (e.frameTime() + 1e-9 < end && (quitBefore || !e.hasQuit())) {
        if (StrictFailure()) break;
        if (stop && stop(e)) break;
        // The last step is shortened to land on the end: with steps of 0.02 s and an end at 1.01
        // s, the step from 1.00 s is 0.01 s.
        e.Step(std::min(dt, end - e.frameTime()));
        if (!source_->failure().empty()) throw ContentError(options_.scene.string(), "", source_->failure());
        // After a step the picture comes before the newly due actions, so it shows the frame as
        // the step left it.
        shotDue();
        runScript();
        if (options_.dumpEvery > 0 && e.frameTime() + 1e-9 >= nextDump) {
            lines << BuildDump(e, false).dump() << '\n';
            // Advances from the due time, not the current time, so late frames do not make the
            // dump times drift.
            nextDump += options_.dumpEvery;
        }
        auto now = clock::now();
        if (options_.realtime) {
            // The target is counted from the start of the run, so an overlong sleep or a slow
            // frame is made up by later frames instead of adding up.
            auto target = t0 + std::chrono::duration<double>(e.frameTime());
            if (target > now) std::this_thread::sleep_until(target);
            now = clock::now();
        }
        if (!options_.quiet && now - lastProgress > std::chrono::seconds(1) && now - t0 > std::chrono::seconds(2)) {
            double wall = std::chrono::duration<double>(now - t0).count();
            std::fprintf(stderr, "\rsimulated %.1f s of %.1f s, %.0fx real time   ", e.frameTime(), end,
                         wall > 0 ? e.frameTime() / wall : 0.0);
            lastProgress = now;
            progressShown = true;
        }
    }
    // the end of a run is the app quitting
    e.Quit();
    wallSeconds_ = std::chrono::duration<double>(clock::now() - t0).count();
    if (progressShown) std::fprintf(stderr, "\n");
}

void Runner::RunDueActions() {
    if (script_) script_->RunDue(*engine_, engine_->frameTime() - scriptOffset_, actionListener_);
}

// Runs due actions on both sides of the step: before it for those due at the current time, after
// it for those the step made due. It returns false without stepping once time is up, the app has
// quit or a strict script has failed.
bool Runner::StepFrame() {
    Engine& e = *engine_;
    if (e.frameTime() + 1e-9 >= options_.seconds || e.hasQuit() || StrictFailure()) return false;
    RunDueActions();
    e.Step(std::min(1.0 / options_.fps, options_.seconds - e.frameTime()));
    if (!source_->failure().empty()) throw ContentError(options_.scene.string(), "", source_->failure());
    RunDueActions();
    return true;
}

// Null unless strict mode is on and an action has failed. Do not keep the pointer across
// SetScript, which replaces the script.
const ScriptFailure* Runner::StrictFailure() const {
    if (!options_.strict || !script_ || !script_->firstFailure()) return nullptr;
    return &*script_->firstFailure();
}

// Makes one attempt per runner. screenshotTime_ is set before writing, so later calls only repeat
// the stored outcome, and having no screenshot to write counts as success.
bool Runner::WriteScreenshot(std::string* error) {
    if (!options_.screenshot) return true;
    if (screenshotTime_) {
        if (error && !screenshotError_.empty()) *error = screenshotError_;
        return screenshotError_.empty();
    }
    Engine& e = *engine_;
    screenshotTime_ = e.frameTime();
    char caption[96];
    // If the run stopped early the caption says so: asked for 30 s but ended at 12.5 s, it reads
    // "t = 12.50 s (the run ended before 30.00 s)".
    if (options_.screenshotAt && e.frameTime() + 1e-9 < *options_.screenshotAt)
        std::snprintf(caption, sizeof caption, "t = %.2f s (the run ended before %.2f s)", e.frameTime(),
                      *options_.screenshotAt);
    else
        std::snprintf(caption, sizeof caption, "t = %.2f s", e.frameTime());
    std::ofstream out(*options_.screenshot, std::ios::binary | std::ios::trunc);
    if (out) out << ScreenSvg(e, caption);
    // One test covers both a file that did not open and a write that failed.
    if (!out) {
        screenshotError_ = options_.screenshot->string() + ": cannot write the screen picture";
        if (error) *error = screenshotError_;
        return false;
    }
    return true;
}

bool Runner::WriteDump(std::string* error) const {
    if (!options_.dump) return true;
    std::ofstream out(*options_.dump, std::ios::binary | std::ios::trunc);
    if (!out) {
        if (error) *error = options_.dump->string() + ": cannot write the dump";
        return false;
    }
    // Indented for reading, unlike the periodic dumps, which take one compact line each.
    out << BuildDump(*engine_).dump(2) << '\n';
    return static_cast<bool>(out);
}

}  // namespace ash

namespace ash {

bool Runner::WriteAudio(std::string* error) {
    if (!options_.audio) return true;
    // Only looks the mixer up; Load created it if audio was asked for. Without one, WriteWav is
    // not called and the message says "no mixer".
    AudioMixer* m = engine_->FindSystem<AudioMixer>();
    std::string why;
    if (!m || !m->WriteWav(*options_.audio, engine_->frameTime(), &why)) {
        if (error) *error = options_.audio->string() + ": cannot write the sound: " + (m ? why : "no mixer");
        return false;
    }
    return true;
}

}  // namespace ash
