/*
 * Reads play scripts and plays one or more levels through a Runner, printing event lines and then
 * a summary. The goals-only Play wraps its goals in one unnamed level and hands over to the
 * version that takes a list. There the stop callback given to runner.Run steers the play: it
 * attaches to a level once its scene is in place, tests the goals, then ends the level and waits
 * for the next scene. Item subscriptions and the runner's action listener share one Reporter, a
 * local of Play, so the closing lines remove them before it goes away.
 */
#include "content/Play.h"

#include <cstdio>
#include <map>
#include <ostream>

#include "content/PlayExpeditions.h"
#include "content/PlayTutorialLines.h"
#include "content/SceneLoader.h"
#include "core/vocabulary/Enums.h"
#include "craft/HumanCraft.h"
#include "core/Main.h"
#include "craft/ItemImprovement.h"
#include "platform/loop/CurrentEngineScope.h"

namespace ash {

// A script without "goals" gives an empty list, and Play then runs until time is up. A "goals"
// entry of the wrong shape throws with the JSON path of the culprit, such as /goals/0/level.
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
        // A goal without "level" keeps the default of 1. Both 0 and 2.5 are rejected, and so is
        // 2.0, because the JSON library stores it as a float.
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

// Shows the id with the craft type in brackets when the two differ, otherwise the type alone. The
// game object's name is used only when id and type are both empty.
std::string ItemName(const ItemImprovement* item) {
    std::string type;
    if (auto d = const_cast<ItemImprovement*>(item)->GetSOData()) type = std::string(ToString(d->GetCraftItem()));
    if (!item->id.empty() && item->id != type) return item->id + " (" + type + ")";
    return type.empty() ? item->gameObject()->name() : type;
}

// A key may be an id or a craft type name, so one key can match several items; the goal check then
// accepts any one of them.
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
    // The count last seen for each item and resource. Change events carry the new total, so the
    // delivered amount is the difference from this value. The keys are plain addresses, which is
    // why subscribe clears the map for a new scene.
    std::map<const ItemImprovement*, std::map<ResourceType, float>> last;

    void Line(const std::string& text) {
        char t[32];
        // The time is right-aligned in nine places, so 12.5 prints as "[    12.50] " and the texts
        // line up.
        std::snprintf(t, sizeof t, "[%9.2f] ", engine.frameTime());
        out << t << text << '\n';
    }
};

}  // namespace

// Tests only that the key is present; LoadPlayLevels checks the shape of the list.
bool IsLevelsPlayScript(const std::filesystem::path& script) {
    nlohmann::json doc = ReadJsonFile(script);
    return doc.is_object() && doc.contains("levels");
}

// Unlike a missing goals list, a missing or empty levels list is an error, so the result holds at
// least one level, as Play needs.
std::vector<PlayLevel> LoadPlayLevels(const std::filesystem::path& script) {
    nlohmann::json doc = ReadJsonFile(script);
    const std::string f = script.string();
    if (!doc.is_object() || !doc.contains("levels") || !doc["levels"].is_array() || doc["levels"].empty())
        throw ContentError(f, "/levels", "expected a list of {\"scene\": NAME, \"play\": FILE}");
    std::vector<PlayLevel> out;
    for (size_t i = 0; i < doc["levels"].size(); ++i) {
        const auto& l = doc["levels"][i];
        const std::string where = "/levels/" + std::to_string(i);
        if (!l.is_object() || !l.contains("scene") || !l["scene"].is_string() || !l.contains("play") ||
            !l["play"].is_string())
            throw ContentError(f, where, "expected {\"scene\": NAME, \"play\": FILE}");
        const std::filesystem::path rel = l["play"].get<std::string>();
        if (rel.is_absolute()) throw ContentError(f, where + "/play", "expected a path relative to the play script");
        // The path is taken from the play script's folder, not the working directory:
        // "level1.play.json" named in games/all.json means games/level1.play.json.
        const std::filesystem::path file = script.parent_path() / rel;
        PlayLevel level;
        level.scene = l["scene"].get<std::string>();
        level.goals = LoadPlayGoals(file);
        level.script = Script::Load(file);
        out.push_back(std::move(level));
    }
    return out;
}

