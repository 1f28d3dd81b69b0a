#pragma once
/// A headless run of a game or a scene: load, step the frame loop for the asked simulated
/// time as fast as the machine allows (or paced to the wall clock), apply the script's
/// actions at their times, write dumps. A game file starts its first scene (the loading
/// scene) and lets the game change scenes by name; a scene file is a game of one scene.
/// The end of a run is the app quitting (the quit call reaches every behaviour).

#include <filesystem>
#include <functional>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>

#include "content/GameFile.h"
#include "content/Script.h"
#include "platform/loop/Engine.h"

namespace ash {

struct RunOptions {
    std::filesystem::path scene;  ///< a scene file or a game file
    double seconds = 60;
    uint64_t seed = 0;
    double fps = 30;
    double fixedStep = 0.02;
    std::optional<DateTime> startTime;
    std::optional<std::filesystem::path> script;
    std::filesystem::path dataDir;  ///< empty = the default data folder
    std::optional<std::filesystem::path> dump;
    double dumpEvery = 0;  ///< > 0: a dump line every so many simulated seconds
    bool realtime = false;
    bool quiet = false;
    bool strict = false;  ///< the first failing script action ends the run
    /// Render what the player hears into this 48 kHz WAV (none: nothing is mixed).
    std::optional<std::filesystem::path> audio;
    /// The ad configuration address; overrides the scene setting "adsConfigUrl" (empty = the scene's).
    std::string adsConfigUrl;
    /// Draw the screen as an SVG picture to this file …
    std::optional<std::filesystem::path> screenshot;
    /// … at the end of the first frame at or after this simulated second (none: the end).
    std::optional<double> screenshotAt;
    size_t logLines = DebugLog::kDefaultCapacity;  ///< debug-log lines the dump keeps (the last ones)
};

class Runner {
public:
    explicit Runner(RunOptions options);
    ~Runner();

    /// Loads the game (or scene) and the script; throws ContentError on bad input.
    void Load();
    /// Runs until the time is over, the app quits (the `quit` action) or `stop` answers
    /// true (checked each frame); then the app quits. Throws ContentError when a scene
    /// the game changes to cannot be built.
    void Run(const std::function<bool(Engine&)>& stop = {});
    /// One frame of the run with the script actions due before and after it, no screenshot
    /// and no quit at the end (stepping several runs in turn; the caller quits each one
    /// when done).
    /// False, without a frame, once the time is over, the app has quit or a strict
    /// script has failed.
    bool StepFrame();
    /// Replaces the script; its times count from `offset` simulated seconds (play uses
    /// it to start a level's orders when the level's scene is in place).
    void SetScript(std::optional<Script> script, double offset = 0);
    /// The game being run.
    const GameFile& game() const { return *game_; }
    /// Writes the final dump if one was asked for; false with `error` on failure.
    bool WriteDump(std::string* error) const;
    /// Renders the run's sound into the `audio` file if one was asked for; false with
    /// `error` on failure.
    bool WriteAudio(std::string* error);

    Engine& engine() { return *engine_; }
    const RunOptions& options() const { return options_; }
    /// Wall-clock seconds spent in Run.
    double wallSeconds() const { return wallSeconds_; }
    /// Called for each script action as it runs (play reports the orders).
    void SetActionListener(std::function<void(const ScriptEntry&)> fn) { actionListener_ = std::move(fn); }
    /// With `strict`: the script action that failed and ended the run; none otherwise.
    const ScriptFailure* StrictFailure() const;
    /// Path of the periodic dump lines (FILE.json -> FILE.jsonl).
    std::filesystem::path DumpLinesPath() const;
    /// Writes the screen picture now if one was asked for and not yet written (Run takes it
    /// at its time; call this after Run for a run that ended first). false with `error`
    /// when the file cannot be written.
    bool WriteScreenshot(std::string* error);
    /// The simulated second the picture shows (none before it is taken).
    std::optional<double> screenshotTime() const { return screenshotTime_; }

private:
    void RunDueActions();
    RunOptions options_;
    std::unique_ptr<Engine> engine_;
    std::optional<Script> script_;
    double scriptOffset_ = 0;
    std::shared_ptr<GameFile> game_;
    std::shared_ptr<GameSceneSource> source_;
    double wallSeconds_ = 0;
    std::optional<double> screenshotTime_;
    std::string screenshotError_;
    std::function<void(const ScriptEntry&)> actionListener_;
};

}  // namespace ash
