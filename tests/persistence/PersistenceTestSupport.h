#pragma once
// The bundled demo level started as the app starts it, on a data folder of the test's
// own: a fresh engine per app start, the save manager's log switched on.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "content/SceneLoader.h"
#include "core/Logger.h"
#include "core/Main.h"
#include "craft/ItemImprovement.h"
#include "persistence/SaveFile.h"
#include "persistence/SavingManager.h"
#include "platform/loop/Engine.h"
#include "survivors/AbstractResourceCollector.h"

namespace ash::test {

inline const std::filesystem::path kDemo = std::filesystem::path(ASHGROVE_SOURCE_DIR) / "data" / "demo";

/// A data folder that exists for the test only.
struct TempDataDir {
    std::filesystem::path path;
    explicit TempDataDir(const std::string& name) {
        path = std::filesystem::temp_directory_path() /
               ("ashgrove-persistence-" + name + "-" + std::to_string(::getpid()));
        std::filesystem::remove_all(path);
        std::filesystem::create_directories(path);
    }
    ~TempDataDir() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    std::filesystem::path save() const { return path / "SavedData"; }
};

/// The demo level's scene document with the save manager's log on.
inline nlohmann::json DemoLevel() {
    nlohmann::json doc = ReadJsonFile(kDemo / "level1.scene.json");
    for (auto& o : doc["objects"])
        if (o["name"] == "Managers")
            for (auto& c : o["components"])
                if (c["type"] == "Logger") c["fields"] = {{"isLoggingEnable", true}};
    return doc;
}

/// Sets `active` of the root object `name`.
inline void SetRootActive(nlohmann::json& doc, const std::string& name, bool active) {
    for (auto& o : doc["objects"])
        if (o["name"] == name) o["active"] = active;
}

/// One start of the app on `dataDir` with the scene `doc` (its assets next to level 1).
inline std::unique_ptr<Engine> StartApp(const std::filesystem::path& dataDir, const nlohmann::json& doc,
                                        uint64_t seed = 0) {
    RegisterAll();
    EngineSettings s;
    s.seed = seed;
    s.dataDir = dataDir;
    s.echoLog = false;
    auto e = std::make_unique<Engine>(s);
    e->scene().SetName(doc.value("scene", "Scene_0"));
    LoadScene(*e, doc, kDemo / "level1.scene.json");
    return e;
}

inline Main* MainOf(Engine& e) { return e.scene().FindObjectOfType<Main>(true); }
inline SavingManager* SavingOf(Engine& e) { return MainOf(e)->savingManager.get(); }

inline ItemImprovement* Item(Engine& e, const std::string& id) {
    for (ItemImprovement* it : e.scene().FindObjectsOfType<ItemImprovement>(true))
        if (it->id == id) return it;
    return nullptr;
}

inline float Stock(Engine& e, const std::string& id, ResourceType type) {
    ItemImprovement* it = Item(e, id);
    return it ? it->GetAlreadyCollectedResource(type) : -1.0f;
}

inline bool LogHas(const Engine& e, const std::string& part) {
    for (const auto& l : e.log().lines())
        if (l.text.find(part) != std::string::npos) return true;
    return false;
}

inline int LogCount(const Engine& e, const std::string& part) {
    int n = 0;
    for (const auto& l : e.log().lines())
        if (l.text.find(part) != std::string::npos) ++n;
    return n;
}

/// The record on disk, or none.
inline std::shared_ptr<SavingData> ReadSave(const std::filesystem::path& dataDir) {
    SaveFile f(dataDir.string());
    auto r = f.Read();
    return r.status == SaveFile::ReadStatus::Loaded ? r.data : nullptr;
}

inline void WriteSave(const std::filesystem::path& dataDir, const SavingData& data) {
    SaveFile f(dataDir.string());
    ASSERT_TRUE(f.Write(data));
}

}  // namespace ash::test
