// The expedition on the wall clock across a save: an expedition saved while away, its
// trucks and passengers put back through the transport manager's save calls, comes back
// at once when the app returns after its end, and keeps waiting when it returns before.
#include "tests/expeditions/ExpeditionTestSupport.h"

namespace ash::test {
namespace {

void NameSurvivors(ExpeditionWorld& w) {
    for (int i = 0; i < 8; ++i)
        w.Get<HumanCollector>("Crew/Survivor" + std::to_string(i))->collectorData->id = "survivor-" + std::to_string(i);
}

struct Saved {
    std::vector<std::shared_ptr<TransportState>> states;
    DateTime start;
    DateTime savedAt;
};

/// An expedition of 3 (300 s each) out at the expedition point, saved.
Saved SaveAnExpeditionOut() {
    ExpeditionWorld w;
    NameSurvivors(w);
    w.Receive("FuelStorage", ResourceType::fuel, 100);
    w.Step(0.5);
    EXPECT_EQ(w.Act({{"action", "startExpedition"}, {"survivors", 3}}), "");
    EXPECT_TRUE(w.StepUntil([&] { return w.Truck(0)->stateIndex == 2.0f; }, 200));
    w.e().MakeCurrent();
    Saved s{w.Manager()->CollectTransportsStates(), w.Manager()->startExpeditionDateTime, w.e().clock().UtcNow()};
    EXPECT_EQ(s.states.size(), 2u);
    EXPECT_EQ(s.states[0]->stateIndex, 2.0f);
    EXPECT_EQ(s.states[0]->collectorsIDsList->size(), 3u);
    EXPECT_EQ(s.states[1]->stateIndex, 0.0f);
    return s;
}

/// The game started again `away` seconds after the save and the trucks put back before
/// its first frame.
std::unique_ptr<ExpeditionWorld> Resume(const Saved& s, double away) {
    auto w = std::make_unique<ExpeditionWorld>(2, nullptr, s.savedAt.AddSeconds(away));
    NameSurvivors(*w);
    w->e().MakeCurrent();
    w->Manager()->startExpeditionDateTime = s.start;
    w->Manager()->RecoverTransportsStates(s.states);
    return w;
}

TEST(Resume, AnExpeditionWhoseEndPassedWhileAwayReturnsAtOnce) {
    const Saved s = SaveAnExpeditionOut();
    auto w = Resume(s, 3 * 3600.0);
    EXPECT_EQ(w->Truck(0)->PassengersCount(), 3);
    EXPECT_EQ(w->Truck(0)->stateIndex, 2.0f);
    ASSERT_TRUE(w->StepUntil([&] { return w->Truck(0)->stateIndex == 3.0f; }, 2.0));
    EXPECT_EQ(w->Manager()->status, "Returning");
    EXPECT_EQ(w->Truck(0)->PassengersCount(), 3);
    // the load was made again at the arrival that restarted the timer
    EXPECT_NE(w->Truck(0)->GetLoad(), nullptr);
    ASSERT_TRUE(w->StepUntil([&] { return w->Truck(0)->stateIndex == 0.0f && !w->Manager()->isInProcess; }, 200));
    EXPECT_EQ(w->Truck(0)->PassengersCount(), 0);
}

TEST(Resume, AnExpeditionResumedBeforeItsEndWaitsOutTheRest) {
    const Saved s = SaveAnExpeditionOut();
    // 900 s in all; 600 s of it passed while away
    auto w = Resume(s, 600.0);
    w->Step(3.0);
    EXPECT_EQ(w->Truck(0)->stateIndex, 2.0f);
    EXPECT_TRUE(w->Manager()->expeditionTimer.isTimerActive);
    // counted from the saved start, not from the resume
    EXPECT_NEAR(w->Manager()->expeditionTimer.GetRemainSeconds(), s.start.AddSeconds(900).SecondsSince(w->e().clock().UtcNow()),
                1.0);
    EXPECT_LT(w->Manager()->expeditionTimer.GetRemainSeconds(), 300.0f);
    ASSERT_EQ(w->Act({{"action", "advanceClock"}, {"seconds", 300}}), "");
    ASSERT_TRUE(w->StepUntil([&] { return w->Truck(0)->stateIndex == 3.0f; }, 2.0));
}

}  // namespace
}  // namespace ash::test
