#pragma once
/// Loads a scene file (JSON, see docs/scene-format.md) into an engine's scene: designer
/// data assets, templates and the object tree with components and their fields.
/// References are resolved once every object exists; the creation steps run after the
/// whole file is in place. A broken file changes nothing and is reported with the file,
/// the JSON path and what was expected.

#include <filesystem>
#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/log/EscapeText.h"

namespace ash {

class Engine;

/// A problem in an input file: where (file, JSON pointer or line:column) and what. Text
/// quoted from the file (keys, values) is escaped: control bytes and bytes that are not
/// UTF-8 show as \xNN.
class ContentError : public std::runtime_error {
public:
    ContentError(std::string file, std::string where, const std::string& what)
        : std::runtime_error(EscapeText(file) + (where.empty() ? "" : ": " + EscapeText(where)) + ": " + EscapeText(what)),
          file_(std::move(file)), where_(std::move(where)), what_(EscapeText(what)) {}
    const std::string& file() const { return file_; }
    const std::string& where() const { return where_; }
    const std::string& message() const { return what_; }

private:
    std::string file_, where_, what_;
};

/// How deep arrays and objects of any JSON file (scene, asset, script) may nest. Deeper
/// files are refused before they are parsed, so a hostile file cannot exhaust the stack.
inline constexpr int kMaxJsonDepth = 256;
/// How deep scene objects (and template objects) may nest below a root: a root object
/// is at depth 1, its children at 2 …
inline constexpr int kMaxObjectDepth = 100;

/// Reads and parses a JSON file; throws ContentError with line and column on bad JSON
/// and on nesting deeper than kMaxJsonDepth.
nlohmann::json ReadJsonFile(const std::filesystem::path& file);

/// Loads `file` into the engine's scene. Throws ContentError; on error the scene is as
/// it was before the call.
void LoadScene(Engine& engine, const std::filesystem::path& file);
/// The same from an already parsed document (`file` names it in messages and is the base
/// for relative asset paths).
void LoadScene(Engine& engine, const nlohmann::json& doc, const std::filesystem::path& file);

/// Makes sure every subsystem's components, assets and script actions are registered.
void RegisterAll();

}  // namespace ash
