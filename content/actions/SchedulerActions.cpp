// Script actions of the task scheduler: the player's craft order, placed through the main
// screen's own order calls.
#include "content/ActionRegistry.h"
#include "core/Main.h"
#include "core/vocabulary/EnumParse.h"
#include "craft/ItemImprovement.h"
#include "economy/ResourceManager.h"
#include "platform/loop/Engine.h"
#include "ui/UI.h"

namespace ash {

namespace {

/// The craft item an action names: "id" (its identifier), "type" (its craft type, the
/// first such item) or "item" (either, the identifier tried first).
ItemImprovement* FindCraftItem(const nlohmann::json& a, Engine& e, std::string& error) {
    // Two search keys, of which "id" fills the first, "type" the second and "item" both. When
    // several are given, "id" beats "type" and "type" beats "item"; a wrongly typed "id" or "type"
    // is an error and does not fall through to the next.
    std::string id;
    std::string type;
    if (a.contains("id")) {
        if (!a["id"].is_string()) {
            error = "\"id\" must be a craft item identifier";
            return nullptr;
        }
        id = a["id"].get<std::string>();
    } else if (a.contains("type")) {
        if (!a["type"].is_string()) {
            error = "\"type\" must be a ResourceType member name";
            return nullptr;
        }
        type = a["type"].get<std::string>();
    } else if (a.contains("item") && a["item"].is_string()) {
        // The same text serves as both keys, so the search by identifier runs first and the search
        // by type only if that finds nothing.
        id = type = a["item"].get<std::string>();
    } else {
        error = "needs \"id\", \"type\" or \"item\": the craft item to order";
        return nullptr;
    }

    const std::vector<ItemImprovement*> items = e.scene().FindObjectsOfType<ItemImprovement>(true);
    // An empty identifier is skipped, or it would match an item whose id was left blank.
    if (!id.empty())
        for (ItemImprovement* item : items)
            if (item->id == id) return item;
    if (!type.empty()) {
        ResourceType t = ResourceType::none;
        if (!ParseEnumName(type, t)) {
            // A non-empty id at this point means "item" was used and the identifier search has
            // already failed, so the message names both attempts. With "type" alone the name
            // itself is at fault.
            error = id.empty() ? "unknown ResourceType \"" + type + "\"" : "no craft item with id or type \"" + type + "\"";
            return nullptr;
        }
        // Main's own lookup has the first say on which item stands for a type. The scan below
        // serves scenes without Main and types it has no item for, and passes over items without
        // designer data.
        if (Main* m = Main::shared(e))
            if (ItemImprovement* item = m->GetCraftItemImprovement(t)) return item;
        for (ItemImprovement* item : items) {
            std::shared_ptr<IScriptableObjectData> data = item->GetSOData();
            if (data && data->GetCraftItem() == t) return item;
        }
        error = "no craft item of type \"" + type + "\"";
        return nullptr;
    }
    // Reached when only an identifier was searched for, and also when the key given was an empty
    // string.
    error = "no craft item with id \"" + id + "\"";
    return nullptr;
}

/// An explicit list of amounts: [{"resourceType": NAME, "count": N}, ...].
bool ReadAmounts(const nlohmann::json& j, std::vector<NeedResource>& out, std::string& error) {
    if (!j.is_array()) {
        error = "\"resources\" must be a list of {\"resourceType\": NAME, \"count\": N}";
        return false;
    }
    for (size_t i = 0; i < j.size(); ++i) {
        const nlohmann::json& e = j[i];
        // Names the entry by its index counted from 0: a fault in the second entry reads
        // "resources"/1.
        const std::string where = "\"resources\"/" + std::to_string(i) + ": ";
        if (!e.is_object() || !e.contains("resourceType") || !e["resourceType"].is_string() || !e.contains("count") ||
            !e["count"].is_number()) {
            error = where + "expected {\"resourceType\": NAME, \"count\": N}";
            return false;
        }
        NeedResource need;
        if (!ParseEnumName(e["resourceType"].get<std::string>(), need.collectablesItemCount.resourceType)) {
            error = where + "unknown ResourceType \"" + e["resourceType"].get<std::string>() + "\"";
            return false;
        }
        need.collectablesItemCount.count = e["count"].get<float>();
        // Entries are added as they are read, so after an error the output still holds the good
        // ones before it. The caller must drop the list when this returns false.
        out.push_back(need);
    }
    return true;
}

}  // namespace

// Both actions find their item with FindCraftItem and then hand over to UI, so a scene without the
// main screen cannot take either order.
void RegisterSchedulerActions(ActionRegistry& r) {
    r.Register(
        "craft",
        [](const nlohmann::json& a, Engine& e) {
            std::string err;
            ItemImprovement* item = FindCraftItem(a, e, err);
            if (!item) return err;
            UI* u = UI::shared(e);
            if (!u) return std::string("no main screen (UI) in the scene");
            // Only the presence of the scheduler matters here; the order itself goes through the
            // screen. This and the designer data test come first so that the script gets a reason
            // instead of an order that cannot be worked on.
            if (!ResourceManager::shared(e)) return std::string("no task scheduler (ResourceManager) in the scene");
            if (!item->GetSOData()) return "craft item \"" + item->gameObject()->Path() + "\" has no designer data";
            std::vector<NeedResource> amounts;
            // The presence of the key decides, not its content: an empty list still takes the path
            // for given amounts, with no needs, and does not become a normal order.
            const bool withList = a.contains("resources");
            // The whole list is read before the order is placed, so one bad entry means no order
            // at all.
            if (withList && !ReadAmounts(a["resources"], amounts, err)) return err;
            // the same calls the screen makes: the Craft button's order, or an order for given needs
            if (withList)
                u->CraftItem1(item, nullptr, amounts);
            else
                u->CraftItem(item, nullptr, false);
            return std::string();
        },
        "{\"id\"|\"type\"|\"item\": X, \"resources\"?: [{\"resourceType\": T, \"count\": N}]}: order a craft item's "
        "next level (or the given amounts), as the Craft button does");
    r.Register(
        "craftInstantly",
        [](const nlohmann::json& a, Engine& e) {
            std::string err;
            ItemImprovement* item = FindCraftItem(a, e, err);
            if (!item) return err;
            UI* u = UI::shared(e);
            if (!u) return std::string("no main screen (UI) in the scene");
            // An item that is still assembling is refused, so that a second start cannot disturb
            // the timer already running.
            if (item->craftTimer.isTimerActive) return "craft item \"" + item->gameObject()->Path() + "\" is assembling already";
            u->CraftItemChit(item, false);
            return std::string();
        },
        "{\"id\"|\"type\"|\"item\": X}: developer control: the item's next level at once (its assembling starts "
        "with no time)");
}

}  // namespace ash
