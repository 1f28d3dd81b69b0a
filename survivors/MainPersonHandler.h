#pragma once
/// The directly steered character: each physics step it walks in the stick's direction
/// (a tenth of the output per step, on the ground plane), plays "Run" at the output's
/// strength, and turns towards where it walks by at most 6 degrees per step.

#include "core/MainRefs.h"
#include "platform/animation/Animator.h"

namespace ash {

class MainPersonHandler : public MainRefs {
    ASH_COMPONENT(MainPersonHandler)
public:
    /// The stick output is divided by this for the metres moved per step.
    static constexpr float speedMoveDecrement = 10.0f;
    /// Degrees turned at most per step.
    static constexpr float kMaxTurn = 6.0f;

    Ref<Animator> animator;  ///< taken from its object at the first frame when unset

    template <class F>
    static void Describe(F& f) {
        f.Field("animator", &MainPersonHandler::animator);
    }

    void Start() override;
    void FixedUpdate() override;
    /// Running, position, heading.
    void DumpState(nlohmann::json& out) const override;

private:
    bool running_ = false;
};

}  // namespace ash
