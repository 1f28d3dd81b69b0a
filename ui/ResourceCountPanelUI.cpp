/*
 * Enabling starts a coroutine that waits for main, looks up the storage for resourceType and
 * subscribes ShowCount to its change event. Each event then rewrites the label, and disabling
 * unsubscribes.
 */
#include "ui/ResourceCountPanelUI.h"

#include <cmath>

#include "core/Main.h"
#include "craft/AbstractStorage.h"
#include "platform/loop/Engine.h"
#include "ui/BigLootContainerUI.h"

namespace ash {

void ResourceCountPanelUI::OnEnable() { StartCoroutine(Follow()); }

void ResourceCountPanelUI::OnDisable() { Unsubscribe(); }

Routine ResourceCountPanelUI::Follow() {
    // the storages are known once the game context exists (it lists them when created)
    co_await WaitUntil{[this] {
        SetRefs();
        return static_cast<bool>(main);
    }};
    // Drops a subscription left from an earlier run, so ShowCount is not registered twice.
    Unsubscribe();
    storage = main->GetStorageWithThisResource(resourceType);
    AbstractStorage* s = storage.get();
    if (!s) co_return;
    s->OnResourceCountChanged.Subscribe(this, &ResourceCountPanelUI::ShowCount);
    subscribed_ = s;
    ShowCount();
}

void ResourceCountPanelUI::Unsubscribe() {
    if (AbstractStorage* s = subscribed_.get()) s->OnResourceCountChanged.Unsubscribe(this, &ResourceCountPanelUI::ShowCount);
    subscribed_.reset();
}

// The event's arguments are ignored and the stock is read afresh, which lets Follow call this with
// the defaults.
void ResourceCountPanelUI::ShowCount(ResourceType, float) {
    AbstractStorage* s = storage.get();
    Text* t = countText.get();
    if (!s || !t) return;
    Main* m = main.get();
    const float held = s->GetStorageFillingSpace(resourceType);
    const float capacity = m ? m->GetStorageCapacity(s) : s->GetStorageCapacity();
    // Flooring means a part unit is not shown: 12.9 held reads as 12.
    t->text = std::to_string(static_cast<long long>(std::floor(held))) + "/" + BigLootContainerUI::FormatNumber(capacity);
}

void ResourceCountPanelUI::DumpState(nlohmann::json& out) const {
    out["resourceType"] = EnumName(resourceType);
    const AbstractStorage* s = storage.get();
    out["storage"] = s ? nlohmann::json(s->gameObject()->Path()) : nlohmann::json();
    const Text* t = countText.get();
    out["text"] = t ? t->text : std::string();
}

}  // namespace ash
