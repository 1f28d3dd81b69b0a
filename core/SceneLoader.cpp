/*
 * Loads the level chosen by a stored preference and reports how far the load has come. Start reads
 * the index and launches the Loading routine, which checks it against scenesList, starts the
 * platform's load and polls it once per frame. DumpState exposes the same fields and can be called
 * before a load exists.
 */
#include "core/SceneLoader.h"

#include <cstdio>

#include "platform/log/DebugLog.h"
#include "platform/loop/Engine.h"

namespace ash {

void SceneLoader::Start() {
    sceneIndex = engine().preferences().GetInt("sceneIndex", 0);
    // Done before the routine starts, since the routine must outlive the scene change to report
    // the result.
    engine().scene().DontDestroyOnLoad(gameObject());
    StartCoroutine(Loading());
}

Routine SceneLoader::Loading() {
    co_await NextFrame{};
    if (scenesList.empty()) {
        Debug::LogError("SceneLoader: no scenes to load (scenesList is empty)");
        co_return;
    }
    if (sceneIndex < 0 || sceneIndex >= static_cast<int>(scenesList.size())) {
        // a preference from another build, or edited by hand
        Debug::LogWarning("SceneLoader: sceneIndex " + std::to_string(sceneIndex) + " is not a level of this build (" +
                          std::to_string(scenesList.size()) + " levels); level 0 is loaded");
        // With three levels, indexes 0 to 2 pass and 3 becomes 0; only the field changes, not the
        // stored preference.
        sceneIndex = 0;
    }
    const std::string name = scenesList[static_cast<size_t>(sceneIndex)];
    operation = engine().LoadSceneAsync(name);
    if (!operation) co_return;  // logged by the platform
    operation->allowSceneActivation = true;
    while (!operation->isDone()) {
        // Scaled so that a raw 0.45 shows as 0.5 and a raw 0.9 as 1; nothing clamps higher values.
        progress = operation->progress() / 0.9f;
        char line[96];
        std::snprintf(line, sizeof line, "SceneLoader: loading %s %3.0f%%", name.c_str(), progress * 100.0f);
        Debug::Log(line);
        co_await NextFrame{};
    }
    // The loop ends without reading the final value, so it is read once more here.
    progress = operation->progress() / 0.9f;
    Debug::Log("SceneLoader: " + name + (operation->succeeded() ? " loaded" : " failed to load"));
}

void SceneLoader::DumpState(nlohmann::json& out) const {
    out["sceneIndex"] = sceneIndex;
    out["progress"] = progress;
    out["loading"] = operation ? operation->sceneName() : std::string();
    out["isDone"] = operation && operation->isDone();
}

}  // namespace ash
