#pragma once
/// `ashgrove save show FILE [--names]` prints a save file as JSON; `ashgrove save write
/// JSON FILE [--library NAME]` writes such JSON back as a save file. Errors print their
/// message (file, byte offset or JSON path, what was expected) and set exit code 3.

namespace CLI {
class App;
}

namespace ash::cli {

/// Registers the "save" command family on `app`; its callbacks store their exit code in
/// `exitCode` (0 done, 3 bad input).
void AddSaveCommands(CLI::App& app, int& exitCode);

}  // namespace ash::cli
