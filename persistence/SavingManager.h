#pragma once
/// The save manager: writes and restores the save file. For now it carries the two flags
/// the game context sets in debug runs and the load request; the file work comes with
/// the persistence issue.

#include "core/MainRefs.h"

namespace ash {

class SavingManager : public MainRefs {
    ASH_COMPONENT(SavingManager)
public:
    bool dontSave = false;                  ///< nothing is written while set
    bool isSavingDataLoadComplete = false;  ///< the load has finished (or was skipped)
    bool isLoadRequested = false;           ///< StartLoadData has been asked for

    template <class F>
    static void Describe(F& f) {
        f.Field("dontSave", &SavingManager::dontSave);
    }

    /// The designer fields and whether the load has finished.
    void DumpState(nlohmann::json& out) const override {
        MainRefs::DumpState(out);
        out["isSavingDataLoadComplete"] = isSavingDataLoadComplete;
    }

    /// Starts loading the saved game.
    virtual void StartLoadData() { isLoadRequested = true; }
};

}  // namespace ash
