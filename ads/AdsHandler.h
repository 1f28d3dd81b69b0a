#pragma once
/// The rewarded-ad placements and their in-game rewards.
/// For now it takes its place in the scene's start-up: it becomes `shared` and registers
/// with the start-up barrier in its creation step.

#include "core/MainRefs.h"

namespace ash {

class AdsHandler : public MainRefs {
    ASH_COMPONENT(AdsHandler)
public:
    static inline Ref<AdsHandler> shared;

    void Awake() override;
    void OnDestroy() override;
};

}  // namespace ash
