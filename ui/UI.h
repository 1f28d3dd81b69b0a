#pragma once
/// The main screen controller.
/// For now it takes its place in the scene's start-up: it becomes `shared` and registers
/// with the start-up barrier in its creation step.

#include "core/MainRefs.h"

namespace ash {

class UI : public MainRefs {
    ASH_COMPONENT(UI)
public:
    static inline Ref<UI> shared;

    void Awake() override;
    void OnDestroy() override;
};

}  // namespace ash
