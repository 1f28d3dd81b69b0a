#pragma once
/// The stored-resource counter of the main screen: "12/50" for the storage holding its
/// kind (whole units held, then the storage's capacity), kept current with every change of
/// that storage's stock while the counter is shown.

#include "core/MainRefs.h"
#include "core/vocabulary/Enums.h"
#include "platform/routines/Routine.h"
#include "platform/ui/Text.h"

namespace ash {

class AbstractStorage;

class ResourceCountPanelUI : public MainRefs {
    ASH_COMPONENT(ResourceCountPanelUI)
public:
    /// The kind counted. Designer-set.
    ResourceType resourceType = ResourceType::none;
    Ref<Text> countText;
    /// The storage holding that kind, found when shown.
    Ref<AbstractStorage> storage;

    template <class F>
    static void Describe(F& f) {
        f.Field("resourceType", &ResourceCountPanelUI::resourceType);
        f.Field("countText", &ResourceCountPanelUI::countText);
    }

    /// Shown: once the game context is there, finds the storage, follows its stock.
    void OnEnable() override;
    /// Hidden: stops following.
    void OnDisable() override;
    /// Shows the count (stock changes call it with their kind and amount).
    void ShowCount(ResourceType type = ResourceType::none, float count = 0.0f);

    /// The kind, the storage and the text shown.
    void DumpState(nlohmann::json& out) const override;

private:
    Routine Follow();
    void Unsubscribe();
    Ref<AbstractStorage> subscribed_;
};

}  // namespace ash
