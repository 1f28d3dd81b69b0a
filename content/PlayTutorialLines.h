#pragma once
/// The tutorial's lines in `ashgrove play`: one when a step starts (the first one at the
/// first frame, the others as the runner advances or jumps), one when a step's goal is
/// reached, one when the tutorial is over, and where it stands in the summary.

#include <functional>
#include <string>

#include "platform/scene/Ref.h"

namespace ash {

class Engine;
class Tutorial;

class PlayTutorialLines {
public:
    /// Listens to the scene's tutorial runner, if any; `line` prints one event line.
    PlayTutorialLines(Engine& engine, std::function<void(const std::string&)> line);
    ~PlayTutorialLines();
    PlayTutorialLines(const PlayTutorialLines&) = delete;
    PlayTutorialLines& operator=(const PlayTutorialLines&) = delete;

    /// Called once per frame: announces the step current at the start of play.
    void Frame();
    /// "tutorial: step S of N, active|finished", or empty without a runner.
    std::string Summary() const;

private:
    std::string Describe(int index) const;
    Ref<Tutorial> tutorial_;
    std::function<void(const std::string&)> line_;
    bool announced_ = false;
    int current_ = 0;  ///< the step last started
};

}  // namespace ash
