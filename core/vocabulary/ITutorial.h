#pragma once
/// What the rest of the game asks of the tutorial runner and tells it: whether it is
/// active, where it stands, which step carries a tag (to hold features back until a tagged
/// step), and the signals sent to the current step's module when something the tutorial
/// may wait for happens. Game folders below the tutorial reach the runner through this
/// role (MainRefs::TutorialRunner) so that they need no tutorial header.

#include <string>

namespace ash {

class Transform;

class ITutorial {
public:
    virtual ~ITutorial() = default;

    /// True while a step is current.
    virtual bool IsTutorialActive() const = 0;
    /// Index of the current step (the step count once the tutorial is over).
    virtual int GetStep() const = 0;
    /// Index of the first step whose part carries `tag` (exact match); the step count
    /// when no step carries it.
    virtual int GetStepByTag(const std::string& tag) = 0;
    /// False when inactive; else whether the current step's tag equals `tag` exactly.
    virtual bool HaveCurrentStepThisTag(const std::string& tag) = 0;
    /// The current step's tag; empty when inactive or when the step has no part.
    virtual std::string GetCurrentStepTag() = 0;
    /// True while the tutorial is active and its step is before the step tagged `tag`.
    bool IsBeforeTag(const std::string& tag) { return IsTutorialActive() && GetStep() < GetStepByTag(tag); }

    /// SetGoal() on the current step's module, while a step is current.
    virtual void SignalCurrentStep() = 0;
    /// SetGoal(object) on the current step's module, while a step is current.
    virtual void SignalCurrentStep(Transform* object) = 0;
    /// Gives step `index` a camera target when that step follows a scene object with the
    /// camera; with `onlyWhenEmpty` a target already set is kept.
    virtual void SetStepCameraTarget(int index, Transform* target, bool onlyWhenEmpty) = 0;
};

}  // namespace ash
