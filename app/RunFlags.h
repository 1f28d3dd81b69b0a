/*
 * Holds the command-line options that the two simulation commands have in common and the steps
 * around them. AddRunFlags binds the options to a RunFlags before parsing, and ResolveRunFlags
 * must run after parsing and before a Runner is built from the options. ReportStrictFailure comes
 * after the run. Numbers and switches land directly in RunOptions, while optional texts wait in
 * plain strings until they are checked and moved over.
 */
#pragma once
/// The options shared by `run` and `play`.

#include <CLI/CLI.hpp>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>

#include "content/Runner.h"
#include "platform/web/WebRequests.h"

namespace ash::cli {

// The strings are a staging area in which empty means the option was not given; the matching field
// in options then keeps its own default. The object must stay alive until parsing is over, because
// the options write into it.
struct RunFlags {
    RunOptions options;
    std::string startTime;
    std::string script;
    std::string dataDir;
    std::string dump;
    std::string audio;
    std::string screenshot;
    double screenshotAt = -1;  ///< < 0: the end of the run
};

inline void AddRunFlags(CLI::App& cmd, RunFlags& f, double defaultSeconds) {
    // Set before the option is added, since capture_default_str takes the value the variable holds
    // at that moment for the help text.
    f.options.seconds = defaultSeconds;
    cmd.add_option("--seconds", f.options.seconds, "Simulated seconds to run")->check(CLI::PositiveNumber)->capture_default_str();
    cmd.add_option("--seed", f.options.seed, "Seed of the random generator")->capture_default_str();
    cmd.add_option("--fps", f.options.fps, "Frames per simulated second")->check(CLI::Range(1.0, 1000.0))->capture_default_str();
    cmd.add_option("--fixed-step", f.options.fixedStep, "Physics step length in seconds")
        ->check(CLI::Range(0.001, 1.0))
        ->capture_default_str();
    cmd.add_option("--start-time", f.startTime, "Virtual wall clock at start, ISO 8601 (default 2026-01-01T00:00:00Z)");
    cmd.add_option("--script", f.script, "Script of timed actions (JSON)");
    cmd.add_option("--data-dir", f.dataDir,
                   "Folder for preferences and the save file (default $XDG_DATA_HOME/ashgrove or ~/.local/share/ashgrove)");
    cmd.add_option("--dump", f.dump, "Write the final state dump (JSON) here");
    cmd.add_option("--dump-every", f.options.dumpEvery,
                   "Also write a dump line every T simulated seconds to the dump file with .jsonl")
        ->check(CLI::PositiveNumber);
    cmd.add_option("--audio", f.audio, "Render what the player hears into this WAV file (48 kHz)");
    cmd.add_option("--screenshot", f.screenshot,
                   "Draw the screen's panels and widgets as an SVG picture to this file (see docs/ui.md)");
    // Negative values are rejected here, so after parsing a value below zero can only be the
    // initial -1, meaning the option was absent.
    cmd.add_option("--at", f.screenshotAt, "Simulated second of the --screenshot picture (default: the end of the run)")
        ->check(CLI::NonNegativeNumber);
    cmd.add_option("--log-lines", f.options.logLines,
                   "Debug-log lines the dump keeps: the last N (it also says how many were dropped)")
        ->capture_default_str();
    cmd.add_flag("--realtime", f.options.realtime, "Pace the run to the wall clock");
    cmd.add_option("--ads-config", f.options.adsConfigUrl,
                   "Address (http or https) of the remote ad configuration; overrides the scene setting adsConfigUrl");
    cmd.add_flag("--quiet", f.options.quiet, "No progress line and no debug log on stderr");
    cmd.add_flag("--strict", f.options.strict,
                 "The first failing script action ends the run: exit code 3 and the action's place in the script "
                 "(default: the failure is a debug-log line and the run goes on)");
}

/// After a run: with --strict and a failed script action, writes the dump (the state at
/// the failure), prints the action's place and answers true (exit code 3).
inline bool ReportStrictFailure(const Runner& runner, const char* command) {
    const ScriptFailure* f = runner.StrictFailure();
    if (!f) return false;
    std::string err;
    // A dump that cannot be written is reported but does not hide the script failure, which is
    // printed next in either case.
    if (!runner.WriteDump(&err)) std::cerr << "ashgrove " << command << ": " << err << "\n";
    std::cerr << "ashgrove " << command << ": " << f->ToString() << "\n";
    return true;
}

/// Turns the text options into run options; false with `error` on a bad value.
inline bool ResolveRunFlags(RunFlags& f, std::string& error) {
    // The checks stop at the first bad value. Options handled before it have already been moved
    // over, so after a false result the caller should give up rather than use them.
    if (!f.startTime.empty()) {
        auto t = DateTime::ParseIso8601(f.startTime);
        if (!t) {
            error = "--start-time: not an ISO 8601 instant: " + f.startTime;
            return false;
        }
        f.options.startTime = *t;
    }
    if (!f.script.empty()) f.options.script = f.script;
    if (!f.dataDir.empty()) f.options.dataDir = f.dataDir;
    if (!f.dump.empty()) f.options.dump = f.dump;
    if (!f.audio.empty()) f.options.audio = f.audio;
    if (!f.options.adsConfigUrl.empty()) {
        // CheckUrl answers with the reason for a refusal, and an empty text means the address is
        // accepted.
        if (std::string bad = WebRequests::CheckUrl(f.options.adsConfigUrl); !bad.empty()) {
            error = "--ads-config: " + bad + ": " + f.options.adsConfigUrl;
            return false;
        }
    }
    // Zero counts as given, so --at 0 without a picture file is refused too.
    if (f.screenshotAt >= 0 && f.screenshot.empty()) {
        error = "--at needs --screenshot FILE.svg";
        return false;
    }
    // The end itself is allowed: with 60 seconds, --at 60 passes and --at 61 is refused. The unset
    // -1 never gets in here, as the seconds are positive.
    if (f.screenshotAt > f.options.seconds) {
        std::ostringstream m;
        m << "--at " << f.screenshotAt << " is after the end of the run (--seconds " << f.options.seconds << ")";
        error = m.str();
        return false;
    }
    if (!f.screenshot.empty()) f.options.screenshot = f.screenshot;
    // Left unset when --at is absent, which stands for the end of the run.
    if (f.screenshotAt >= 0) f.options.screenshotAt = f.screenshotAt;
    return true;
}

}  // namespace ash::cli
