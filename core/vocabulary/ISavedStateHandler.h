#pragma once
/// A subsystem whose state lives in the save record beside the ones the save manager
/// restores itself (the tutorial step, craft items, skills, survivors, containers and path
/// blocks, producers, trucks, golden airdrops): a new subsystem joins here instead of
/// changing the save manager. The save
/// manager finds every scene component carrying this interface and calls it at the step
/// of its part, in creation order: at load before the first frame (Recover…) and each
/// time the record is refreshed before a write (Collect…).
///
/// Restore order: tutorial, craft items, skills, survivors, containers, producers,
/// trucks, golden airdrops. Gathering order: craft items, survivors, skills,
/// containers, producers, trucks, tutorial, golden airdrops.

namespace ash {

class SavingData;
class SavingManager;

/// The step a handler runs at: right after the save manager's own trucks or airdrops step.
enum class SavedStatePart {
    trucks,
    airdrops,
};

class ISavedStateHandler {
public:
    virtual ~ISavedStateHandler() = default;
    /// 1. The part of the record this handler owns.
    virtual SavedStatePart GetSavedStatePart() const = 0;
    /// 2. Puts the subsystem back from `data`. Waits (a truck manager not yet there, a
    ///    crate to drop) are routines the handler starts on its own behaviour.
    virtual void RecoverSavedState(SavingData& data, SavingManager& manager) = 0;
    /// 3. Writes the subsystem's current state into `data`.
    virtual void CollectSavedState(SavingData& data, SavingManager& manager) = 0;
};

}  // namespace ash
