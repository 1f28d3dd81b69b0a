#pragma once
/// The loading scene's behaviour: at app start it loads the level whose index the
/// preference "sceneIndex" keeps, and shows the load's progress. Its object survives the
/// scene change.

#include <memory>
#include <string>
#include <vector>

#include "platform/loop/SceneLoadOperation.h"
#include "platform/routines/Routine.h"
#include "platform/scene/Behaviour.h"

namespace ash {

class SceneLoader : public Behaviour {
    ASH_COMPONENT(SceneLoader)
public:
    /// Scene names indexed by the level index. Designer-set.
    std::vector<std::string> scenesList;
    /// Load progress from 0 to about 1, for a progress display.
    float progress = 0.0f;
    /// The platform's load, once started.
    std::shared_ptr<SceneLoadOperation> operation;
    /// The level index read at start.
    int sceneIndex = 0;

    template <class F>
    static void Describe(F& f) {
        f.Field("scenesList", &SceneLoader::scenesList);
    }

    /// Reads "sceneIndex", keeps its object across the scene change, starts loading.
    void Start() override;
    void DumpState(nlohmann::json& out) const override;

private:
    Routine Loading();
};

}  // namespace ash
