/*
 * Carries an opening from the order to the opened container, for both kinds of base.
 * CreateOpenContainerTask asks for survivors, an arrival leads through OnSurvivorArrived to the
 * start of work, FixedUpdate advances unlockTimer, and the callback bound in Start runs the kind's
 * OnOpened. The remaining helpers are steps that OnOpened can combine to end the work, free the
 * survivors and report the result. Openness, progress and task live in the inherited OpeningState.
 */
#include "producers/LootContainerBase.h"

#include <type_traits>

#include "core/MainRefs.h"
#include "economy/CollectResourceTask.h"
#include "producers/AbstractResourceProducer.h"
#include "platform/loop/Engine.h"
#include "producers/taps/ClickablesContainersHandler.h"
#include "survivors/AbstractResourceCollector.h"

namespace ash {

template <class Base>
void LootContainerBase<Base>::Start() {
    Base::Start();
    Redraw();
    // The callback holds a Ref and checks it, so a timer that fires after the container is gone
    // does nothing. A subclass overriding Start must still call this one, as the timer is bound to
    // OnOpened here.
    Ref<LootContainerBase> self(this);
    unlockTimer.OnTimerReached = [self] {
        LootContainerBase* c = self.get();
        if (!c) return;
        c->OnOpened();
        // the order is over: a later arrival starts from a fresh task
        c->openTask.reset();
    };
}

template <class Base>
void LootContainerBase<Base>::FixedUpdate() {
    Base::FixedUpdate();
    opening::AdvanceTimer(*this);
}

template <class Base>
void LootContainerBase<Base>::CreateOpenContainerTask() {
    Ref<LootContainerBase> self(this);
    // Survivors need time to walk here, so the arrival callback also checks that the container
    // still exists.
    opening::Request(*this, this, *this, [self](AbstractResourceCollector* collector) {
        if (LootContainerBase* c = self.get()) c->OnSurvivorArrived(collector);
    });
}

template <class Base>
void LootContainerBase<Base>::OnPlayerTapObject() {
    ClickablesContainersHandler* h = opening::Handler(*this);
    if (!h) return;
    // The choice is made at compile time per Base. A plain if would require both handler calls to
    // compile for both bases.
    if constexpr (std::is_base_of_v<AbstractResourceProducer, Base>)
        h->OnPlayerTapObjectProducerSO(this);
    else
        h->OnPlayerTapObjectRequaredSO(this);
}

template <class Base>
void LootContainerBase<Base>::SetVisible(bool visible) {
    if (!visible) this->gameObject()->SetActive(false);
}

template <class Base>
void LootContainerBase<Base>::OnSurvivorArrived(AbstractResourceCollector* collector) {
    opening::StartWork(*this, this, *this, collector);
}

template <class Base>
void LootContainerBase<Base>::Redraw() {
    const std::shared_ptr<IScriptableObjectData> data = GetSOData();
    opening::Redraw(*this, this, isHacked, IsContainerEnable(), data.get(), RedrawPassesProducer() ? this : nullptr);
}

template <class Base>
void LootContainerBase<Base>::DumpState(nlohmann::json& out) const {
    Base::DumpState(out);
    // IsContainerEnable and IsVisible are not const in the interface, so this const method needs
    // the cast to ask them.
    auto* self = const_cast<LootContainerBase*>(this);
    out["kind"] = this->TypeName();
    opening::DumpOpening(*this, out);
    out["isContainerEnable"] = self->IsContainerEnable();
    out["isVisible"] = self->IsVisible();
}

template <class Base>
void LootContainerBase<Base>::EndOpeningWork(bool starterMoves) {
    isInHackProcess = false;
    opening::StopStarter(starter.get(), starterMoves);
}

template <class Base>
void LootContainerBase<Base>::ReleaseTaskSurvivorsNow() {
    for (const Ref<AbstractResourceCollector>& w : opening::TaskSurvivors(*this)) {
        AbstractResourceCollector* c = w.get();
        if (!c) continue;
        opening::Release(*this, c);
        opening::StopOpeningSound(this, c);
    }
}

template <class Base>
void LootContainerBase<Base>::ReleaseTaskSurvivorsAfterAFrame() {
    // The delay is read once, so the survivors of this task share the same wait, while their
    // sounds stop in this call.
    const float frame = Time::deltaTime();
    for (const Ref<AbstractResourceCollector>& w : opening::TaskSurvivors(*this)) {
        AbstractResourceCollector* c = w.get();
        if (!c) continue;
        this->StartCoroutine(ReleaseAfter(w, frame));
        opening::StopOpeningSound(this, c);
    }
}

template <class Base>
Routine LootContainerBase<Base>::ReleaseAfter(Ref<AbstractResourceCollector> collector, float delay) {
    co_await WaitForSeconds{delay};
    opening::Release(*this, collector.get());
}

template <class Base>
void LootContainerBase<Base>::ReportOpened() {
    if (ClickablesContainersHandler* h = opening::Handler(*this)) h->OnContainerOpened(this);
}

// The method bodies live in this source file, so a new Base needs its own line here or its users
// will not link.
template class LootContainerBase<AbstractResourceProducer>;
template class LootContainerBase<MainRefs>;

}  // namespace ash
