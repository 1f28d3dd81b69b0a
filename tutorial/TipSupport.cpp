/*
 * Helpers the tip steps share to make, place, label, animate and remove a tip. They expect a
 * template whose first child is the bubble, holding a child named "Text"; where these are absent,
 * the text or the movement is left out. A step usually creates the tip, moves it, sets its text,
 * and calls Remove when its goal is reached.
 */
#include "tutorial/TipSupport.h"

#include "core/Main.h"
#include "platform/log/DebugLog.h"
#include "platform/loop/Engine.h"
#include "platform/scene/Scene.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Localization.h"
#include "platform/ui/Text.h"
#include "tutorial/AbstractTutorialBlockPart.h"
#include "ui/UI.h"

namespace ash::tips {

namespace {
/// Units the bubble rises, seconds one way, and how many times it goes.
constexpr float kBobHeight = 30.0f;
constexpr float kBobSeconds = 1.0f;
constexpr int kBobLoops = 2000;
}  // namespace

float UiScale(const Component& asker) {
    UI* screen = UI::shared(asker);
    // The root's vertical scale stands for both axes; with no UI, offsets are used unscaled.
    return screen ? screen->transform()->root()->localScale().y : 1.0f;
}

GameObject* Create(const Component& asker, const Ref<GameObject>& tmpl, Transform* folder, const std::string& who) {
    if (!tmpl) {
        Debug::LogError(who + ": no tip template");
        return nullptr;
    }
    return asker.engine().scene().Instantiate(tmpl.get(), folder);
}

void MoveBy(const Component& asker, GameObject* tip, const Vector3& correction) {
    if (!tip) return;
    Transform* t = tip->transform();
    // Added to the present local position, so a second call moves the tip further.
    t->SetLocalPosition(t->localPosition() + correction * UiScale(asker));
}

void SetText(const Component& asker, GameObject* tip, const AbstractTutorialBlockPart& part, const std::string& tipText) {
    if (!tip || tip->transform()->childCount() == 0) return;
    Transform* label = tip->transform()->GetChild(0)->Find("Text");
    Text* text = label ? label->gameObject()->GetComponent<Text>() : nullptr;
    if (!text) return;
    std::string localized;
    // A translation found under the part's id tag wins; tipText is only the fallback.
    text->text = asker.engine().GetSystem<LocalizationSystem>().TryGetTranslation(part.GetIDTag(), localized) ? localized
                                                                                                              : tipText;
}

void Bob(GameObject* tip) {
    if (!tip || tip->transform()->childCount() == 0) return;
    Transform* bubble = tip->transform()->GetChild(0);
    // Only the bubble moves, so a caller can keep placing the tip itself meanwhile. The top is
    // fixed here: from a local y of 10 it swings between 10 and 40.
    Tween::LocalMoveY(bubble, bubble->localPosition().y + kBobHeight, kBobSeconds)
        .SetLoops(kBobLoops, LoopType::Yoyo)
        .SetTarget(bubble->gameObject());
}

void Remove(const Component& asker, Ref<GameObject>& tip) {
    if (GameObject* go = tip.get()) asker.engine().scene().Destroy(go);
    // Emptied in either case, so calling this again or before a tip exists does nothing.
    tip.reset();
}

bool ResourcesMet(Main* main, const std::vector<CollectablesItemCount>& needs) {
    // An empty list is met even without a Main, while a single entry without one is not.
    for (const CollectablesItemCount& n : needs)
        if (!main || !main->HaveAnyStorageThisResource(n.resourceType, n.count)) return false;
    return true;
}

}  // namespace ash::tips
