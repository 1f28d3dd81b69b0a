#pragma once
/// The tutorial's message that a new resource has been found: its OK control reports the
/// goal of the tutorial's current step (while the tutorial is active) and closes nothing
/// itself; the step that waits for it removes the message.

#include "core/MainRefs.h"

namespace ash {

class FindNewResourcePanelUI : public MainRefs {
    ASH_COMPONENT(FindNewResourcePanelUI)
public:
    /// OK: SetGoal() on the current step's module while the tutorial is active.
    void OnClickOkBtn();
    /// Answers "OnClickOkBtn" (the OK button's binding).
    bool CallMethod(std::string_view name) override;
};

}  // namespace ash