// The empty scene name accepts whatever scene is running, and the absent script leaves the
// runner's own script in place.
PlayResult Play(Runner& runner, const std::vector<PlayGoal>& goals, std::ostream& out) {
    PlayLevel level;
    level.goals = goals;
    return Play(runner, std::vector<PlayLevel>{std::move(level)}, out);
}

// Needs at least one level, since levels[k] and levels.back() are read without a check. The list
// is taken by value because attach moves each level's script out of it.
PlayResult Play(Runner& runner, std::vector<PlayLevel> levels, std::ostream& out) {
    Engine& e = runner.engine();
    PlayResult result;
    Reporter rep{out, e, result, {}};
    const std::string scriptName = runner.options().script ? runner.options().script->string() : "play";
    // Grows over all levels played, so the unsubscribing at the end reaches each item that still
    // exists; get() is tested there for items that are gone.
    std::vector<Ref<ItemImprovement>> itemRefs;

    // listens to every craft item of the running scene
    auto subscribe = [&]() {
        rep.last.clear();  // items of an earlier scene are gone (and their addresses may come back)
        for (ItemImprovement* item : e.scene().FindObjectsOfType<ItemImprovement>(true)) {
            itemRefs.emplace_back(item);
            // Seeds the counts with what is already collected. With 5 in place, a rise to 7 is
            // then reported as 2 delivered rather than 7.
            for (const auto& c : item->collectedList) rep.last[item][c.resourceType] = c.count;
            Ref<ItemImprovement> ref(item);
            item->OnResourceCountChanged.Subscribe(
                SubscriberKey::Tag(&rep),
                [&rep, ref](ResourceType type, float count) {
                    ItemImprovement* it = ref.get();
                    if (!it) return;
                    // A resource not seen before starts at zero here.
                    float& before = rep.last[it][type];
                    // The small margin keeps float rounding from counting as a delivery. A drop
                    // prints nothing but is still stored below, so going 10, 0, 3 reports 3
                    // delivered.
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
                    // The text takes the level still held when assembling starts and adds one: an
                    // item at level 2 is announced as heading towards level 3.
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
                        // A throwaway record: SkillField is asked only whether this action type
                        // has a skill field, and the field itself is not used.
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
                    // Counts each completion, including survivor upgrades that raise no skill.
                    ++rep.result.levels;
                },
                item);
        }
    };
    // Only craft actions count as orders. The label is the first of "id", "type" and "item" that
    // is present, or "?" without them, and dump() keeps the JSON quotes around text.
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
    std::unique_ptr<PlayTutorialLines> tutorialLines;
    size_t k = 0;             // the level being played
    bool attached = false;    // its scene is in place and listened to
    // The scene load count when the current level began to be waited for; attach compares against
    // it from the second level on.
    int loadsBefore = e.sceneLoads();
    std::vector<std::vector<Ref<ItemImprovement>>> goalItems;
    auto findGoalItems = [&](size_t i) {
        goalItems[i].clear();
        for (ItemImprovement* it : e.scene().FindObjectsOfType<ItemImprovement>(true))
            if (Matches(it, levels[k].goals[i].item)) goalItems[i].emplace_back(it);
    };
    // Returns false while the level's scene is not ready, and done tries again on the next frame.
    // Once it is ready, listening begins before the level's script is set, so the effects of the
    // first orders are reported too.
    auto attach = [&]() {
        const PlayLevel& level = levels[k];
        if (e.pendingSceneLoad()) return false;
        if (!level.scene.empty() && e.scene().name() != level.scene) return false;
        if (k > 0 && e.sceneLoads() == loadsBefore) return false;  // the ended level's scene still runs
        subscribe();
        // the tutorial of this level's scene
        tutorialLines = std::make_unique<PlayTutorialLines>(e, [&rep](const std::string& text) { rep.Line(text); });
        goalItems.assign(level.goals.size(), {});
        for (size_t i = 0; i < level.goals.size(); ++i) {
            findGoalItems(i);
            if (goalItems[i].empty())
                throw ContentError(scriptName, "/goals", "no craft item \"" + level.goals[i].item + "\" in the scene" +
                                                             (level.scene.empty() ? "" : " " + level.scene));
        }
        // The current time becomes the script's zero: if the level attaches at 120 s, an action
        // timed at 5 falls due at 125 s. The moved-from script is not needed again, because k only
        // grows.
        if (levels[k].script) runner.SetScript(std::move(levels[k].script), e.frameTime());
        if (!level.scene.empty()) rep.Line("level started: " + level.scene);
        attached = true;
        return true;
    };
    // All goals must hold together, but within one goal a single item is enough: a goal of level 3
    // is met by items at levels 1 and 3. A level without goals is never reached, so play stays on
    // it until the run ends.
    auto reached = [&]() {
        const auto& goals = levels[k].goals;
        if (goals.empty()) return false;
        for (size_t i = 0; i < goals.size(); ++i) {
            bool ok = false, any = false;
            for (const Ref<ItemImprovement>& r : goalItems[i])
                if (ItemImprovement* it = r.get()) {
                    any = true;
                    ok = ok || it->level >= goals[i].level;
                }
            // An item that is merely too low does not trigger a new search; only a goal with no
            // living item does.
            if (!any) {
                findGoalItems(i);
                for (const Ref<ItemImprovement>& r : goalItems[i])
                    if (ItemImprovement* it = r.get()) ok = ok || it->level >= goals[i].level;
            }
            if (!ok) return false;
        }
        return true;
    };
    // The stop test for the run. It returns true only when the last level's goals are met; after
    // ending an earlier level it returns false so that frames go on and the next scene can load.
    auto done = [&]() {
        if (!attached && !attach()) return false;
        if (!reached()) return false;
        if (k + 1 >= levels.size()) return true;
        // the end-level button
        Main* main = e.scene().FindObjectOfType<Main>();
        if (!main) throw ContentError(scriptName, "/levels", "no Main in " + e.scene().name() + " to end the level");
        rep.Line("level ended: " + e.scene().name());
        ++result.levelsEnded;
        // Read before EndLevel, so that a load happening inside that call already counts as new.
        loadsBefore = e.sceneLoads();
        {
            CurrentEngineScope scope(e);
            main->EndLevel();
        }
        ++k;
        attached = false;
        return false;
    };
    if (levels.size() == 1 && levels[0].scene.empty()) attach();  // a bad goal is reported before anything runs
    ExpeditionReporter expeditions(e, [&rep](const std::string& line) { rep.Line(line); });
    // The observers go first, so that what happened in the last frame is printed before done ends
    // the level or the run. tutorialLines is null until a level has attached.
    runner.Run([&](Engine&) {
        if (tutorialLines) tutorialLines->Frame();
        expeditions.Poll();
        return done();
    });
    // Tested afresh, because the run can end on time right after a step, with no stop call to see
    // what that step changed. Goals count only on the last level, with its scene attached.
    result.goalsReached = attached && k + 1 == levels.size() && reached();
    result.simulatedSeconds = e.frameTime();
    result.wallSeconds = runner.wallSeconds();

    const bool anyGoals = !levels.back().goals.empty();
    char buf[200];
    // The first matching reason wins, so a strict script failure hides the state of the goals. The
    // speed is simulated over wall time: 600 s in 2 s gives 300x, and a wall time of zero gives 0.
    std::snprintf(buf, sizeof buf, "%s after %.1f simulated seconds in %.3f s (%.0fx real time)",
                  runner.StrictFailure() ? "stopped by a failing script action"
                  : !anyGoals            ? "time is up"
                  : result.goalsReached  ? "all goals reached"
                                         : "time is up, goals not reached",
                  result.simulatedSeconds, result.wallSeconds,
                  result.wallSeconds > 0 ? result.simulatedSeconds / result.wallSeconds : 0.0);
    out << "\n" << buf << "\n";
    out << result.orders << " orders, " << result.deliveries << " deliveries, " << result.assemblings
        << " assemblings, " << result.levels << " levels reached";
    if (result.levelsEnded) out << ", " << result.levelsEnded << " game levels ended";
    out << "\n";
    for (ItemImprovement* it : e.scene().FindObjectsOfType<ItemImprovement>(true))
        out << "  " << ItemName(it) << ": level " << it->level << "\n";
    if (tutorialLines)
        if (const std::string t = tutorialLines->Summary(); !t.empty()) out << t << "\n";
    // The callbacks hold a reference to the local rep, so they must be gone before it is. The tag
    // made from its address is the one used when subscribing; the action listener is cleared for
    // the same reason.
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
