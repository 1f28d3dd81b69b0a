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
        "play", "Play a level out: the bundled demo and its orders by default; stops when the goals are reached");
    auto flags = std::make_shared<RunFlags>();
    auto scene = std::make_shared<std::string>();
    cmd->add_option("SCENE", *scene, "Scene file (default: the bundled demo level data/demo/level1.scene.json)");
    AddRunFlags(*cmd, *flags, 3600.0);
    cmd->footer(
        "The script (default data/demo/level1.play.json) holds the orders and the goals:\n"
        "  {\"goals\": [{\"item\": \"axe\", \"level\": 1}], \"actions\": [{\"at\": 1, \"action\": \"craft\", \"type\": \"axe\"}]}\n"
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
        flags->options.scene = scene->empty() ? Bundled("data/demo/level1.scene.json") : std::filesystem::path(*scene);
        if (!flags->options.script) {
            std::filesystem::path def = flags->options.scene;
            def.replace_extension();                          // level1.scene
            def.replace_extension(".play.json");              // level1.play.json
            flags->options.script = def;
        }
        try {
            std::vector<PlayGoal> goals = LoadPlayGoals(*flags->options.script);
            Runner runner(flags->options);
            runner.Load();
            PlayResult r = Play(runner, goals, std::cout);
            if (ReportStrictFailure(runner, "play")) {
                exitCode = 3;
                return;
            }
            if (!runner.WriteScreenshot(&err) || !runner.WriteDump(&err) || !runner.WriteAudio(&err)) {
                std::cerr << "ashgrove play: " << err << "\n";
                exitCode = 3;
                return;
            }
            exitCode = goals.empty() || r.goalsReached ? 0 : 1;
        } catch (const ContentError& e) {
            std::cerr << "ashgrove play: " << e.what() << "\n";
            exitCode = 3;
        }
    });
}

}  // namespace ash::cli
