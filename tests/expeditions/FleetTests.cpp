// The truck fleet and the expedition rules: trucks in use by garage level, the expedition
// time with the survivors' skill, the load of an expedition, boarding with the hand-over
// of a full truck, the fuel, departures and returns, the expedition button and the
// release of the load.
#include "tests/expeditions/ExpeditionTestSupport.h"

#include <functional>

#include "core/vocabulary/IResourceProducerExtention.h"
#include "producers/AbstractResourceProducer.h"
#include "tests/support/LogClaims.h"

namespace ash::test {
namespace {

// One row pairs a garage level with the number of trucks expected to be in use. The rows sit on
// both sides of each step: 0 and 1 for the first truck, 6 and 7 for the second, and 12 shows that
// the count stays at two further up.
struct GarageCase {
    int level;
    int shown;
};

// The level is written into the scene document before it is loaded, so each row needs a world of
// its own and checks the count made at start-up, not one made after a change.
TEST(Fleet, TrucksInUseFollowTheGarageLevel) {
    for (GarageCase c : {GarageCase{0, 0}, {1, 1}, {6, 1}, {7, 2}, {12, 2}}) {
        ExpeditionWorld w(1, [&](nlohmann::json& d) { SetField(d, "Craft/Garage", "SimpleCraftItem", "level", c.level); });
        w.Step(0.5);
        int shown = 0;
        for (int i = 0; i < 2; ++i) shown += ExpeditionTransportManager::IsShown(w.Truck(i)) ? 1 : 0;
        EXPECT_EQ(shown, c.shown) << "garage level " << c.level;
        // With level 0 no truck is in use, and the expedition button has to be off as well.
        EXPECT_EQ(w.Manager()->GetButtonState(), c.level > 0) << "garage level " << c.level;
    }
}

// Starts at level 6, the last one with a single truck, and raises the garage to 7 while the game
// runs. No step lies between the event and the check, so the recount has to happen inside the
// event's handlers and not on a later frame.
TEST(Fleet, ABuiltGarageLevelRecountsTheTrucks) {
    ExpeditionWorld w(1, [](nlohmann::json& d) { SetField(d, "Craft/Garage", "SimpleCraftItem", "level", 6); });
    w.Step(0.5);
    ASSERT_FALSE(ExpeditionTransportManager::IsShown(w.Truck(1)));
    ItemImprovement* garage = w.Get<ItemImprovement>("Craft/Garage");
    garage->level = 7;
    garage->OnAssemblingComplete.Raise();
    EXPECT_TRUE(ExpeditionTransportManager::IsShown(w.Truck(1)));
}

// Expected values are the default time × (1 − skill / 5): 900 s at skill 2 gives 900 × 3 / 5 = 540
// s, and skill 5 leaves nothing. One handler serves all rows, so the skill must be read afresh at
// each call.
TEST(ExpeditionRules, TimeShrinksWithTheExpeditionSkill) {
    ExpeditionWorld w;
    w.Step(0.1);
    ExpeditionHandler* h = w.Handler();
    // "levelCount" is 5: each skill level takes a fifth off
    struct Row {
        int skill;
        float defaultTime;
        float expected;
    };
    for (Row r : {Row{0, 300, 300}, {1, 300, 240}, {2, 900, 540}, {5, 300, 0}}) {
        w.Human()->GetCollectorCraftData()->expeditionLevel = r.skill;
        EXPECT_FLOAT_EQ(h->CalculateTime(r.defaultTime), r.expected) << "skill " << r.skill;
    }
    w.Human()->GetCollectorCraftData()->expeditionLevel = 1;
    // Two survivors make 2 × 300 = 600 s, and skill 1 takes a fifth off, which leaves 480 s.
    EXPECT_FLOAT_EQ(h->CalculateExpeditionTime(2), 480.0f);  // 300 s per survivor
}

// Each survivor adds 5 building material and 2 parts, so a crew of three brings 15 and 6. The
// entries are checked by index, so a change of their order in the result fails here too.
TEST(ExpeditionRules, TheLoadGrowsWithTheCrewInTemplateOrder) {
    ExpeditionWorld w;
    w.Step(0.1);
    const std::vector<CollectablesItemCount> load = w.Handler()->CalculateResources(3);
    ASSERT_EQ(load.size(), 2u);
    EXPECT_EQ(load[0].resourceType, ResourceType::buildingMaterial);
    EXPECT_FLOAT_EQ(load[0].count, 15.0f);
    EXPECT_EQ(load[1].resourceType, ResourceType::parts);
    EXPECT_FLOAT_EQ(load[1].count, 6.0f);
}

// Seven survivors split into six on truck 0 and one on truck 1. In these tests stateIndex 0 is a
// truck at home, 1 driving out, 2 waiting at the expedition point and 3 driving back.
TEST(Boarding, SixSeatsFullSendTheSeventhToTheNextTruckAndTheFuelIsPaidOnce) {
    ExpeditionWorld w;
    w.Receive("FuelStorage", ResourceType::fuel, 100);
    w.Step(0.5);
    ASSERT_EQ(w.Act({{"action", "startExpedition"}, {"survivors", 7}}), "");
    EXPECT_EQ(w.Manager()->status, "Boarding");
    EXPECT_FALSE(w.Manager()->GetButtonState());

    // truck 0 leaves once all seven are aboard; truck 1 follows 1.5 s later
    ASSERT_TRUE(w.StepUntil([&] { return w.Truck(0)->stateIndex == 1.0f; }, 120));
    // Taken on the frame in which truck 0 is first seen leaving; the gap to truck 1 is measured
    // from here.
    const double out0 = w.e().frameTime();
    EXPECT_EQ(w.Truck(0)->PassengersCount(), 6);
    EXPECT_EQ(w.Truck(1)->PassengersCount(), 1);
    EXPECT_EQ(w.Manager()->status, "Moving");
    // 7 survivors × 5 fuel, paid once for all
    EXPECT_FLOAT_EQ(w.Stock("FuelStorage", ResourceType::fuel), 65.0f);
    ASSERT_TRUE(w.StepUntil([&] { return w.Truck(1)->stateIndex == 1.0f; }, 5));
    EXPECT_NEAR(w.e().frameTime() - out0, 1.5, 0.05);

    // every passenger sits on a seat of its truck at scale 0.8
    for (int i = 0; i < 2; ++i)
        for (const auto& ref : w.Truck(i)->GetCollectorsList()) {
            AbstractResourceCollector* c = ref.get();
            ASSERT_NE(c, nullptr);
            // A passenger's parent is the seat and the seat's parent is the truck's points folder,
            // hence two steps up.
            EXPECT_EQ(c->transform()->parent()->parent(), w.Truck(i)->pointsFolder.get());
            EXPECT_FLOAT_EQ(c->transform()->localScale().x, 0.8f);
            EXPECT_TRUE(c->isBusy);
        }
    // Read again after truck 1 has left too: a second payment at its departure would bring the
    // stock below 65.
    EXPECT_FLOAT_EQ(w.Stock("FuelStorage", ResourceType::fuel), 65.0f);
}

// Zero survivors are tried twice, through the script action, which must answer with an error text,
// and by a direct call to the manager. Neither may start the process.
TEST(Boarding, AnExpeditionOfNoSurvivorsIsRefused) {
    ExpeditionWorld w;
    w.Step(0.5);
    ExpectLogged("CreateTransportTarget: an expedition needs at least one survivor (asked for 0)");
    EXPECT_NE(w.Act({{"action", "startExpedition"}, {"survivors", 0}}), "");
    w.e().MakeCurrent();
    w.Manager()->CreateTransportTarget(TrasportTargetType::expedition, 0);
    EXPECT_FALSE(w.Manager()->isInProcess);
    // Gives survivors time to set off, so that one sent to a truck by mistake would be seen
    // moving.
    w.Step(3);
    for (HumanCollector* h : w.e().scene().FindObjectsOfType<HumanCollector>())
        EXPECT_NE(h->collectorActionType, CollectorActionType::move) << h->gameObject()->name();
}

/// A finished expedition of `crew`: both trucks home with their loads, survivors off.
void RunExpedition(ExpeditionWorld& w, int crew) {
    w.Receive("FuelStorage", ResourceType::fuel, 100);
    w.Step(0.5);
    ASSERT_EQ(w.Act({{"action", "startExpedition"}, {"survivors", crew}}), "");
    // Only truck 0 is awaited, here and at the end. The crew of two that uses this helper fits on
    // its six seats.
    ASSERT_TRUE(w.StepUntil([&] { return w.Truck(0)->stateIndex == 2.0f; }, 200));
    // 300 s for each survivor holds because the skill is left as the level sets it; the clock is
    // moved only once truck 0 is out.
    ASSERT_EQ(w.Act({{"action", "advanceClock"}, {"seconds", 300.0 * crew}}), "");
    ASSERT_TRUE(w.StepUntil([&] { return !w.Manager()->isInProcess && w.Truck(0)->stateIndex == 0.0f &&
                                         w.Truck(0)->PassengersCount() == 0; },
                            200));
}

// Follows one load from arrival to the last piece. It comes home disabled, the release enables it,
// and the button returns only when GetLoad gives null; a load that is partly carried away still
// blocks a new expedition.
TEST(Load, TheButtonStaysOffWhileATruckCarriesALoad) {
    ExpeditionWorld w;
    RunExpedition(w, 2);
    ASSERT_NE(w.Truck(0)->GetLoad(), nullptr);
    EXPECT_FALSE(w.Truck(0)->GetLoad()->isEnable);
    EXPECT_FALSE(w.Manager()->GetButtonState());
    EXPECT_NE(w.Act({{"action", "startExpedition"}, {"survivors", 1}}), "");
    ASSERT_EQ(w.Act({{"action", "releaseExpeditionLoad"}, {"ads", false}}), "");
    EXPECT_TRUE(w.Truck(0)->GetLoad()->isEnable);
    // part of it is carried away: still a load on the truck
    ASSERT_TRUE(w.StepUntil([&] { return w.Stock("BuildingMaterialStorage", ResourceType::buildingMaterial) > 0.0f; }, 120));
    EXPECT_NE(w.Truck(0)->GetLoad(), nullptr);
    EXPECT_FALSE(w.Manager()->GetButtonState());
    ASSERT_TRUE(w.StepUntil([&] { return w.Truck(0)->GetLoad() == nullptr; }, 600));
    EXPECT_TRUE(w.Manager()->GetButtonState());
}

// the button reads the trucks' loads afresh after every change of what lies below them
TEST(Load, TheButtonFollowsEveryChangeBelowTheTrucks) {
    ExpeditionWorld w;
    w.Step(0.5);
    ASSERT_TRUE(w.Manager()->GetButtonState());
    Scene& scene = w.e().scene();
    // Shared by the steps below through their reference captures: newLoad sets it, and later steps
    // move, hide or destroy whatever it points to.
    GameObject* load = nullptr;
    Transform* point1 = w.Go("Trucks/Truck1/Body/ResourceProducerPoint")->transform();
    Transform* point0 = w.Go("Trucks/Truck0/Body/ResourceProducerPoint")->transform();
    // A copy of the list, so that one step can cut truck 1 out and the next can put the full fleet
    // back.
    const std::vector<Ref<AbstractTransport>> fleet = w.Manager()->pickupLists;
    auto newLoad = [&] { load = scene.Instantiate(scene.GetTemplate("ExpeditionLoad"), point1); };
    struct Step {
        const char* what;
        std::function<void()> change;
    };
    // The order matters, as each step works on what the one before it left. The second newLoad is
    // needed because the first object has been destroyed by then, and it goes on truck 1 so that
    // taking this truck out of the list leaves no load to count.
    const Step steps[] = {
        {"a load made on truck 1", newLoad},
        {"moved off the trucks", [&] { load->transform()->SetParent(nullptr); }},
        {"moved onto truck 0", [&] { load->transform()->SetParent(point0); }},
        {"its producer destroyed", [&] { scene.DestroyImmediate(load->GetComponent<AbstractResourceProducer>()); }},
        {"the empty object destroyed", [&] { scene.DestroyImmediate(load); }},
        {"another load on truck 1", newLoad},
        {"truck 1 taken out of the list", [&] { w.Manager()->pickupLists = {fleet[0]}; }},
        {"truck 1 back in the list", [&] { w.Manager()->pickupLists = fleet; }},
        {"the load hidden (loads count hidden too)", [&] { load->SetActive(false); }},
        {"the load destroyed at the frame's end", [&] {
             // Destroy takes effect at the end of the frame, so a short step has to pass before
             // the button is compared.
             scene.Destroy(load);
             w.Step(0.05);
         }},
    };
    for (const Step& st : steps) {
        st.change();
        SCOPED_TRACE(st.what);
        bool loaded = false;
        // The expected answer is worked out from the listed trucks themselves after each change,
        // so a button that kept an outdated answer would differ from it.
        for (const Ref<AbstractTransport>& t : w.Manager()->pickupLists) loaded = loaded || (t && t->GetLoad());
        EXPECT_EQ(w.Manager()->GetButtonState(), !loaded);
        EXPECT_EQ(w.Manager()->GetButtonState(), !loaded);  // asked again with nothing changed
    }
    // The loop only compares the button with GetLoad; this fixes the final value itself, with no
    // load left.
    EXPECT_TRUE(w.Manager()->GetButtonState());
}

// With the bonus 10 × 1.5 = 15 and 3 × 1.5 = 4.5, which rounds up to 5; without it both counts
// stay as they were.
TEST(Load, TheBonusMultipliesEachEntryAndRoundsUp) {
    for (bool ads : {true, false}) {
        ExpeditionWorld w;
        w.Step(0.5);
        w.e().MakeCurrent();
        AbstractResourceProducer* load = w.Handler()->GenerateResources(w.Truck(0));
        ASSERT_NE(load, nullptr);
        auto* ext = dynamic_cast<IResourceProducerExtention*>(load);
        // Replaces the generated list with fixed counts, 3 among them because it gives a fraction
        // when multiplied by 1.5.
        ext->SetResourceList({{ResourceType::buildingMaterial, 10}, {ResourceType::parts, 3}});
        // No truck has come home in this test, so the panel is opened by hand to let the check
        // below see the release close it.
        w.Go("Canvas/MoreExpeditionResourcesPanel")->SetActive(true);
        ASSERT_EQ(w.Act({{"action", "releaseExpeditionLoad"}, {"ads", ads}}), "");
        const std::vector<CollectablesItemCount> list = ext->GetResourceList();
        EXPECT_FLOAT_EQ(list[0].count, ads ? 15.0f : 10.0f);
        EXPECT_FLOAT_EQ(list[1].count, ads ? 5.0f : 3.0f);
        EXPECT_TRUE(load->isEnable);
        EXPECT_FALSE(w.Go("Canvas/MoreExpeditionResourcesPanel")->activeSelf());
        // the resource panel floats over the load
        EXPECT_EQ(w.Go("Canvas/GamePanels")->transform()->childCount(), 1);
    }
}

// Truck 1 starts back first and truck 0 follows 2.5 s later, the reverse of the departure.
TEST(Return, TrucksComeBackInReverseOrderAndTheOfferOpensAtHome) {
    ExpeditionWorld w;
    w.Receive("FuelStorage", ResourceType::fuel, 100);
    w.Step(0.5);
    ASSERT_EQ(w.Act({{"action", "startExpedition"}, {"survivors", 8}}), "");
    ASSERT_TRUE(w.StepUntil([&] { return w.Truck(1)->stateIndex == 2.0f && w.Truck(0)->stateIndex == 2.0f; }, 200));
    EXPECT_EQ(w.Manager()->status.size(), 8u);  // hh:mm:ss
    // The saved start time stays set while a truck is still waiting out there, and is cleared by
    // the time truck 0, the last one, has set off.
    EXPECT_FALSE(w.Manager()->IsStartUnset());
    // 8 × 300 s, the whole expedition time for this crew.
    ASSERT_EQ(w.Act({{"action", "advanceClock"}, {"seconds", 2400}}), "");
    ASSERT_TRUE(w.StepUntil([&] { return w.Truck(1)->stateIndex == 3.0f; }, 2));
    EXPECT_EQ(w.Manager()->status, "Returning");
    const double back1 = w.e().frameTime();
    EXPECT_EQ(w.Truck(0)->stateIndex, 2.0f);
    ASSERT_TRUE(w.StepUntil([&] { return w.Truck(0)->stateIndex == 3.0f; }, 5));
    EXPECT_NEAR(w.e().frameTime() - back1, 2.5, 0.05);
    EXPECT_TRUE(w.Manager()->IsStartUnset());
    ASSERT_TRUE(w.StepUntil([&] { return w.Truck(0)->stateIndex == 0.0f && w.Truck(1)->stateIndex == 0.0f; }, 200));
    EXPECT_TRUE(w.Go("Canvas/MoreExpeditionResourcesPanel")->activeSelf());
    // The process may end a little after both trucks are parked, so it gets a wait of its own
    // before the status is read.
    ASSERT_TRUE(w.StepUntil([&] { return !w.Manager()->isInProcess; }, 10));
    EXPECT_EQ(w.Manager()->status, "GO!");
    // home again, the survivors are free and walk on the mesh at full size
    for (HumanCollector* h : w.e().scene().FindObjectsOfType<HumanCollector>()) {
        // Boarding had put them under a truck seat at scale 0.8; parent, scale and agent must all
        // be restored.
        EXPECT_EQ(h->transform()->parent(), w.Go("Survivors")->transform());
        EXPECT_FLOAT_EQ(h->transform()->localScale().x, 1.0f);
        EXPECT_TRUE(h->agent->enabled());
    }
}

}  // namespace
}  // namespace ash::test
