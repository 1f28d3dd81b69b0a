#pragma once
/// The `ashgrove` subcommands. Each Add… function registers one command family on the
/// CLI11 app; a command's callback stores its exit code in `exitCode`
/// (0 done, 2 bad usage, 3 bad input).

namespace CLI {
class App;
}

namespace ash::cli {

void AddRunCommand(CLI::App& app, int& exitCode);
void AddPlayCommand(CLI::App& app, int& exitCode);


}  // namespace ash::cli
