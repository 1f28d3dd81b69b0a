#pragma once
/// The save manager: keeps the save record of the running scene. At start-up it loads
/// the file and puts every subsystem back into its saved state, or sets up a first game
/// (one survivor 3 m from the lobby); while the game runs it gathers the state of every
/// subsystem into the record and writes the file at fixed moments: 3 s after an item is
/// crafted or a container opened, when the app loses focus, when it quits (unless the
/// last write is less than 5 s old), at a level change. Nothing is read or written in
/// debug mode, nor when the engine has no persistent data folder.
///
/// Subsystems beyond those (the tutorial step, craft items, skills, survivors, containers
/// and path blocks, producers and truck loads, trucks, golden airdrops) can take part
/// through ISavedStateHandler (core/vocabulary/ISavedStateHandler.h).

#include <memory>
#include <string>
#include <vector>

#include "core/MainRefs.h"
#include "core/vocabulary/ISavedStateHandler.h"
#include "persistence/SaveRecords.h"
#include "platform/routines/Routine.h"
#include "platform/time/DateTime.h"

namespace ash {

class AbstractResourceCollector;
class ItemImprovement;
class GameObject;

class SavingManager : public MainRefs {
    ASH_COMPONENT(SavingManager)
public:
    /// The record; a new empty one at creation, replaced by the loaded one.
    std::shared_ptr<SavingData> savingData = std::make_shared<SavingData>();
    /// The file's path, set at load and at each save.
    std::string path;
    /// Nothing is written while set: debug mode, no data folder, after a level change.
    bool dontSave = false;
    /// Craft items whose order was running at the save; ordered again after start.
    std::vector<Ref<ItemImprovement>> inProgressItemsList;
    /// UTC instant of the last write (the zero instant before the first).
    DateTime lastSaveDate;
    /// The load (or the decision that there is none) has finished; producers wait for it.
    bool isSavingDataLoadComplete = false;

    /// Simulated seconds that must have passed since the last write for quitting to save.
    static constexpr double kQuitSaveAfterSeconds = 5.0;
    /// Seconds between a craft or an opening and its save.
    static constexpr float kSaveDelaySeconds = 3.0f;
    /// The record id of a survivor placed in the scene (not spawned): this, then its path.
    static constexpr const char* kPlacedSurvivorIdPrefix = "placed:";
    /// The scene that never saves on focus loss or quit.
    static constexpr const char* kLoadingSceneName = "Loading Scene";

    template <class F>
    static void Describe(F& f) {
        f.Field("dontSave", &SavingManager::dontSave);
    }

    // ---- engine calls ----
    /// First frame: backpack totals go to the storages, running orders are issued again
    /// 0.2 s later, and every crafted item schedules a save 3 s later.
    void Start() override;
    void OnDestroy() override;
    /// Losing focus saves (not in the loading scene).
    void OnApplicationFocus(bool focus) override;
    /// Quitting saves when the last write is more than 5 s old (not in the loading scene).
    void OnApplicationQuit() override;
    /// Answers "DestroyData" (bound to a debug control).
    bool CallMethod(std::string_view name) override;

    // ---- load and restore ----
    /// Called once by Main when the start-up barrier fires (not in debug mode): reads the
    /// file and restores, or starts a first game. An unreadable file is reported, kept
    /// aside as "SavedData.corrupt" and read as a first start.
    void StartLoadData();
    /// Puts every subsystem back from the record, in the fixed order, logging
    /// "RecoverAllParameters_0" … "RecoverAllParameters_10".
    void RecoverAllParameters();
    /// The first survivor of a game: at the lobby point moved 3 m along −x.
    void SpawnCollectorsOnFirstStart();

    // ---- gather and write ----
    /// Writes the file; with `collectParams` the record is refreshed from the game first.
    /// Nothing happens while dontSave is set. @return whether a file was written
    bool SaveData(bool collectParams);
    /// Gathers every subsystem into the record, in the fixed order, logging
    /// "CollectAllParameters_0" … "CollectAllParameters_8".
    void CollectAllParameters();

    // ---- backpack totals (survivors call these as they take and unload) ----
    /// Adds to the type's total, creating it. Non-finite amounts are refused (logged).
    void AddResourceToBackpack(ResourceType type, float count);
    /// Subtracts from an existing total; a type without a total is ignored.
    void RemoveResourceFromBackpack(ResourceType type, float count);

    // ---- level change and developer controls ----
    /// A fresh record keeping the tutorial step, sound switches, rating data, the comics
    /// seen and golden airdrops; written once, then saving is frozen (dontSave).
    void ResetSavingData();
    /// Deletes the save file and the preference "sceneIndex"; logs "Saved Data Destroyed".
    void DestroyData();

    /// Writes done since creation (tests and the dump read it).
    int writeCount() const { return writeCount_; }
    void DumpState(nlohmann::json& out) const override;

private:
    /// The persistent data folder + "/SavedData"; empty when the engine keeps no files.
    std::string DefaultPath() const;
    void Log(std::string_view text);
    void Log(std::string_view text, std::string_view parameter);
    Routine SaveDataDelay();
    Routine ReissueTasks();
    void DeliverBackpackTotals();
    /// The saved sound and music switches to the sound player (before its first frame).
    void ApplySoundSwitches();
    void CallHandlers(SavedStatePart part, bool recover);

    // restore steps
    /// Waits for the truck manager, then puts the trucks and passengers back.
    Routine RecoverTransportsStates();
    /// The resource panel of a recreated producer, 0.2 s later (none for an object on the
    /// single-collector layer, whose panel stays hidden after loading).
    Routine RecoverResourcePanels(Ref<GameObject> object);
    void RecoverCraftItems();
    void RecoverSkills();
    void RecoverCollectors();
    int RecoverLootContainers();
    int RecoverProducers();
    void RecreateProducer(const ResourceProducerState& state);
    // gathering steps
    void CollectCraftItems();
    void CollectCollectors();
    void CollectSkills();
    void CollectLootContainers();
    int CollectProducers();

    /// The record id of a survivor without one: the prefix and its path in the tree as the
    /// scene was loaded, not where it is now, so that one saved while on a truck or after
    /// moving into the survivors' folder is found at its place at the next start.
    std::string PlacedSurvivorId(AbstractResourceCollector* collector) const;
    /// Notes the path of every survivor in the scene (at the load, before anything moves).
    void NotePlacedSurvivors();
    std::vector<std::pair<Ref<AbstractResourceCollector>, std::string>> placedSurvivorPaths_;

    int writeCount_ = 0;
    bool craftedSubscribed_ = false;
};

}  // namespace ash
