// The demo level's walkable mesh, byte for byte: the first agent's bake, the updater's
// refresh and the obstacles cut into them, held against hashes recorded from the mesh
// builder as it stood before its speed work. A change to how tiles are rasterised,
// filtered, split into layers or put into the Detour mesh (their order included) shows
// here even where no agent's path in a dump would move.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <utility>
#include <vector>

#include "content/Runner.h"
#include "content/SceneLoader.h"
#include "platform/navigation/NavMeshData.h"
#include "platform/navigation/NavMeshSystem.h"
#include "platform/navigation/detail/MeshStore.h"
#include "tests/support/City.h"

namespace ash {
namespace {

namespace fs = std::filesystem;

using History = std::vector<std::pair<long long, uint64_t>>;

/// Adds an entry when the content of the engine's live meshes differs from the last one.
void Observe(Engine& e, long long frame, History& history) {
    uint64_t h = 0;
    for (const auto& data : e.GetSystem<NavMeshSystem>().liveData()) h = h * 31 + data->store().ContentHash();
    if (history.empty() ? h != 0 : h != history.back().second) history.emplace_back(frame, h);
}

/// The frames at which a level's live meshes changed, and their content hash then.
History MeshHistory(const char* scene, const char* script, double seconds) {
    RegisterAll();
    RunOptions o;
    o.scene = fs::path(ASHGROVE_SOURCE_DIR) / scene;
    if (*script) o.script = fs::path(ASHGROVE_SOURCE_DIR) / script;
    o.seconds = seconds;
    o.quiet = true;
    o.dataDir = fs::path(ASHGROVE_BINARY_DIR) / "golden-data" / "navmesh-bake";
    fs::remove_all(o.dataDir);
    fs::create_directories(o.dataDir);
    Runner runner(o);
    runner.Load();
    History history;
    long long frame = 0;
    runner.Run([&](Engine& e) {
        Observe(e, ++frame, history);
        return false;
    });
    return history;
}

struct BakeCase {
    const char* scene;
    const char* script;
    History recorded;
};

TEST(NavMeshBakeTest, BundledLevelsBuildTheRecordedMeshes) {
    const BakeCase cases[] = {
        // the first agent's bake, the obstacles cut into it, the updater's refresh
        {"data/demo/level1.scene.json", "data/demo/level1.script.json",
         {{1, 10779474300674448759ull}, {2, 2716429263677074594ull}, {9, 17467165017530861567ull}}},
        {"data/demo/level2.scene.json", "", {{2, 1492207902169037790ull}}},
        {"data/survivors/district.scene.json", "data/survivors/district.script.json", {{1, 3998014197181260346ull}}},
    };
    for (const BakeCase& c : cases) EXPECT_EQ(MeshHistory(c.scene, c.script, 3), c.recorded) << c.scene;
}

TEST(NavMeshBakeTest, GeneratedCityBuildsTheRecordedMesh) {
    test::City city(60, 600, 6, 7);
    History history;
    for (long long frame = 1; frame <= 90; ++frame) {
        city.engine().Step();
        Observe(city.engine(), frame, history);
    }
    EXPECT_EQ(history, (History{{1, 8203792301486189120ull}}));
}

}  // namespace
}  // namespace ash
