#pragma once
/// The expedition truck transport manager.
/// For now it takes its place in the scene's start-up: it becomes `shared` and registers
/// with the start-up barrier in its creation step.

#include "expeditions/AbstractTransportManager.h"

namespace ash {

class ExpeditionTransportManager : public AbstractTransportManager {
    ASH_COMPONENT(ExpeditionTransportManager)
public:
    static inline Ref<ExpeditionTransportManager> shared;

    void Awake() override;
    void OnDestroy() override;
};

}  // namespace ash
