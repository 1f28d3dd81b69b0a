/*
 * Shows a tip at a target shortly after the step starts and ends on a signal or an ordered craft.
 * The start procedure only launches ShowAfterDelay, which builds the tip, its text and icon, the
 * mask and the copy of the target. The coroutine compares dataBlock with the part it was given to
 * tell whether its step is still running. IsGoalReached is a poll that can raise isGoal by itself
 * before it clears everything away.
 */
#include "tutorial/ShowTipTutorial.h"

#include "core/SharedObjects.h"
#include "craft/ItemImprovement.h"
#include "platform/loop/Engine.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Image.h"
#include "tutorial/TipSupport.h"
#include "ui/UI.h"

namespace ash {

namespace {
/// The container panel is drawn above the tip when both are in the folder.
constexpr const char* kContainerPanelName = "LootContainerPanel(Clone)";
}  // namespace

void ShowTipTutorial::OnStepStartProcedure(AbstractTutorialBlockPart* part) {
    if (!As(part)) return;
    SetRefs();
    TipGoalBlockOf::OnStepStartProcedure(part);
    StartCoroutine(ShowAfterDelay(dataBlock));
}

// The part is taken by value as a shared_ptr, so it stays alive through the wait even if dataBlock
// moves on to another one.
Routine ShowTipTutorial::ShowAfterDelay(std::shared_ptr<ShowTipDataTutorial> part) {
    co_await WaitForSeconds{kShowDelay};
    // the step may have ended (or another started) in the meantime
    if (!part || dataBlock != part || !IsCurrentBlock()) co_return;
    Transform* target = part->tipTarget.get();
    if (target) target->gameObject()->SetActive(true);
    tips::Remove(*this, tipGO);
    tipGO = tips::Create(*this, part->tipPrefab, tipsFolder.get(), "ShowTipTutorial");
    GameObject* tip = tipGO.get();
    // Without a target the tip stays where its creation put it.
    if (tip && target) tip->transform()->SetPosition(target->position() + part->posCorrection * tips::UiScale(*this));
    tips::SetText(*this, tip, *part, part->tipText);
    // The icon is looked for at first child, "Image Mask", first child; a template without that
    // layout simply gets no icon.
    if (tip && tip->transform()->childCount() > 0)
        if (Transform* mask = tip->transform()->GetChild(0)->Find("Image Mask"); mask && mask->childCount() > 0)
            if (Image* icon = mask->GetChild(0)->gameObject()->GetComponent<Image>()) {
                SharedObjects* so = SharedObjects::shared(*this);
                // If no sprite is found the icon is emptied, so the template's own picture doesn't
                // stay.
                icon->sprite = so ? so->GetResourceSprite(part->resourceType).value_or(Sprite()) : Sprite();
            }
    if (part->applyMaskPanel) {
        SetMask(part->tutorialMaskPanel, true);
        tips::Remove(*this, tempButtonGO);
        if (target) {
            tempButtonGO = engine().scene().Instantiate(target->gameObject(), tipsFolder.get());
            // The copy has a different parent from the target, so its position is set from the
            // target's.
            if (GameObject* copy = tempButtonGO.get()) copy->transform()->SetPosition(target->position());
        }
    }
    tips::Bob(tip);
    // Done after the tip and the copy are in the folder, so that the panel ends up behind neither.
    if (Transform* folder = tipsFolder.get())
        if (Transform* panel = folder->Find(kContainerPanelName)) panel->SetAsLastSibling();
}

void ShowTipTutorial::SetGoal(Transform* object) {
    if (IsCurrentBlock() && dataBlock && object && object == dataBlock->tipTarget.get()) isGoal = true;
}

bool ShowTipTutorial::IsGoalReached(AbstractTutorialBlockPart* part) {
    ShowTipDataTutorial* p = As(part);
    if (!p) return false;
    UI* screen = ui ? ui.get() : UI::shared(*this);
    ItemImprovement* ordered = screen ? screen->craftItem.get() : nullptr;
    // This looks at the screen's current craft, not at an event, so an order made before the step
    // began also counts while it is still there.
    if (ordered && ordered->GetSOData() && ordered->GetSOData()->GetCraftItem() == p->resourceType) isGoal = true;
    if (!isGoal) return false;
    isGoal = false;
    tips::Remove(*this, tipGO);
    tips::Remove(*this, tempButtonGO);
    SetMask(p->tutorialMaskPanel, false);
    return true;
}

void ShowTipTutorial::DumpState(nlohmann::json& out) const {
    TipGoalBlockOf::DumpState(out);
    out["tempButtonGO"] = tempButtonGO ? nlohmann::json(tempButtonGO->Path()) : nlohmann::json();
}

}  // namespace ash
