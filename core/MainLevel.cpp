// Main: the level change.
#include <algorithm>

#include "core/Main.h"
#include "craft/AbstractStorage.h"
#include "craft/CraftItemsLevelToNewSceneTranslation.h"
#include "persistence/SavingManager.h"
#include "platform/log/DebugLog.h"
#include "platform/loop/Engine.h"

namespace ash {

// Advances the stored scene index, rebuilds the save record for the next level, and then requests
// the scene load. The load is requested even when there is no savingManager.
void Main::EndLevel() {
    Preferences& prefs = engine().preferences();
    int i = prefs.GetInt("sceneIndex", 0);
    // Listeners get the index of the level that just ended, so this has to run before the
    // increment.
    OnSceneLevelComlete.Raise(i);
    i += 1;
    // With 5 scenes in the build the limit is 4, so 3 is followed by 0. The lower bound of 1 keeps
    // the index at 0 when there are one or two scenes.
    if (i >= std::max(engine().sceneCountInBuildSettings() - 1, 1)) i = 0;
    prefs.SetInt("sceneIndex", i);

    SavingManager* saving = savingManager.get();
    if (!saving) {
        Debug::LogError("EndLevel: no savingManager; nothing is carried into the next level");
    } else {
        // the record as the game stands now, not as it stood at the last write: a level
        // ended right after its last craft must carry that craft
        if (!saving->dontSave) saving->CollectAllParameters();
        // The lists are copied before ResetSavingData, so the copies do not depend on what the
        // reset does to the originals. The records themselves are shared, not cloned.
        auto craftCopies = saving->savingData->craftItemsList ? *saving->savingData->craftItemsList
                                                               : std::vector<std::shared_ptr<CraftItemData>>{};
        auto collectorCopies = saving->savingData->collectorDatasList
                                   ? *saving->savingData->collectorDatasList
                                   : std::vector<std::shared_ptr<CollectorData>>{};
        saving->ResetSavingData();

        CraftItemsLevelToNewSceneTranslation* table = craftItemsLevelToNewSceneTranslation.get();
        if (!table) table = engine().scene().FindObjectOfType<CraftItemsLevelToNewSceneTranslation>(true);
        if (!table) Debug::LogWarning("EndLevel: no carry-over table in the scene; every craft item starts unbuilt");
        auto& data = *saving->savingData;
        data.craftItemsList = NewSaveList<std::shared_ptr<CraftItemData>>();
        for (const auto& rec : craftCopies) {
            if (!rec) continue;
            // Without a table or an id the level becomes 0. The fresh list on the next line drops
            // what had been collected towards the item.
            rec->level = table && rec->id ? table->GetCraftItemLevel(*rec->id) : 0;
            rec->collectedList = NewSaveList<CollectablesItemCount>();
            data.craftItemsList->push_back(rec);
        }
        // Collectors and the train are put back only on the way into scene 1.
        if (i == 1) {
            data.collectorDatasList = NewSaveList<std::shared_ptr<CollectorData>>();
            for (const auto& rec : collectorCopies)
                if (rec) data.collectorDatasList->push_back(rec);
            AbstractStorage* train = GetStorageWithThisResource(ResourceType::trainFuelTank);
            std::shared_ptr<CraftItemData> trainRec;
            if (train)
                for (const auto& rec : *data.craftItemsList)
                    if (rec->id && *rec->id == train->id) {
                        trainRec = rec;
                        break;
                    }
            if (trainRec) {
                // trainRec is one of the records already in data.craftItemsList, so these edits
                // reach the save. They replace the level taken from the table and add to the list
                // emptied above.
                trainRec->level = 1;
                trainRec->collectedList->push_back(CollectablesItemCount{ResourceType::trainWheel, 8.0f});
            } else {
                Debug::LogWarning("EndLevel: no saved storage keeps trainFuelTank; the train is not carried");
            }
        }
        // a debug run never writes the player's save, not even here
        if (!IsDebugMode(engine())) {
            saving->dontSave = false;
            saving->SaveData(false);
        }
        // Set again on both paths, after the write and before the scene load is requested.
        saving->dontSave = true;
    }
    engine().LoadSceneAsync("Scene_" + std::to_string(i));
}

}  // namespace ash
