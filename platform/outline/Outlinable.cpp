/*
 * Works out whether an outline is visible from its two switches and its object's activity, and
 * dumps that result beside the switches and the colour.
 */
#include "platform/outline/Outlinable.h"

#include "platform/scene/GameObject.h"

namespace ash {

bool Outlinable::IsShown() const {
    const GameObject* go = gameObject();
    return enabled() && outlineParameters.enabled && go && go->activeInHierarchy();
}

void Outlinable::DumpState(nlohmann::json& out) const {
    out["enabled"] = enabled();
    out["drawing"] = outlineParameters.enabled;
    const Color& c = outlineParameters.color;
    out["color"] = {c.r, c.g, c.b, c.a};
    out["shown"] = IsShown();
}

}  // namespace ash
