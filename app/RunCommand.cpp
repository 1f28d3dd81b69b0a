/*
 * Registers the run subcommand: its callback resolves the shared flags, then builds, loads and
 * runs a Runner and writes the requested outputs. Bad flags end it with code 2 before a Runner
 * exists. Content errors, strict script failures and failed writes give 3, each with a message on
 * stderr.
 */
#include <CLI/CLI.hpp>
#include <iostream>

#include "app/Commands.h"
#include "app/RunFlags.h"
#include "content/Runner.h"
#include "content/SceneLoader.h"

namespace ash::cli {

void AddRunCommand(CLI::App& app, int& exitCode) {
    auto* cmd = app.add_subcommand("run", "Load a game or a scene, simulate it headless and write a state dump");
    // Shared with the callback, which runs after this function has returned; CLI11 also writes the
    // parsed values straight into it.
    auto flags = std::make_shared<RunFlags>();
    cmd->add_option("SCENE", flags->options.scene, "Game file or scene file (JSON), e.g. data/demo/game.json or data/demo/level1.scene.json")->required();
    // The default length is 60 simulated seconds, against 3600 for play, because a run does not
    // stop early at goals.
    AddRunFlags(*cmd, *flags, 60.0);
    cmd->footer(
        "The dump is one JSON object: \"time\", \"frames\", \"physicsSteps\", \"seed\", \"clock\",\n"
        "\"objects\" (every object by path with what its components show), \"systems\" and \"log\".\n"
        "Scripts are JSON lists of {\"at\": seconds, \"action\": NAME, ...}; `ashgrove actions`\n"
        "lists the actions. The end of the run is the app quitting (it saves, as the quit action\n"
        "does); a second run with the same --data-dir starts from that save. Scene and game\n"
        "formats, settings and nesting limits: docs/scene-format.md.\n"
        "--screenshot FILE.svg --at S draws the screen's panels and widgets at simulated second S\n"
        "(docs/ui.md).\n"
        "Exit codes: 0 done, 2 bad usage, 3 bad input (scene, script, data), or with --strict a\n"
        "script action that failed (the message names its place in the script).");
    cmd->callback([flags, &exitCode] {
        std::string err;
        if (!ResolveRunFlags(*flags, err)) {
            std::cerr << "ashgrove run: " << err << "\n";
            exitCode = 2;
            return;
        }
        try {
            Runner runner(flags->options);
            runner.Load();
            runner.Run();
            // Checked before the normal outputs, since this call already writes the dump on
            // failure.
            if (ReportStrictFailure(runner, "run")) {
                exitCode = 3;
                return;
            }
            // The first failed write stops the chain, so err holds that failure's text and the
            // later outputs are not attempted.
            if (!runner.WriteScreenshot(&err) || !runner.WriteDump(&err) || !runner.WriteAudio(&err)) {
                std::cerr << "ashgrove run: " << err << "\n";
                exitCode = 3;
                return;
            }
            // Goes to stderr, which keeps the timing line out of anything piped from stdout.
            if (!flags->options.quiet) {
                Engine& e = runner.engine();
                std::cerr << "ran " << e.frameTime() << " simulated seconds (" << e.frameCount() << " frames, "
                          << e.physicsStepCount() << " physics steps) in " << runner.wallSeconds() << " s\n";
            }
            exitCode = 0;
        } catch (const ContentError& e) {
            std::cerr << "ashgrove run: " << e.what() << "\n";
            exitCode = 3;
        }
    });
}

}  // namespace ash::cli
