#pragma once
// Designer data made in code, shared by the test scenes and the benchmarks: price lines,
// designer tags and the survivors' animation clips.

#include <memory>
#include <vector>

#include "core/vocabulary/IScriptableObjectData.h"
#include "core/vocabulary/NeedResource.h"
#include "platform/animation/AnimatorController.h"

namespace ash::test {

/// A price line: `count` units of `type`, on every level of the item.
NeedResource Need(ResourceType type, float count);
/// A price line charged from item level `fromLevel` on (the per-level price rule).
NeedResource NeedFromLevel(ResourceType type, float count, int fromLevel);
/// A producer's or container's requirement: `count` of `type`, and the item of `type` must
/// stand at level `needResourceLevel` or higher before anything is given.
NeedResource NeedItemAtLevel(ResourceType type, float count, int needResourceLevel);

/// A designer tag ("levelCount" = "5").
AdditionalParameters Tagged(const char* name, const char* value);
/// Adds a designer tag to a list of them.
void Tag(std::vector<AdditionalParameters>& list, const char* name, const char* value);
/// Gives the tag `name` the value `value` (adds it when missing); nullptr removes it.
void SetTag(std::vector<AdditionalParameters>& list, const char* name, const char* value);

/// The survivors' clips: "Idle", "Run" and "Crafting" loops; the one-shot work clips
/// "PickUp", "Chop" and "ShovelWorking" (1 s at speed 1) whose events (at `eventTime`)
/// take the portion, and the "Looting" loop. Work clips go back to "Idle" at their end;
/// walking starts from the idle pose.
std::shared_ptr<AnimatorController> SurvivorController(float eventTime = 0.5f);

}  // namespace ash::test
