#include "content/Play.h"

#include <cstdio>
#include <map>
#include <ostream>

#include "content/PlayExpeditions.h"
#include "content/PlayTutorialLines.h"
#include "content/SceneLoader.h"
#include "core/vocabulary/Enums.h"
#include "craft/HumanCraft.h"
#include "craft/ItemImprovement.h"

namespace ash {

std::vector<PlayGoal> LoadPlayGoals(const std::filesystem::path& script) {
    nlohmann::json doc = ReadJsonFile(script);
    std::vector<PlayGoal> goals;
    if (!doc.is_object() || !doc.contains("goals")) return goals;
    const auto& g = doc["goals"];
    if (!g.is_array()) throw ContentError(script.string(), "/goals", "expected a list of {\"item\": ID or TYPE, \"level\": N}");
    for (size_t i = 0; i < g.size(); ++i) {
        const std::string where = "/goals/" + std::to_string(i);
        if (!g[i].is_object() || !g[i].contains("item") || !g[i]["item"].is_string())
            throw ContentError(script.string(), where, "expected {\"item\": ID or TYPE, \"level\": N}");
        PlayGoal goal;
        goal.item = g[i]["item"].get<std::string>();
        if (g[i].contains("level")) {
            if (!g[i]["level"].is_number_integer() || g[i]["level"].get<int>() < 1)
                throw ContentError(script.string(), where + "/level", "expected a level of 1 or more");
            goal.level = g[i]["level"].get<int>();
        }
        goals.push_back(goal);
    }
    return goals;
}

namespace {

std::string ItemName(const ItemImprovement* item) {
    std::string type;
    if (auto d = const_cast<ItemImprovement*>(item)->GetSOData()) type = std::string(ToString(d->GetCraftItem()));
    if (!item->id.empty() && item->id != type) return item->id + " (" + type + ")";
    return type.empty() ? item->gameObject()->name() : type;
}

bool Matches(const ItemImprovement* item, const std::string& key) {
    if (item->id == key) return true;
    if (auto d = const_cast<ItemImprovement*>(item)->GetSOData()) return ToString(d->GetCraftItem()) == key;
    return false;
}

/// Listens to every craft item of the scene and prints what happens to it.
struct Reporter {
    std::ostream& out;
    Engine& engine;
    PlayResult& result;
    std::map<const ItemImprovement*, std::map<ResourceType, float>> last;

