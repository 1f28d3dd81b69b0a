#pragma once
/// The banner and rewarded-video mediation wrapper.
/// For now it takes its place in the scene's start-up: it becomes `shared` and registers
/// with the start-up barrier in its creation step.

#include "core/MainRefs.h"

namespace ash {

class MaxSDKHandler : public MainRefs {
    ASH_COMPONENT(MaxSDKHandler)
public:
    static inline Ref<MaxSDKHandler> shared;

    void Awake() override;
    void OnDestroy() override;
};

}  // namespace ash
