#pragma once
/// A scene load running "in the background". Poll it once per frame. To keep runs the
/// same every time, a load takes a fixed number of frames (Engine::kSceneLoadFrames):
/// `progress` climbs evenly to 0.9, then, when activation is allowed, the old scene is
/// unloaded and the new one built at the end of a frame; `progress` is then 1 and
/// `isDone` true.

#include <string>

namespace ash {

class SceneLoadOperation {
public:
    /// 0 … 0.9 while loading, 1 once the new scene is in place.
    float progress() const { return progress_; }
    bool isDone() const { return done_; }
    /// False when the new scene could not be built (logged); the scene is then empty.
    bool succeeded() const { return ok_; }
    const std::string& sceneName() const { return name_; }
    /// While false the load stops at 0.9 and the old scene keeps running.
    bool allowSceneActivation = true;

private:
    friend class Engine;
    std::string name_;
    int frames_ = 0;
    float progress_ = 0.0f;
    bool done_ = false;
    bool ok_ = false;
};

}  // namespace ash
