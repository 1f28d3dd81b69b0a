// ashgrove: the game logic of the city survival game, run headless.
#include <CLI/CLI.hpp>
#include <iostream>

#include "app/Commands.h"
#include "app/SaveCommands.h"
#include "content/ActionRegistry.h"
#include "content/SceneLoader.h"

namespace {

// Runs one chosen subcommand and turns its outcome into the process exit code. The play, run and
// save commands come from their own registration functions, while the action listing is wired up
// in main. They hang on a single CLI11 app, and parsing the arguments is what starts the chosen
// command's callback. A bad command line leaves by exception and ends in 2.
const char* kIntro =
    "Ashgrove runs the game logic of the survival-and-crafting city game headless,\n"
    "deterministically and far faster than real time.\n\n"
    "Start here:\n"
    "  ashgrove play\n"
    "      play the bundled demo game out (a loading scene and two levels): survivors\n"
    "      gather, build and upgrade until each level's goals are reached; one line per\n"
    "      event, then a summary\n"
    "  ashgrove run data/demo/level1.scene.json --seconds 120 --dump out.json\n"
    "      load the demo level, simulate two minutes, write the state to out.json\n"
    "  ashgrove run SCENE --script SCRIPT.json --seed 7 [--strict]\n"
    "      apply timed actions (a replayable bug report is a seed plus a script);\n"
    "      --strict ends the run with exit code 3 at the first action that fails\n"
    "  ashgrove run data/demo/level1.scene.json --script data/demo/level1.screen.play.json \\\n"
    "      --seconds 300 --screenshot screen.svg --at 60 --audio heard.wav\n"
    "      play level 1 by the screen only (taps and button presses), draw what the player\n"
    "      sees at 60 s and render what the player hears\n"
    "  ashgrove actions\n"
    "      list the script actions\n"
    "  ashgrove save show ~/.local/share/ashgrove/SavedData --names\n"
    "      print a save file as JSON (save write turns such JSON back into a save file)\n"
    "See README.md and docs/scene-format.md.";

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{kIntro, "ashgrove"};
    // Exactly one subcommand is required, so calling the program bare is a parse error and ends in
    // 2.
    app.require_subcommand(1);
    // Has to live until parse returns, because the commands are handed a reference to it.
    int exitCode = 0;
    ash::cli::AddPlayCommand(app, exitCode);
    ash::cli::AddRunCommand(app, exitCode);
    ash::cli::AddSaveCommands(app, exitCode);
    auto* list = app.add_subcommand("actions", "List the script actions");
    list->callback([] {
        ash::RegisterAll();
        for (const auto& [name, e] : ash::ActionRegistry::Global().actions()) std::cout << name << "  " << e.help << "\n";
    });
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        // Both help requests derive from ParseError, so their handlers must stand before the
        // general one; exit prints the help text and gives back 0.
        return app.exit(e);
    } catch (const CLI::CallForAllHelp& e) {
        return app.exit(e);
    } catch (const CLI::ParseError& e) {
        // Called for the message it prints. CLI11 has a different number for each kind of error,
        // and the next line folds the nonzero ones into 2.
        app.exit(e);
        return e.get_exit_code() == 0 ? 0 : 2;
    }
    return exitCode;
}
