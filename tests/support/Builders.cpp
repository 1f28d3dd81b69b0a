/*
 * Builds designer data as plain values in code, with no scene involved. The price helpers stack:
 * those with a level start from Need and set one more field, and the tag helpers likewise end in
 * Tagged. SurvivorController lists the states first and then the transitions, which refer to
 * states by name, so both places must spell a name alike.
 */
#include "tests/support/Builders.h"

namespace ash::test {

NeedResource Need(ResourceType type, float count) {
    NeedResource n;
    n.collectablesItemCount = {type, count};
    return n;
}

NeedResource NeedFromLevel(ResourceType type, float count, int fromLevel) {
    NeedResource n = Need(type, count);
    n.fromLevel = fromLevel;
    return n;
}

NeedResource NeedItemAtLevel(ResourceType type, float count, int needResourceLevel) {
    NeedResource n = Need(type, count);
    n.needResourceLevel = needResourceLevel;
    return n;
}

AdditionalParameters Tagged(const char* name, const char* value) {
    AdditionalParameters p;
    p.paramName = name;
    p.value = value;
    return p;
}

void Tag(std::vector<AdditionalParameters>& list, const char* name, const char* value) {
    list.push_back(Tagged(name, value));
}

void SetTag(std::vector<AdditionalParameters>& list, const char* name, const char* value) {
    // Removes all entries of that name before adding, so duplicates collapse into one and the new
    // tag moves to the end: setting a = 3 in [a = 1, b = 2] gives [b = 2, a = 3].
    std::erase_if(list, [&](const AdditionalParameters& p) { return p.paramName == name; });
    if (value) Tag(list, name, value);
}

std::shared_ptr<AnimatorController> SurvivorController(float eventTime) {
    auto c = std::make_shared<AnimatorController>();
    c->name = "SurvivorController";
    c->defaultState = "Idle";
    auto state = [&](const char* name, float length, bool loop, std::vector<AnimationEvent> events) {
        AnimatorState s;
        s.name = name;
        s.length = length;
        s.loop = loop;
        s.events = std::move(events);
        c->states.push_back(s);
    };
    state("Idle", 1.0f, true, {});
    state("Run", 0.8f, true, {});
    state("Crafting", 1.0f, true, {});
    state("PickUp", 1.0f, false, {{eventTime, "ShowPickUpVFX"}});
    state("Chop", 1.0f, false, {{eventTime, "ShowWoodChopVFX"}, {eventTime, "ShowVFXAndPlaySound"}});
    state("ShovelWorking", 1.0f, false, {{eventTime, "ShowHitStoneVFX"}, {eventTime, "ShowVFXAndPlaySound"}});
    state("Looting", 1.0f, true, {});
    // Each name is both the target state and the parameter that triggers it, so renaming a work
    // clip changes the parameter to set as well.
    for (const char* work : {"PickUp", "Chop", "ShovelWorking", "Looting"}) {
        AnimatorTransition t;
        t.from = "Any";
        t.to = work;
        t.conditions.push_back({work, AnimatorConditionMode::If});
        c->transitions.push_back(t);
    }
    // walking starts from the idle pose: a work clip plays to its end even if the agent
    // still creeps the last centimetres to its point
    auto when = [&](const char* from, const char* to, const char* param, AnimatorConditionMode mode) {
        AnimatorTransition t;
        t.from = from;
        t.to = to;
        t.conditions.push_back({param, mode});
        c->transitions.push_back(t);
    };
    when("Idle", "Run", "Run", AnimatorConditionMode::If);
    when("Run", "Idle", "Run", AnimatorConditionMode::IfNot);
    when("Looting", "Run", "Run", AnimatorConditionMode::If);
    when("Any", "Crafting", "Crafting", AnimatorConditionMode::If);
    // Changes the transition added on the line above, so nothing may come between them. "Any"
    // covers Crafting itself; without this the clip could be entered again while its parameter
    // stays set.
    c->transitions.back().canTransitionToSelf = false;
    when("Crafting", "Idle", "Crafting", AnimatorConditionMode::IfNot);
    // Looting is left out because it loops and leaves through Run instead. These transitions have
    // no condition, only the exit time.
    for (const char* work : {"PickUp", "Chop", "ShovelWorking"}) {
        AnimatorTransition done;
        done.from = work;
        done.to = "Idle";
        done.exitTime = 1.0f;
        c->transitions.push_back(done);
    }
    return c;
}

}  // namespace ash::test
