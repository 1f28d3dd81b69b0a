/*
 * Looks the save record up anew on each call; the scene is searched only when Main offers no
 * manager, and a manager without a record gives null.
 */
#include "ui/SavedRecord.h"

#include "core/Main.h"
#include "persistence/SavingManager.h"
#include "platform/loop/Engine.h"

namespace ash {

SavingData* SavedRecord(const Behaviour& from) {
    Main* m = Main::shared(from);
    SavingManager* sm = m && m->savingManager ? m->savingManager.get() : nullptr;
    if (!sm) sm = from.engine().scene().FindObjectOfType<SavingManager>(true);
    return sm && sm->savingData ? sm->savingData.get() : nullptr;
}

}  // namespace ash
