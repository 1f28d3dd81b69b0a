// Script actions on craft items and storages, as the debug tools use them: an item or a
// storage receives or gives up an amount, an assembling starts, one more survivor works.
#include <cmath>
#include <cstdint>

#include "content/ActionRegistry.h"
#include "core/vocabulary/EnumParse.h"
#include "craft/ItemImprovement.h"
#include "platform/loop/Engine.h"

namespace ash {

namespace {

/// The craft item on the object an action names ("component" picks one by type name when
/// the object carries several).
ItemImprovement* ItemArg(const nlohmann::json& a, Engine& e, std::string& err) {
    GameObject* go = actions::ObjectArg(a, e, err);
    if (!go) return nullptr;
    if (a.contains("component")) {
        // The named component can be of any type, so the cast decides whether it is a craft item.
        // If not, the null result comes with an error that names the type found.
        Component* c = actions::ComponentArg(a, go, err);
        if (!c) return nullptr;
        auto* item = dynamic_cast<ItemImprovement*>(c);
        if (!item) err = std::string(c->TypeName()) + " on \"" + go->Path() + "\" is not a craft item";
        return item;
    }
    ItemImprovement* item = go->GetComponent<ItemImprovement>();
    if (!item) err = "object \"" + go->Path() + "\" has no craft item or storage";
    return item;
}

/// "resource": a ResourceType member name or its integer.
bool ResourceArg(const nlohmann::json& a, ResourceType& out, std::string& err) {
    // On false, `err` says whether the key was missing, the name unknown, the number not a member
    // or the value of another kind.
    auto it = a.find("resource");
    if (it == a.end()) {
        err = "needs \"resource\": a resource type name";
        return false;
    }
    if (it->is_string()) {
        if (ParseEnumName(it->get<std::string>(), out)) return true;
        err = "unknown resource type \"" + it->get<std::string>() + "\"";
        return false;
    }
    if (it->is_number_integer()) {
        const auto v = it->get<long long>();
        // The range is tested on the wide value before it is narrowed. 4294967297 cut to 32 bits
        // would become 1 and could pass for a member; here it is refused as larger than INT32_MAX.
        // Numbers inside the range that belong to no member are refused as well, with the same
        // message.
        if (v >= 0 && v <= INT32_MAX && IsEnumMember<ResourceType>(static_cast<int32_t>(v))) {
            out = static_cast<ResourceType>(v);
            return true;
        }
        err = "resource type " + std::to_string(v) + " is out of range";
        return false;
    }
    err = "\"resource\" must be a resource type name or its integer";
    return false;
}

}  // namespace

void RegisterCraftActions(ActionRegistry& r) {
    r.Register(
        "receive",
        [](const nlohmann::json& a, Engine& e) {
            std::string err;
            ItemImprovement* item = ItemArg(a, e, err);
            ResourceType type{};
            float count = 0;
            // The checks run from left to right and stop at the first that fails, so `err` holds
            // the reason for that one and later arguments are not read. The item is touched only
            // when all three have passed.
            if (!item || !ResourceArg(a, type, err) || !actions::AmountArg(a, "count", count, err)) return err;
            item->ReceiveResource(type, count, true);
            return std::string();
        },
        "{\"object\": PATH, \"resource\": TYPE, \"count\": N}: the craft item or storage receives N units");
    r.Register(
        "spend",
        [](const nlohmann::json& a, Engine& e) {
            std::string err;
            ItemImprovement* item = ItemArg(a, e, err);
            ResourceType type{};
            float count = 0;
            // Reads its arguments in the same order as "receive", so both report the same mistake
            // in the same way.
            if (!item || !ResourceArg(a, type, err) || !actions::AmountArg(a, "count", count, err)) return err;
            item->SpendResource(type, count);
            return std::string();
        },
        "{\"object\": PATH, \"resource\": TYPE, \"count\": N}: takes N units from the item or storage (never below 0)");
    r.Register(
        "startAssembling",
        [](const nlohmann::json& a, Engine& e) {
            std::string err;
            ItemImprovement* item = ItemArg(a, e, err);
            float time = 0;
            if (!item || !actions::AmountArg(a, "time", time, err)) return err;
            // Stays 0 when the script gives no "count".
            int count = 0;
            if (a.contains("count")) {
                // The value is compared as a long long before the cast to int, so 3000000000 is
                // refused instead of being cut down. A number written with a fraction part is not
                // an integer to the JSON library, so 2.0 is refused like 2.5.
                if (!a["count"].is_number_integer() || a["count"].get<long long>() < 0 ||
                    a["count"].get<long long>() > 1000000)
                    return std::string("\"count\" must be a whole number of workers from 0");
                count = static_cast<int>(a["count"].get<long long>());
            }
            item->StartAssembling(time, count);
            return std::string();
        },
        "{\"object\": PATH, \"time\": S, \"count\"?: N}: starts assembling for S seconds with N workers (default 0)");
    r.Register(
        "addWorker",
        [](const nlohmann::json& a, Engine& e) {
            std::string err;
            ItemImprovement* item = ItemArg(a, e, err);
            if (!item) return err;
            // Adds one worker each time the action runs; three more workers take three entries in
            // the script.
            item->IncreaseAssemblingCount();
            return std::string();
        },
        "{\"object\": PATH}: one more survivor works on the item's assembling");
}

}  // namespace ash
