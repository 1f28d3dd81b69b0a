#pragma once
// The expedition test level (expedition.scene.json: a garage with two pickup trucks, fuel,
// food, parts and building material storages, eight survivors, the supply plane over a
// drop zone, crate templates and a golden food button), loaded into an engine of its own,
// with helpers to change it before it starts, step it and reach its objects.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "ads/AdsHandler.h"
#include "content/ActionRegistry.h"
#include "content/SceneLoader.h"
#include "core/Main.h"
#include "craft/AbstractStorage.h"
#include "craft/HumanCraft.h"
#include "craft/ItemImprovement.h"
#include "expeditions/ExpeditionHandler.h"
#include "expeditions/ExpeditionTransportManager.h"
#include "expeditions/PickupTruck.h"
#include "platform/loop/Engine.h"
#include "survivors/HumanCollector.h"
#include "tests/support/LoadedLevel.h"

namespace ash::test {

inline const std::filesystem::path kLevel =
    std::filesystem::path(ASHGROVE_SOURCE_DIR) / "tests" / "expeditions" / "expedition.scene.json";

class ExpeditionWorld : public LoadedLevel {
public:
    /// Loads the level; `edit` may change the scene document first.
    explicit ExpeditionWorld(uint64_t seed = 1, const std::function<void(nlohmann::json&)>& edit = {},
                             DateTime start = DateTime::FromCivil(2026, 3, 1, 12, 0, 0)) {
        RegisterAll();
        EngineSettings s;
        s.seed = seed;
        s.startTime = start;
        engine = std::make_unique<Engine>(s);
        engine->log().SetEcho(false);
        nlohmann::json doc = ReadJsonFile(kLevel);
        if (edit) edit(doc);
        LoadScene(*engine, doc, kLevel);
    }

    ExpeditionTransportManager* Manager() { return Get<ExpeditionTransportManager>("Managers"); }
    ExpeditionHandler* Handler() { return Get<ExpeditionHandler>("ExpeditionPoint"); }
    AdsHandler* Ads() { return Get<AdsHandler>("Managers"); }
    PickupTruck* Truck(int i) { return Get<PickupTruck>("Trucks/Truck" + std::to_string(i)); }
    AbstractStorage* Storage(const std::string& name) { return Get<AbstractStorage>("Craft/" + name); }
    HumanCraft* Human() { return Get<HumanCraft>("Craft/Human"); }
    float Stock(const std::string& storage, ResourceType t) { return Storage(storage)->GetAlreadyCollectedResource(t); }

    void Receive(const std::string& storage, ResourceType t, float n) {
        engine->MakeCurrent();
        Storage(storage)->ReceiveResource(t, n, false);
    }
};

/// Sets a designer field of the first component of `type` on the object at `path` (a
/// path of names from a root) in a scene document.
inline void SetField(nlohmann::json& doc, const std::string& path, const std::string& type, const std::string& field,
                     const nlohmann::json& value) {
    nlohmann::json* list = &doc["objects"];
    nlohmann::json* found = nullptr;
    size_t from = 0;
    while (from <= path.size()) {
        const size_t to = path.find('/', from);
        const std::string name = path.substr(from, to == std::string::npos ? std::string::npos : to - from);
        found = nullptr;
        for (auto& o : *list)
            if (o["name"] == name) found = &o;
        ASSERT_NE(found, nullptr) << path;
        if (to == std::string::npos) break;
        list = &(*found)["children"];
        from = to + 1;
    }
    for (auto& c : (*found)["components"])
        if (c["type"] == type) {
            c["fields"][field] = value;
            return;
        }
    FAIL() << "no " << type << " on " << path;
}

}  // namespace ash::test
