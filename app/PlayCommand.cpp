/*
 * Registers the play subcommand, whose callback does the work once the command line is parsed. It
 * resolves the shared flags, settles the scene and script paths, reads the goals from the script,
 * then loads a Runner and hands it to Play with the levels. The outcome becomes the exit code, and
 * a ContentError thrown on the way ends as code 3.
 */
#include <CLI/CLI.hpp>
#include <filesystem>
#include <iostream>

#include "app/Commands.h"
#include "app/RunFlags.h"
#include "content/Play.h"
#include "content/SceneLoader.h"

namespace ash::cli {

namespace {
/// The bundled demo: next to the working folder, else in the source tree it was built from.
std::filesystem::path Bundled(const std::string& rel) {
    if (std::filesystem::exists(rel)) return rel;
    return std::filesystem::path(ASHGROVE_SOURCE_DIR) / rel;
}
}  // namespace

void AddPlayCommand(CLI::App& app, int& exitCode) {
    auto* cmd = app.add_subcommand(
        "play", "Play a game or a level out: the bundled demo game and its orders by default; stops when the goals are reached");
    // The callback runs after this function has returned, so it shares ownership of the option
    // storage; exitCode is held by reference and must outlive the parse.
    auto flags = std::make_shared<RunFlags>();
    auto scene = std::make_shared<std::string>();
    cmd->add_option("SCENE", *scene, "Game or scene file (default: the bundled demo game data/demo/game.json)");
    AddRunFlags(*cmd, *flags, 3600.0);
    cmd->footer(
        "The script (default: next to the file, NAME.play.json) holds the orders and the goals:\n"
        "  {\"goals\": [{\"item\": \"axe\", \"level\": 1}], \"actions\": [{\"at\": 1, \"action\": \"craft\", \"type\": \"axe\"}]}\n"
        "A game's script lists its levels, each played to its goals and then ended:\n"
        "  {\"levels\": [{\"scene\": \"Scene_0\", \"play\": \"level1.play.json\"}, ...]}\n"
        "One line per event goes to stdout (order placed, portion delivered, assembling started,\n"
        "level reached, skill raised), then a summary. --seconds is the time limit.\n"
        "With --strict the first failing order ends the play (exit code 3, naming its place).\n"
        "Exit codes: 0 goals reached (or none set), 1 time ran out first, 2 bad usage, 3 bad input.");
    cmd->callback([flags, scene, &exitCode] {
        std::string err;
        if (!ResolveRunFlags(*flags, err)) {
            std::cerr << "ashgrove play: " << err << "\n";
            exitCode = 2;
            return;
        }
        flags->options.scene = scene->empty() ? Bundled("data/demo/game.json") : std::filesystem::path(*scene);
        // Filled in here even when the option is missing, so the dereference below always has a
        // value.
        if (!flags->options.script) {
            std::filesystem::path def = flags->options.scene;
            // Two steps because a scene name can carry a double extension. For game.json the first
            // leaves game and the second gives game.play.json; a single replacement would turn
            // level1.scene.json into level1.scene.play.json.
            def.replace_extension();                          // level1.scene
            def.replace_extension(".play.json");              // level1.play.json
            flags->options.script = def;
        }
        try {
            const std::filesystem::path script = *flags->options.script;
            std::vector<PlayLevel> levels;
            if (IsLevelsPlayScript(script)) {
                levels = LoadPlayLevels(script);
                flags->options.script.reset();  // each level brings its own orders
            } else {
                levels.push_back(PlayLevel{"", LoadPlayGoals(script), std::nullopt});
            }
            // Must be read before the levels are moved into Play. The last level alone decides
            // whether goals count for the exit code.
            const bool anyGoals = !levels.back().goals.empty();
            Runner runner(flags->options);
            runner.Load();
            PlayResult r = Play(runner, std::move(levels), std::cout);
            // Comes before the output files: a strict failure writes the dump only, with no
            // screenshot or audio.
            if (ReportStrictFailure(runner, "play")) {
                exitCode = 3;
                return;
            }
            if (!runner.WriteScreenshot(&err) || !runner.WriteDump(&err) || !runner.WriteAudio(&err)) {
                std::cerr << "ashgrove play: " << err << "\n";
                exitCode = 3;
                return;
            }
            // The condition groups as (no goals or goals reached), so a play without goals gives 0
            // even when it used up its time.
            exitCode = !anyGoals || r.goalsReached ? 0 : 1;
        } catch (const ContentError& e) {
            std::cerr << "ashgrove play: " << e.what() << "\n";
            exitCode = 3;
        }
    });
}

}  // namespace ash::cli
