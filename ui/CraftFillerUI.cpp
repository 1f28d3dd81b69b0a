/*
 * Moves a progress display along with a world node and fills it from a container's unlock timer.
 * SetParameters must come first, since it supplies both the node and the container; without them
 * the two update steps do nothing.
 */
#include "ui/CraftFillerUI.h"

#include <cmath>

#include "core/Main.h"
#include "core/Timer.h"
#include "core/vocabulary/ILootContainer.h"
#include "platform/loop/Engine.h"
#include "platform/ui/ScreenFollower.h"

namespace ash {

void CraftFillerUI::SetParameters(GameObject* caller, Transform* point) {
    item = Ref<Transform>(point ? point : caller ? caller->transform() : nullptr);
    container_ = caller ? Ref<ILootContainer>(caller->GetComponentInParent<ILootContainer>(true)) : nullptr;
    // Placed at once, so the filler need not wait for the next frame to stand over its node.
    Update();
}

void CraftFillerUI::SetValue(float value) {
    if (done_) return;
    const float v = Mathf::Clamp01(value);
    if (Image* img = fillerImg.get()) img->SetFillAmount(v);
    // Adding 0.5 before the floor rounds to the nearest percent: 0.456 gives 46%. From 0.995 the
    // label already reads 100%, yet the filler stays until the value reaches 1.
    if (Text* t = valueText.get()) t->text = std::to_string(static_cast<int>(std::floor(v * 100.0f + 0.5f))) + "%";
    if (v >= 1.0f) {
        // Later calls return early once this is set, so destruction is requested only once.
        done_ = true;
        engine().scene().Destroy(gameObject());
    }
}

void CraftFillerUI::FixedUpdate() {
    ILootContainer* c = container_.get();
    Timer* timer = c ? c->GetUnlockTimer() : nullptr;
    if (!timer) return;
    SetValue(timer->isTimerDone ? 1.0f : timer->GetTimeNormalized());
}

void CraftFillerUI::Update() {
    Transform* node = item.get();
    if (!node) return;
    Main* m = Main::shared(*this);
    PlaceOverWorldPoint(*transform(), node->position(), {0.0f, kRaise, 0.0f},
                        m && m->mainCamera ? m->mainCamera.get() : nullptr);
}

void CraftFillerUI::DumpState(nlohmann::json& out) const {
    out["value"] = valueText ? valueText->text : std::string();
    out["item"] = item ? nlohmann::json(item->gameObject()->Path()) : nlohmann::json();
}

}  // namespace ash
