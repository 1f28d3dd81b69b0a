#pragma once
// What the scene loader's fuzzer (and the replay in tests/content) checks for every
// input: it is loaded as a scene file, a designer-data file or a run script (its first
// byte picks which: '0', '1', '2', or any byte modulo 3) and either loads or is refused
// with a ContentError whose message is printable. Any other exception, a crash or a hang
// is a failure.

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "content/SceneLoader.h"
#include "content/Script.h"
#include "platform/log/EscapeText.h"
#include "platform/loop/Engine.h"

namespace ash::fuzz {

enum class ContentKind { Scene, Asset, Script };

inline ContentKind KindOf(std::string_view input) {
    return input.empty() ? ContentKind::Scene : static_cast<ContentKind>(static_cast<unsigned char>(input[0]) % 3);
}

/// A folder for the fuzzed files, laid out like the bundled data: the scene sits in
/// demo/ next to the demo's assets, so that relative asset paths lead somewhere real.
inline std::filesystem::path PrepareContentDir(const std::filesystem::path& dir, const std::filesystem::path& data) {
    namespace fs = std::filesystem;
    fs::create_directories(dir / "demo");
    fs::create_directories(dir / "fuzzasset");
    std::error_code ec;
    if (!fs::exists(dir / "assets")) fs::create_directory_symlink(data / "assets", dir / "assets", ec);
    if (!fs::exists(dir / "demo" / "assets")) fs::create_directory_symlink(data / "demo" / "assets", dir / "demo" / "assets", ec);
    std::ofstream(dir / "demo" / "asset-host.scene.json") << R"({"assets": ["../fuzzasset"], "objects": []})";
    return dir;
}

/// Loads `input` (written into `dir`): "" when it loaded, else the ContentError's message.
inline std::string LoadContent(std::string_view input, const std::filesystem::path& dir) {
    static const bool registered = (RegisterAll(), true);
    (void)registered;
    const ContentKind kind = KindOf(input);
    const std::string body(input.empty() ? input : input.substr(1));
    const std::filesystem::path file = kind == ContentKind::Scene    ? dir / "demo" / "fuzz.scene.json"
                                       : kind == ContentKind::Asset ? dir / "fuzzasset" / "fuzz.json"
                                                                    : dir / "fuzz.script.json";
    std::ofstream(file, std::ios::binary | std::ios::trunc) << body;
    try {
        if (kind == ContentKind::Script) {
            Script::Load(file);
        } else {
            Engine engine(EngineSettings{});
            LoadScene(engine, kind == ContentKind::Scene ? file : dir / "demo" / "asset-host.scene.json");
        }
        return {};
    } catch (const ContentError& e) {
        return e.what();
    }
}

/// True when the input loaded; false when it was refused properly. Aborts otherwise.
inline bool CheckContentLoader(std::string_view input, const std::filesystem::path& dir) {
    const std::string message = LoadContent(input, dir);
    if (message.empty()) return true;
    if (EscapeText(message) != message) {
        std::fprintf(stderr, "refused with an unprintable message: %s\n", EscapeText(message).c_str());
        std::abort();
    }
    return false;
}

}  // namespace ash::fuzz
