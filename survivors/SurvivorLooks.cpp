/*
 * Turns a survivor's work state into what is seen and heard, by switching child objects and
 * animator bools and by mapping tools to sounds. No state is kept here between calls; the scene
 * objects hold it. ShowBackpackLoad only switches children on, so a smaller or different load
 * needs HideBackpackLoad first, whereas ShowTool clears its folder itself. The type
 * ToolForProducer returns can be passed to both ShowTool and ToolSound.
 */
#include "survivors/SurvivorLooks.h"

#include <cctype>
#include <cmath>
#include <string>
#include <vector>

#include "core/Main.h"
#include "craft/ItemImprovement.h"
#include "economy/ResourceProducerSO.h"
#include "platform/animation/Animator.h"
#include "platform/scene/GameObject.h"
#include "producers/AbstractResourceProducer.h"

namespace ash::survivor_looks {

namespace {
std::string LowerName(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}
}  // namespace

void StopWorkAnimations(Animator* animator) {
    if (!animator) return;
    for (const char* b : kWorkBools) animator->SetBool(b, false);
}

ResourceType ToolForProducer(AbstractResourceProducer* producer, Main* main) {
    ResourceType type = ResourceType::none;
    if (producer && producer->SOData) {
        const std::vector<NeedResource> needs = producer->SOData->GetNeedResourceList();
        if (!needs.empty()) type = needs.front().collectablesItemCount.resourceType;
    }
    // Without a game context no storage can be asked, so the tool falls back to none, just as it
    // does when the stock is under one unit.
    if (type != ResourceType::none && !(main && main->HaveAnyStorageThisResource(type, 1.0f))) type = ResourceType::none;
    return type;
}

void ShowTool(Transform* toolsFolder, ResourceType type) {
    if (!toolsFolder) return;
    const std::string name(EnumName(type));
    for (Transform* child : toolsFolder->children()) child->gameObject()->SetActive(false);
    // A type that no child is named after leaves the folder with nothing shown.
    for (Transform* child : toolsFolder->children())
        if (child->gameObject()->name() == name) child->gameObject()->SetActive(true);
}

void ShowBackpackLoad(Transform* backpack, ResourceType type, float carried) {
    if (type == ResourceType::fuel || !backpack) return;
    const std::string name = LowerName(EnumName(type));
    // A load of 2.7 shows two units and 0.9 shows none; a negative load ends the loop at once.
    int toShow = static_cast<int>(std::floor(carried));
    for (Transform* child : backpack->children()) {
        if (toShow <= 0) break;
        if (LowerName(child->gameObject()->name()).find(name) == std::string::npos) continue;
        child->gameObject()->SetActive(true);
        // A matching child that is already visible also uses up a unit, so repeating the call with
        // the same load shows no more.
        --toShow;
    }
}

void HideBackpackLoad(Transform* backpack) {
    if (!backpack) return;
    for (Transform* child : backpack->children()) child->gameObject()->SetActive(false);
}

SoundType ToolSound(ResourceType toolType) {
    switch (toolType) {
        case ResourceType::axe: return SoundType::chopWood;
        case ResourceType::pickaxe: return SoundType::chopStone;
        case ResourceType::bat: return SoundType::kickZombie;
        default: return SoundType::none;
    }
}

SoundType CraftLoopSound(ItemImprovement* item) {
    return item && item->IsIStorageItem() ? SoundType::craftingInstruments : SoundType::craftingBuildings;
}

}  // namespace ash::survivor_looks