    void Line(const std::string& text) {
        char t[32];
        std::snprintf(t, sizeof t, "[%9.2f] ", engine.frameTime());
        out << t << text << '\n';
    }
};

}  // namespace

PlayResult Play(Runner& runner, const std::vector<PlayGoal>& goals, std::ostream& out) {
    Engine& e = runner.engine();
    PlayResult result;
    Reporter rep{out, e, result, {}};
    std::vector<ItemImprovement*> items = e.scene().FindObjectsOfType<ItemImprovement>(true);
    std::vector<Ref<ItemImprovement>> itemRefs(items.begin(), items.end());
    for (const PlayGoal& g : goals) {
        bool found = false;
        for (ItemImprovement* it : items) found = found || Matches(it, g.item);
        if (!found) throw ContentError(runner.options().script ? runner.options().script->string() : "play", "/goals",
                                       "no craft item \"" + g.item + "\" in the scene");
    }
    for (ItemImprovement* item : items) {
        for (const auto& c : item->collectedList) rep.last[item][c.resourceType] = c.count;
        Ref<ItemImprovement> ref(item);
        item->OnResourceCountChanged.Subscribe(
            SubscriberKey::Tag(&rep),
            [&rep, ref](ResourceType type, float count) {
                ItemImprovement* it = ref.get();
                if (!it) return;
                float& before = rep.last[it][type];
                if (count > before + 1e-6f) {
                    char buf[160];
                    std::snprintf(buf, sizeof buf, "delivered %.2f %s to %s (now %.2f)", count - before,
                                  std::string(ToString(type)).c_str(), ItemName(it).c_str(), count);
                    rep.Line(buf);
                    ++rep.result.deliveries;
                }
                before = count;
            },
            item);
        item->OnAssemblingStartSendItem.Subscribe(
            SubscriberKey::Tag(&rep),
            [&rep](ItemImprovement* it) {
                rep.Line("assembling started: " + ItemName(it) + " towards level " + std::to_string(it->level + 1));
                ++rep.result.assemblings;
            },
            item);
        item->OnAssemblingCompleteSendItem.Subscribe(
            SubscriberKey::Tag(&rep),
            [&rep](ItemImprovement* it) {
                // a survivor upgrade raises one skill, not the item's own level
                if (auto* human = dynamic_cast<HumanCraft*>(it)) {
                    const std::string skill(EnumName(human->currentActionType));
                    CollectorCraftData probe;
                    if (SkillField(probe, human->currentActionType))
                        rep.Line("skill raised: " + ItemName(it) + " " + skill + " is now level " +
                                 std::to_string(human->currentTypeLevel));
                    else
                        rep.Line("upgrade of " + ItemName(it) + ": " + (skill.empty() ? "?" : skill) +
                                 " raises no skill");
                } else {
                    rep.Line("level reached: " + ItemName(it) + " is now level " + std::to_string(it->level));
                }
                ++rep.result.levels;
            },
            item);
    }
    runner.SetActionListener([&rep](const ScriptEntry& entry) {
        const std::string name = entry.action["action"].get<std::string>();
        if (name == "craft") {
            std::string what = entry.action.contains("id") ? entry.action["id"].dump()
                               : entry.action.contains("type") ? entry.action["type"].dump()
                                                                : entry.action.value("item", nlohmann::json("?")).dump();
            rep.Line("order placed: craft " + what);
            ++rep.result.orders;
        }
    });
    // the goal check runs every frame: keep each goal's items instead of searching the
    // whole scene, and search again only for a goal whose items are all gone
    std::vector<std::vector<Ref<ItemImprovement>>> goalItems(goals.size());
    auto findGoalItems = [&](size_t i) {
        goalItems[i].clear();
        for (ItemImprovement* it : e.scene().FindObjectsOfType<ItemImprovement>(true))
            if (Matches(it, goals[i].item)) goalItems[i].emplace_back(it);
    };
    for (size_t i = 0; i < goals.size(); ++i) findGoalItems(i);
    auto reached = [&]() {
        if (goals.empty()) return false;
        for (size_t i = 0; i < goals.size(); ++i) {
            bool ok = false, any = false;
            for (const Ref<ItemImprovement>& r : goalItems[i])
                if (ItemImprovement* it = r.get()) {
                    any = true;
                    ok = ok || it->level >= goals[i].level;
                }
            if (!any) {
                findGoalItems(i);
                for (const Ref<ItemImprovement>& r : goalItems[i])
                    if (ItemImprovement* it = r.get()) ok = ok || it->level >= goals[i].level;
            }
            if (!ok) return false;
        }
        return true;
    };
    PlayTutorialLines tutorialLines(e, [&rep](const std::string& text) { rep.Line(text); });
    ExpeditionReporter expeditions(e, [&rep](const std::string& line) { rep.Line(line); });
    runner.Run([&](Engine&) {
        tutorialLines.Frame();
        expeditions.Poll();
        return reached();
    });
    result.goalsReached = reached();
    result.simulatedSeconds = e.frameTime();
    result.wallSeconds = runner.wallSeconds();

    char buf[200];
    std::snprintf(buf, sizeof buf, "%s after %.1f simulated seconds in %.3f s (%.0fx real time)",
                  runner.StrictFailure() ? "stopped by a failing script action"
                  : goals.empty()        ? "time is up"
                  : result.goalsReached  ? "all goals reached"
                                         : "time is up, goals not reached",
                  result.simulatedSeconds, result.wallSeconds,
                  result.wallSeconds > 0 ? result.simulatedSeconds / result.wallSeconds : 0.0);
    out << "\n" << buf << "\n";
    out << result.orders << " orders, " << result.deliveries << " deliveries, " << result.assemblings
        << " assemblings, " << result.levels << " levels reached\n";
    for (ItemImprovement* it : e.scene().FindObjectsOfType<ItemImprovement>(true))
        out << "  " << ItemName(it) << ": level " << it->level << "\n";
    if (const std::string t = tutorialLines.Summary(); !t.empty()) out << t << "\n";
    for (const Ref<ItemImprovement>& r : itemRefs)
        if (ItemImprovement* it = r.get()) {
            it->OnResourceCountChanged.Unsubscribe(SubscriberKey::Tag(&rep));
            it->OnAssemblingStartSendItem.Unsubscribe(SubscriberKey::Tag(&rep));
            it->OnAssemblingCompleteSendItem.Unsubscribe(SubscriberKey::Tag(&rep));
        }
    runner.SetActionListener({});
    return result;
}

}  // namespace ash
