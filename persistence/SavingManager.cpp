// SavingManager: the load, the writes and their moments, the backpack totals, the level
// change reset and the developer's delete. The restore and gathering steps are in
// SavingManagerRecover.cpp and SavingManagerCollect.cpp.
#include "persistence/SavingManager.h"

#include <cmath>

#include "core/Logger.h"
#include "core/Main.h"
#include "craft/AbstractStorage.h"
#include "craft/ItemImprovement.h"
#include "economy/CollectResourceTask.h"
#include "economy/ResourceManager.h"
#include "persistence/SaveFile.h"
#include "platform/log/DebugLog.h"
#include "platform/loop/Engine.h"
#include "sound/SoundMusic.h"
#include "survivors/AbstractResourceCollector.h"
#include "survivors/FirstStartSurvivorSpawner.h"

namespace ash {

namespace {
const char* SavedBoolText(bool b) { return b ? "True" : "False"; }
}  // namespace

// ---- logging ----

void SavingManager::Log(std::string_view text) {
    // Prefers the wired logger and falls back to the shared one; with neither, the line is
    // dropped.
    if (Logger* l = logger ? logger.get() : Logger::shared(*this)) l->Log("SavingManager", text);
}

void SavingManager::Log(std::string_view text, std::string_view parameter) {
    if (Logger* l = logger ? logger.get() : Logger::shared(*this)) l->Log("SavingManager", text, parameter);
}

// An empty result means that there is no folder: SaveData then returns false and DestroyData
// removes no file. The name is appended without a separator, so kFileName has to bring its own
// slash.
std::string SavingManager::DefaultPath() const {
    const std::string folder = engine().dataFolder().persistentDataPath();
    if (folder.empty()) return {};
    return folder + std::string(SaveFile::kFileName);
}

// ---- load ----

void SavingManager::StartLoadData() {
    SetRefs();
    NotePlacedSurvivors();
    const std::string folder = engine().dataFolder().persistentDataPath();
    if (folder.empty()) {
        // a run without a data folder would write "/SavedData" at the file system's root
        Debug::LogWarning("SavingManager: no persistent data folder; the game is neither loaded nor saved");
        // Makes each later SaveData return before it touches the disk.
        dontSave = true;
        isSavingDataLoadComplete = true;
        SpawnCollectorsOnFirstStart();
        ApplySoundSwitches();
        return;
    }
    SaveFile file(folder);
    path = file.path();
    const bool exists = file.Exists();
    Log("FileExist:", SavedBoolText(exists));
    if (!exists) {
        // The branches that restore nothing raise the flag themselves, since producers wait for
        // it; the record created with the manager stays in use.
        isSavingDataLoadComplete = true;
    } else if (!dontSave) {
        SaveFile::ReadResult r = file.Read();
        if (r.status == SaveFile::ReadStatus::Loaded && r.data) {
            savingData = r.data;
            RecoverAllParameters();
            Log("Loaded");
        } else {
            // reported and kept aside by the reader: a first start
            isSavingDataLoadComplete = true;
        }
    } else {
        // With dontSave set, an existing file is left unread and the game goes on with the record
        // it has.
        isSavingDataLoadComplete = true;
    }
    // The craft list decides what counts as a first start. A new record passes this test, and so
    // does a loaded one whose list is absent or empty.
    if (!savingData->craftItemsList || savingData->craftItemsList->empty()) SpawnCollectorsOnFirstStart();
    ApplySoundSwitches();
}

void SavingManager::ApplySoundSwitches() {
    // the sound player applies its saved switches at its first frame
    if (SoundMusic* sound = SoundMusic::shared(*this)) {
        sound->SetSoundOn(savingData->isSoundOn);
        sound->SetMusicOn(savingData->isMusicOn);
    }
}

void SavingManager::SpawnCollectorsOnFirstStart() {
    Main* m = main ? main.get() : Main::shared(*this);
    if (!m) {
        Debug::LogError("SavingManager: no game context; the first survivor is not spawned");
        return;
    }
    // The qualification is needed: inside the class the plain name finds this member, which takes
    // no argument, and hides the free function.
    ash::SpawnCollectorsOnFirstStart(*m);
}

// ---- writing ----

bool SavingManager::SaveData(bool collectParams) {
    Log("SaveData, dontSave:", SavedBoolText(dontSave));
    if (dontSave) return false;
    // Skipped for ResetSavingData, whose fresh record would otherwise be filled again from the
    // level being left.
    if (collectParams) CollectAllParameters();
    path = DefaultPath();
    if (path.empty()) return false;
    SaveFile file(engine().dataFolder().persistentDataPath());
    std::string error;
    // The folder is created first, and if that fails no write is tried; error then holds the text
    // of the step that failed.
    if (!engine().dataFolder().Create(&error) || !file.Write(*savingData, &error)) {
        Debug::LogError("SavingManager: the game was not saved: " + error);
        return false;
    }
    // Reached only after a successful write, so a failed one does not count as recent when
    // OnApplicationQuit decides whether to save.
    lastSaveDate = engine().clock().UtcNow();
    ++writeCount_;
    Log("Saved");
    return true;
}

Routine SavingManager::SaveDataDelay() {
    // The state is gathered when the wait ends, not when the item was crafted. Each craft starts
    // its own wait, so crafts at 10 s and 11 s save at about 13 s and 14 s.
    co_await WaitForSeconds{kSaveDelaySeconds};
    SaveData(true);
}

bool SavingManager::CallMethod(std::string_view name) {
    if (name == "DestroyData") {
        DestroyData();
        return true;
    }
    return MainRefs::CallMethod(name);
}

void SavingManager::OnApplicationFocus(bool focus) {
    if (focus || engine().scene().name() == kLoadingSceneName) return;
    SaveData(true);
}

void SavingManager::OnApplicationQuit() {
    if (engine().scene().name() == kLoadingSceneName) return;
    // A tick is 100 ns, so 1e7 of them make a second: a difference of 62,000,000 ticks is 6.2 s
    // and saves, while exactly 5 s does not. Before the first write lastSaveDate is zero, which
    // makes the difference huge, so quitting saves.
    const double sinceLast = (engine().clock().UtcNow().ticks - lastSaveDate.ticks) / 1e7;
    if (sinceLast > kQuitSaveAfterSeconds) SaveData(true);
}

// ---- first frame ----

void SavingManager::Start() {
    MainRefs::Start();
    DeliverBackpackTotals();
    StartCoroutine(ReissueTasks());
    // The flag prevents a second subscription, which would save twice per craft, and tells
    // OnDestroy whether there is one to remove.
    if (Main* m = main.get(); m && !craftedSubscribed_) {
        craftedSubscribed_ = true;
        m->OnItemCrafted.Subscribe(SubscriberKey::Tag(this), [this](ItemImprovement*) { StartCoroutine(SaveDataDelay()); },
                                   this);
    }
}

void SavingManager::OnDestroy() {
    // The handler captures this, so it must not stay subscribed once the manager is gone.
    if (Main* m = main.get(); m && craftedSubscribed_) m->OnItemCrafted.Unsubscribe(SubscriberKey::Tag(this));
}

void SavingManager::DeliverBackpackTotals() {
    Main* m = main.get();
    // A copy of the shared pointer, so the map outlives the walk even if savingData is replaced
    // meanwhile.
    ResourceAmounts totals = savingData->backpackCollectedResources;
    if (!totals || !m) return;
    // Types to drop are noted here and removed after ForEach, so the map is not changed while it
    // is being walked. With totals of 0, -2, 7 with a storage and 4 without one, only the 4 stays.
    std::vector<ResourceType> delivered;
    totals->ForEach([&](const ResourceType& type, const float& total) {
        // Tested before the sign, so a remainder that float subtraction left just below zero goes
        // without a warning.
        if (AbstractResourceCollector::Approximately(total, 0.0f)) {
            delivered.push_back(type);
            return;
        }
        if (!std::isfinite(total) || total < 0.0f) {
            Debug::LogWarning("SavingManager: backpack total of " + std::string(ToString(type)) + " is " +
                              std::to_string(total) + "; dropped");
            delivered.push_back(type);
            return;
        }
        AbstractStorage* storage = m->GetStorageWithThisResource(type);
        if (!storage) {
            // kept in the record for a scene that has such a storage
            Debug::LogWarning("SavingManager: no storage keeps " + std::string(ToString(type)) + "; " +
                              std::to_string(total) + " carried at the save stay in the record");
            return;
        }
        // Handed over in full and then removed from the record, so the same amount is not
        // delivered again by a later start.
        storage->ReceiveResource(type, total, true);
        delivered.push_back(type);
    });
    for (ResourceType t : delivered) totals->Remove(t);
}

Routine SavingManager::ReissueTasks() {
    co_await WaitForSeconds{0.2f};
    // A copy, because the actions started in the loop erase from the member list.
    std::vector<Ref<ItemImprovement>> items = inProgressItemsList;
    for (const Ref<ItemImprovement>& ref : items) {
        ItemImprovement* item = ref.get();
        if (!item) continue;
        const auto so = item->GetSOData();
        const ResourceType type = so ? so->GetCraftItem() : ResourceType::none;
        if (type == ResourceType::trainFillFood || type == ResourceType::trainFillFuel) {
            // the train fillings are ordered by their own panels; they only leave the list
            StartCoroutine(Main::ActionCoroutine(
                [this, ref] {
                    // ref is captured by value, since the action runs after this iteration has
                    // ended. Every equal entry is erased, not just the first.
                    std::erase_if(inProgressItemsList, [&](const Ref<ItemImprovement>& r) { return r == ref; });
                },
                0.1f));
            continue;
        }
        // the main screen's Craft for the item's current level
        ResourceManager* rm = resourceManager ? resourceManager.get() : ResourceManager::shared(*this);
        // The item stays in inProgressItemsList, as it also does after its task has been issued
        // below.
        if (!rm) {
            Debug::LogError("SavingManager: no task scheduler; the order of " + item->gameObject()->name() +
                            " is not issued again");
            continue;
        }
        rm->AddNewResourceTask(BuildCraftTask(item), nullptr);
    }
}

// ---- backpack totals ----

void SavingManager::AddResourceToBackpack(ResourceType type, float count) {
    // One NaN or infinity would stick in the total, as no later finite amount can bring it back to
    // a finite number.
    if (!std::isfinite(count)) {
        Debug::LogWarning("SavingManager: a backpack amount that is not a number is not counted");
        return;
    }
    if (!savingData->backpackCollectedResources)
        savingData->backpackCollectedResources = std::make_shared<Dictionary<ResourceType, float>>();
    (*savingData->backpackCollectedResources)[type] += count;
}

void SavingManager::RemoveResourceFromBackpack(ResourceType type, float count) {
    if (!savingData->backpackCollectedResources || !std::isfinite(count)) return;
    // The entry stays even when it reaches zero: 5 minus 5 leaves a 0 that DeliverBackpackTotals
    // clears at a later start. The result is not clamped.
    if (float* total = savingData->backpackCollectedResources->Find(type)) *total -= count;
}

// ---- level change and developer controls ----

void SavingManager::ResetSavingData() {
    auto old = savingData;
    // Whatever is not copied below starts from its default, such as empty lists, zero skill levels
    // and no expedition.
    auto fresh = std::make_shared<SavingData>();
    fresh->rateUsCount = old->rateUsCount;
    fresh->lastDateRateUsShown = old->lastDateRateUsShown;
    fresh->isGDRPAccepted = old->isGDRPAccepted;
    fresh->isSoundOn = old->isSoundOn;
    fresh->isMusicOn = old->isMusicOn;
    fresh->rateUsStarsCount = old->rateUsStarsCount;
    fresh->sceneIndex = old->sceneIndex;
    fresh->tutorialStep = old->tutorialStep;
    // the comics seen so far: each level's comic shows once, also after a level change
    fresh->comicsCount = old->comicsCount;
    // The list is shared with the old record, not cloned; an absent one becomes an empty list.
    fresh->airdropDatasList = old->airdropDatasList ? old->airdropDatasList : NewSaveList<std::shared_ptr<AirdropData>>();
    savingData = fresh;
    // Must come before dontSave is set, or SaveData would return at once. If dontSave was already
    // set, nothing is written here either.
    SaveData(false);
    dontSave = true;
}

void SavingManager::DestroyData() {
    // path is empty until a load or save has set it, so the default location is worked out
    // instead.
    const std::string at = path.empty() ? DefaultPath() : path;
    if (!at.empty()) {
        std::error_code ec;
        // The error_code overload does not throw on a file system error, and a file that does not
        // exist is no error. The record in memory is left as it is.
        std::filesystem::remove(std::filesystem::path(at), ec);
    }
    engine().preferences().DeleteKey("sceneIndex");
    Debug::Log("Saved Data Destroyed");
}

void SavingManager::DumpState(nlohmann::json& out) const {
    MainRefs::DumpState(out);
    // the file's name only: the data folder differs from machine to machine, and the dump
    // must not (the folder is the run's --data-dir)
    out["path"] = path.empty() ? std::string() : std::filesystem::path(path).filename().string();
    out["dontSave"] = dontSave;
    out["isSavingDataLoadComplete"] = isSavingDataLoadComplete;
    out["writes"] = writeCount_;
    out["lastSaveDate"] = lastSaveDate.ticks;
    nlohmann::json inProgress = nlohmann::json::array();
    // References whose item no longer exists are skipped, so the dumped array can be shorter than
    // the list.
    for (const auto& r : inProgressItemsList)
        if (r) inProgress.push_back(r->id);
    out["inProgressItemsList"] = inProgress;
    // Stays an empty object when the record has no map, so the dump has the key in either case.
    nlohmann::json backpack = nlohmann::json::object();
    if (savingData->backpackCollectedResources)
        savingData->backpackCollectedResources->ForEach(
            [&](const ResourceType& t, const float& v) { backpack[std::string(ToString(t))] = v; });
    out["backpackCollectedResources"] = backpack;
    out["tutorialStep"] = savingData->tutorialStep;
}

}  // namespace ash
