/*
 * Links a button to one craft item and lets it be pressed only when the item's next level has its
 * prerequisites. The prerequisites are checked each time the button is enabled, not every frame,
 * so a change made while it is visible shows at the next enabling.
 */
#include "ui/CraftItemUI.h"

#include "core/Main.h"
#include "core/vocabulary/EnumParse.h"
#include "ui/UI.h"

namespace ash {

void CraftItemUI::Start() {
    MainRefs::Start();
    if (Text* t = resourceText.get()) t->text = std::string(EnumName(resourceType));
    if (Main* m = main ? main.get() : Main::shared(*this)) craftItem = Ref<ItemImprovement>(m->GetCraftItemImprovement(resourceType));
}

void CraftItemUI::OnEnable() {
    // The label is reset before the check, because CheckOtherConditions overwrites it when
    // something is lacking.
    if (Text* t = btnText.get()) t->text = "Craft";
    if (!craftItem)
        if (Main* m = Main::shared(*this)) craftItem = Ref<ItemImprovement>(m->GetCraftItemImprovement(resourceType));
    if (Button* b = button.get()) b->interactable = CheckOtherConditions();
}

bool CraftItemUI::CallMethod(std::string_view name) {
    if (name != "OnClickBtn") return false;
    OnClickBtn();
    return true;
}

void CraftItemUI::OnClickBtn() {
    UI* u = ui ? ui.get() : UI::shared(*this);
    if (u && craftItem) u->CraftItem(craftItem.get(), nullptr, true);
}

bool CraftItemUI::CheckOtherConditions() {
    ItemImprovement* item = craftItem.get();
    Main* m = main ? main.get() : Main::shared(*this);
    std::shared_ptr<IScriptableObjectData> data = item ? item->GetSOData() : nullptr;
    if (!item || !m || !data) return false;
    for (const NeedOtherResource& n : data->GetNeedOtherResourceList()) {
        // Only entries for the very next level count: an item at level 1 looks at those marked 2
        // and skips the rest.
        if (n.forCraftLevel != item->level + 1) continue;
        ItemImprovement* other = m->GetCraftItemImprovement(n.needResource);
        // Equal levels satisfy the need; an item that cannot be found counts as unmet.
        if (other && other->level >= n.needResourceLevel) continue;
        if (Text* t = btnText.get()) t->text = "Need: " + std::string(EnumName(n.needResource)) + std::to_string(n.needResourceLevel);
        return false;
    }
    return true;
}

}  // namespace ash
