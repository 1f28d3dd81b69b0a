#pragma once
/// The task scheduler: turns orders into collect, craft and move jobs for survivors.
/// For now it takes its place in the scene's start-up: it becomes `shared` and registers
/// with the start-up barrier in its creation step.

#include "core/MainRefs.h"

namespace ash {

class ResourceManager : public MainRefs {
    ASH_COMPONENT(ResourceManager)
public:
    static inline Ref<ResourceManager> shared;

    void Awake() override;
    void OnDestroy() override;
};

}  // namespace ash
