#pragma once
/// The scripted tutorial step runner.
/// For now it takes its place in the scene's start-up: it becomes `shared` and registers
/// with the start-up barrier in its creation step.

#include "core/MainRefs.h"

namespace ash {

class Tutorial : public MainRefs {
    ASH_COMPONENT(Tutorial)
public:
    static inline Ref<Tutorial> shared;

    void Awake() override;
    void OnDestroy() override;
};

}  // namespace ash
