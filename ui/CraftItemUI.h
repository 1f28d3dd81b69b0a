#pragma once
/// A simple craft button for one item: its label reads "Craft", or what the item still
/// waits for ("Need: workbench3"), and a press orders the item's next level through the
/// main screen (the open panel closes).

#include "core/MainRefs.h"
#include "core/vocabulary/Enums.h"
#include "craft/ItemImprovement.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace ash {

class CraftItemUI : public MainRefs {
    ASH_COMPONENT(CraftItemUI)
public:
    ResourceType resourceType = ResourceType::none;
    int indexResourceTypeList = 0;  ///< not read
    Ref<Text> resourceText, btnText;
    Ref<Button> button;
    Ref<ItemImprovement> craftItem;

    template <class F>
    static void Describe(F& f) {
        f.Field("resourceType", &CraftItemUI::resourceType);
        f.Field("indexResourceTypeList", &CraftItemUI::indexResourceTypeList);
        f.Field("resourceText", &CraftItemUI::resourceText);
        f.Field("btnText", &CraftItemUI::btnText);
        f.Field("button", &CraftItemUI::button);
    }

    void Start() override;
    void OnEnable() override;
    /// "OnClickBtn".
    bool CallMethod(std::string_view name) override;
    void OnClickBtn();
    /// Whether every other item the next level waits for is built far enough; the label
    /// names the first that is not.
    bool CheckOtherConditions();
};

}  // namespace ash
