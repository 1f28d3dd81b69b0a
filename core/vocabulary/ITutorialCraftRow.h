#pragma once
/// A row of the craft panel as the tutorial's craft-button tip sees it: the item type it
/// offers and the callback slot the row calls after its craft button was pressed.
#include <functional>
#include "core/vocabulary/Enums.h"
namespace ash {
class ITutorialCraftRow {
public:
    virtual ~ITutorialCraftRow() = default;
    /// The type of the row's craft item (its craftResourceType).
    virtual ResourceType GetCraftResourceType() const = 0;
    /// Sets (or, with none, clears) the row's actionTutorial.
    virtual void SetActionTutorial(std::function<void()> action) = 0;
};
}  // namespace ash
