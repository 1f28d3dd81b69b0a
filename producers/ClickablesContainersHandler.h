#pragma once
/// Tap handling and highlighting of containers.
/// For now it takes its place in the scene's start-up: it becomes `shared` and registers
/// with the start-up barrier in its creation step.

#include "core/MainRefs.h"

namespace ash {

class ClickablesContainersHandler : public MainRefs {
    ASH_COMPONENT(ClickablesContainersHandler)
public:
    static inline Ref<ClickablesContainersHandler> shared;

    void Awake() override;
    void OnDestroy() override;
};

}  // namespace ash
