// Script actions on the special craft items: one survivor-skill upgrade, one checkpoint
// trade (through the checkpoint market when the screen has one).
#include <cmath>

#include "content/ActionRegistry.h"
#include "content/actions/PanelDriving.h"
#include "core/vocabulary/EnumParse.h"
#include "craft/HumanCraft.h"
#include "craft/KPP.h"
#include "platform/loop/Engine.h"
#include "ui/KPPUI.h"
#include "ui/UI.h"

namespace ash {

namespace {

/// The component T on the object the action names.
template <class T>
T* ItemOf(const nlohmann::json& a, Engine& e, std::string& err) {
    // The component must sit on the named object itself; parents and children are not searched.
    // Null comes with the reason in err, either from ObjectArg or from the line below.
    GameObject* go = actions::ObjectArg(a, e, err);
    if (!go) return nullptr;
    T* item = go->GetComponent<T>();
    if (!item) err = "object \"" + go->Path() + "\" has no " + T::kTypeName;
    return item;
}

}  // namespace

// Both handlers check every argument before they act, so an error over an argument means that
// nothing was spent or bought.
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
            // The name has to match an enum member; type holds only a zero value until
            // ParseEnumName has succeeded, so it must not be used before this test.
            if (!ParseEnumName(name, type)) return "unknown skill \"" + name + "\" (a CollectAnimationType member)";
            bool spend = true;
            if (a.contains("spendResources")) {
                // Only a real boolean is taken. A 0 or "no" is an error, since reading it as the
                // default would spend the player's resources against the script's wish.
                if (!a["spendResources"].is_boolean()) return std::string("\"spendResources\" must be true or false");
                spend = a["spendResources"].get<bool>();
            }
            // the same order the upgrade panel's rows give (the upgrade sound included)
            if (UI* screen = UI::shared(e))
                screen->ImproveCollectors(human, type, spend);
            else
                human->ImproveCollectorsLevel(type, spend);
            // The empty string says that the order was handed over. What came of it is not
            // reported here, so a script that needs to know must look at the skill's level.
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
            // The tests stop at the first failure, so err holds the reason for that one alone: a
            // missing KPP is reported before either amount is looked at.
            if (!kpp || !actions::AmountArg(a, "buildingMaterial", bm, err, true) || !actions::AmountArg(a, "parts", parts, err, true))
                return err;
            ResourceType pay = ResourceType::food;
            if (a.contains("pay")) {
                const std::string currency = actions::StringArg(a, "pay", err);
                // The comparison is exact, so "Food" is refused. A value that is not a string ends
                // in the same message, which replaces the one from StringArg.
                if (!err.empty() || (currency != "food" && currency != "fuel")) return std::string("\"pay\" must be \"food\" or \"fuel\"");
                // If a market is found below, its answer is final: an error from it goes back to
                // the script and does not lead on to the direct way.
                pay = currency == "fuel" ? ResourceType::fuel : ResourceType::food;
            }
            // a screen with the checkpoint market trades through it, paying its price
            if (UI* u = UI::shared(e); u && u->kppPanel)
                if (KPPUI* market = u->kppPanel->GetComponentInChildren<KPPUI>(true))
                    return panels::TradeAtCheckpoint(*market, *u->kppPanel, bm, parts, pay);
            // Reached only when there is no screen, no checkpoint panel or no KPPUI in it. The
            // currency plays no part here, although a wrong "pay" has already been refused above.
            if (!kpp->GenerateResources(bm, parts)) return std::string("no goods were put down (see the log)");
            return std::string();
        },
        "{\"object\": PATH, \"buildingMaterial\"?: N, \"parts\"?: N, \"pay\"?: \"food\"|\"fuel\"}: buy goods at the "
        "checkpoint: through the checkpoint market (sliders, then the buy button) when the screen has one, else the "
        "checkpoint puts the goods down with the price taken already");
}

}  // namespace ash
