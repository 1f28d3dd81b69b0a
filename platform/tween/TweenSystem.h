#pragma once
/// The engine system that advances every tween once per frame, in creation order, and
/// kills the tweens of destroyed objects.

#include <memory>
#include <vector>

#include "platform/loop/Engine.h"
#include "platform/tween/Tween.h"

namespace ash {

namespace detail {
struct TweenCore;
}

class TweenSystem : public EngineSystem {
public:
    const char* Name() const override { return "tweens"; }
    void OnFrame(float dt) override;
    void OnObjectDestroyed(GameObject& go) override;
    void OnComponentDestroyed(Component& c) override;
    /// Every live tween: kind, target, ease, times, loops, state.
    void Dump(nlohmann::json& out) const override;

    /// Takes a new tween in (the factories do this).
    void Add(const std::shared_ptr<detail::TweenCore>& t);
    const std::vector<std::shared_ptr<detail::TweenCore>>& tweens() const { return tweens_; }
    /// Advances one tween by `dt` seconds (also used to complete at once).
    static void Advance(detail::TweenCore& t, double dt);

private:
    std::vector<std::shared_ptr<detail::TweenCore>> tweens_;
    uint64_t nextId_ = 1;
};

}  // namespace ash
