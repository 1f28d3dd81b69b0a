// Script actions on the special craft items, as the upgrade and checkpoint panels use
// them: one survivor-skill upgrade, one checkpoint trade.
#include <cmath>

#include "content/ActionRegistry.h"
#include "core/vocabulary/EnumParse.h"
#include "craft/HumanCraft.h"
#include "craft/KPP.h"
#include "platform/loop/Engine.h"

namespace ash {

namespace {

/// The component T on the object the action names.
template <class T>
T* ItemOf(const nlohmann::json& a, Engine& e, std::string& err) {
    GameObject* go = actions::ObjectArg(a, e, err);
    if (!go) return nullptr;
    T* item = go->GetComponent<T>();
    if (!item) err = "object \"" + go->Path() + "\" has no " + T::kTypeName;
    return item;
}

}  // namespace

void RegisterSpecialCraftActions(ActionRegistry& r) {
    r.Register(
        "improveCollectors",
        [](const nlohmann::json& a, Engine& e) {
            std::string err;
            HumanCraft* human = ItemOf<HumanCraft>(a, e, err);
            if (!human) return err;
            const std::string name = actions::StringArg(a, "skill", err);
            if (!err.empty()) return err;
            CollectAnimationType type{};
            if (!ParseEnumName(name, type)) return "unknown skill \"" + name + "\" (a CollectAnimationType member)";
            bool spend = true;
            if (a.contains("spendResources")) {
                if (!a["spendResources"].is_boolean()) return std::string("\"spendResources\" must be true or false");
                spend = a["spendResources"].get<bool>();
            }
            human->ImproveCollectorsLevel(type, spend);
            return std::string();
        },
        "{\"object\": PATH, \"skill\": CollectAnimationType, \"spendResources\"?: BOOL}: one survivor-skill upgrade "
        "(paid in food by default), as the upgrade panel does");
    r.Register(
        "tradeAtCheckpoint",
        [](const nlohmann::json& a, Engine& e) {
            std::string err;
            KPP* kpp = ItemOf<KPP>(a, e, err);
            float bm = 0, parts = 0;
            if (!kpp || !actions::AmountArg(a, "buildingMaterial", bm, err, true) || !actions::AmountArg(a, "parts", parts, err, true))
                return err;
            if (!kpp->GenerateResources(bm, parts)) return std::string("no goods were put down (see the log)");
            return std::string();
        },
        "{\"object\": PATH, \"buildingMaterial\"?: N, \"parts\"?: N}: the checkpoint puts down bought goods "
        "(the panel has taken the price already)");
}

}  // namespace ash
