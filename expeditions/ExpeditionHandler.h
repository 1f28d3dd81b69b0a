#pragma once
/// Truck expeditions: where they go and what they bring back.
/// For now it takes its place in the scene's start-up: it becomes `shared` and registers
/// with the start-up barrier in its creation step.

#include "core/MainRefs.h"

namespace ash {

class ExpeditionHandler : public MainRefs {
    ASH_COMPONENT(ExpeditionHandler)
public:
    static inline Ref<ExpeditionHandler> shared;

    void Awake() override;
    void OnDestroy() override;
};

}  // namespace ash
