/*
 * Holds game start until kManagerCount managers have registered, then initialises the scene's
 * MainRefs components and has the saved game loaded. Managers report through RegisterSharedObject,
 * which finds their Main and adds them to its list; the registration that fills the list fires the
 * barrier, or leaves it pending for Awake. Two coroutines for delayed actions stand apart from
 * this.
 */
#include "core/Main.h"

#include "craft/CraftItemsLevelToNewSceneTranslation.h"
#include "persistence/SavingManager.h"
#include "platform/log/DebugLog.h"
#include "platform/loop/Engine.h"

namespace ash {

// Main refers to the save manager, which lives a layer above it
ASH_COMPONENT_DEFINED(Main)

// ---- lifecycle and the start-up barrier ----

void Main::Awake() {
    engine().managers().Set(this);
    // Main registers itself as well; if that completes the count, this flag holds the barrier back
    // until CollectSceneLists has run.
    inCreationStep_ = true;
    AddReadySharedObject(this);
    CollectSceneLists();
    inCreationStep_ = false;
    // a twelfth registration during (or before) this step waits for the lists to exist
    if (barrierPending_) {
        barrierPending_ = false;
        FireBarrier();
    }
}

void Main::Start() {
    MainRefs::Start();
    // the headless build has no screen to keep awake
}

void Main::OnDestroy() {
    engine().managers().Remove(this);
}

void Main::RegisterSharedObject(Object* manager) {
    const auto* c = dynamic_cast<const Component*>(manager);
    Main* m = c && c->gameObject() ? c->engine().scene().FindObjectOfType<Main>() : nullptr;
    if (!m) {
        Debug::LogError(std::string("no Main in the scene: ") + (c ? c->TypeName() : "an object") +
                        " is not registered for start-up");
        return;
    }
    m->AddReadySharedObject(manager);
}

void Main::AddReadySharedObject(Object* obj) {
    sharedObjectsReadyList.push_back(Ref<Object>(obj));
    // Only the exact count triggers: with twelve managers, a thirteenth entry is stored but starts
    // nothing. Entries are not compared, so registering one object twice counts twice.
    if (static_cast<int>(sharedObjectsReadyList.size()) != kManagerCount) return;
    if (!awoken() || inCreationStep_) {
        barrierPending_ = true;
        return;
    }
    FireBarrier();
}

void Main::FireBarrier() {
    if (barrierFired_) return;
    barrierFired_ = true;
    // The refs are gathered first because the callbacks may destroy components; the null checks
    // skip those. Two passes let every SetRefsInit finish before the first OnInitializeFinished.
    std::vector<Ref<MainRefs>> all;
    for (MainRefs* r : engine().scene().FindObjectsOfType<MainRefs>()) all.emplace_back(r);
    for (auto& r : all)
        if (r) r->SetRefsInit();
    for (auto& r : all)
        if (r) r->OnInitializeFinished();
}

bool Main::IsDebugMode(const Engine& e) {
    const auto& s = e.scene().settings();
    auto it = s.find("debugMode");
    // A value that is not a JSON boolean, such as 1 or "true", counts as off.
    return it != s.end() && it->is_boolean() && it->get<bool>();
}

void Main::OnInitializeFinished() {
    if (!IsDebugMode(engine())) {
        if (savingManager) savingManager->StartLoadData();
        else Debug::LogWarning("Main: no savingManager set, the saved game is not loaded");
        return;
    }
    // a debug run loads nothing and never saves
    if (savingManager) {
        savingManager->dontSave = true;
        // No load will run to set this, so it is marked complete here.
        savingManager->isSavingDataLoadComplete = true;
    }
    Debug::Log("Main: debug mode, the saved game is neither loaded nor written");
}

bool Main::CallMethod(std::string_view name) { return MainRefs::CallMethod(name); }

// ---- delayed actions ----

Routine Main::ActionCoroutine(std::function<void()> action, float delay) {
    co_await WaitForSeconds{delay};
    if (action) action();
}

Routine Main::ActionCoroutine(std::function<void()> action, std::function<bool()> condition) {
    if (!condition) {
        Debug::LogError("ActionCoroutine: no condition to wait for; the action is dropped");
        co_return;
    }
    // Both functions are taken by value, so they live in the coroutine frame across the wait.
    co_await WaitUntil{std::move(condition)};
    if (action) action();
}

}  // namespace ash
