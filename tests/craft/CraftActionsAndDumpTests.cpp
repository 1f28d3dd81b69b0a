// The craft script actions and the state a craft item or storage shows in the run dump.
#include "CraftTestSupport.h"
#include "content/ActionRegistry.h"
#include "craft/SimpleStorage.h"
#include "craft/StuffStorage.h"

namespace ash {
void RegisterCraftActions(ActionRegistry& r);
}

namespace ash::test {
namespace {

using RT = ResourceType;
using nlohmann::json;

// Fixture with two items of different kinds: a level 1 bench priced at 10 building material with
// coefficient 1.5, and a level 2 store for food with a base capacity of 10. The tests act on them
// by passing JSON to Run, which returns an empty string on success and the error text otherwise.
class CraftActionsTest : public CraftScene {
protected:
    ActionRegistry actions;
    TestCraftItem* bench = nullptr;
    StuffStorage* store = nullptr;

    void SetUp() override {
        RegisterCraftActions(actions);
        Begin();
        bench = AddItem<TestCraftItem>("Bench", 1);
        bench->SOData = MakeItemSO(RT::workbench, {Need(RT::buildingMaterial, 10)}, 1.5f);
        store = AddItem<StuffStorage>("Store", 2);
        store->resourceTypeList = {RT::food};
        store->SOData = MakeStorageSO(RT::foodStorage, 10);
        End();
    }
    std::string Run(const json& a) { return actions.Run(a, engine); }
};

// The store is addressed once by its path and once by its bare name, and the resource once by name
// and once by number, where 5 means parts. Spending 10 from the 7.5 held is no error and stops at
// 0.
TEST_F(CraftActionsTest, ReceiveAndSpendChangeTheNamedItem) {
    EXPECT_EQ(Run({{"action", "receive"}, {"object", "Craft/Store"}, {"resource", "food"}, {"count", 7.5}}), "");
    EXPECT_EQ(Run({{"action", "receive"}, {"object", "Bench"}, {"resource", 5}, {"count", 2}}), "");
    EXPECT_FLOAT_EQ(store->GetAlreadyCollectedResource(RT::food), 7.5f);
    EXPECT_FLOAT_EQ(bench->GetAlreadyCollectedResource(RT::parts), 2);
    EXPECT_EQ(Run({{"action", "spend"}, {"object", "Store"}, {"resource", "food"}, {"count", 10}}), "");
    EXPECT_FLOAT_EQ(store->GetAlreadyCollectedResource(RT::food), 0);
}

TEST_F(CraftActionsTest, StartAssemblingAndAddWorkerDriveTheTimer) {
    // With no count given, assembling starts with zero workers, so the ten steps below pass
    // without progress although 0.1 s is just five steps of 0.02 s.
    EXPECT_EQ(Run({{"action", "startAssembling"}, {"object", "Bench"}, {"time", 0.1}}), "");
    EXPECT_EQ(bench->craftTimer.count, 0);
    for (int i = 0; i < 10; ++i) engine.Step();
    EXPECT_EQ(bench->level, 1);  // nobody works on it yet
    EXPECT_EQ(Run({{"action", "addWorker"}, {"object", "Bench"}}), "");
    EXPECT_EQ(Run({{"action", "addWorker"}, {"object", "Bench"}}), "");
    // Two workers have covered 4 of the 5 steps after the second physics step, so it takes the
    // third to finish.
    for (int i = 0; i < 3; ++i) engine.Step();  // 5 steps at 2 per step
    EXPECT_EQ(bench->level, 2);
    // Here count sets the starting workers: five of them cover all five steps in a single physics
    // step.
    EXPECT_EQ(Run({{"action", "startAssembling"}, {"object", "Bench"}, {"time", 0.1}, {"count", 5}}), "");
    engine.Step();
    EXPECT_EQ(bench->level, 3);
}

// One malformed action: name becomes the test's name suffix and text is the raw JSON handed to
// Run.
struct BadAction {
    const char* name;
    const char* text;
    const char* complaint;  ///< part of the expected error
};

class CraftActionErrorsTest : public CraftActionsTest, public ::testing::WithParamInterface<BadAction> {};

// Besides matching part of the message, this checks that a rejected action left no trace: neither
// item gained a collected entry and the bench timer was not started. An action must therefore
// validate all its arguments before it changes anything.
TEST_P(CraftActionErrorsTest, BadArgumentsAreReportedAndChangeNothing) {
    const std::string err = Run(json::parse(GetParam().text));
    EXPECT_NE(err.find(GetParam().complaint), std::string::npos) << err;
    EXPECT_TRUE(bench->collectedList.empty());
    EXPECT_TRUE(store->collectedList.empty());
    EXPECT_FALSE(bench->craftTimer.isTimerActive);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CraftActionErrorsTest,
    ::testing::Values(
        BadAction{"NoObject", R"({"action":"receive","resource":"food","count":1})", "needs \"object\""},
        BadAction{"UnknownObject", R"({"action":"receive","object":"Nowhere","resource":"food","count":1})", "no object"},
        BadAction{"NotACraftItem", R"({"action":"receive","object":"Main","resource":"food","count":1})", "no craft item"},
        BadAction{"UnknownType", R"({"action":"receive","object":"Store","resource":"gold","count":1})", "unknown resource type"},
        BadAction{"TypeOutOfRange", R"({"action":"receive","object":"Store","resource":47,"count":1})", "out of range"},
        BadAction{"NegativeCount", R"({"action":"receive","object":"Store","resource":"food","count":-1})", "at least 0"},
        BadAction{"MissingCount", R"({"action":"spend","object":"Store","resource":"food"})", "needs \"count\""},
        BadAction{"HugeCount", R"({"action":"receive","object":"Store","resource":"food","count":1e300})", "finite"},
        BadAction{"NoTime", R"({"action":"startAssembling","object":"Bench"})", "needs \"time\""},
        BadAction{"FractionalWorkers", R"({"action":"startAssembling","object":"Bench","time":1,"count":1.5})", "whole number"},
        BadAction{"NegativeWorkers", R"({"action":"startAssembling","object":"Bench","time":1,"count":-2})", "whole number"},
        BadAction{"WrongComponent", R"({"action":"addWorker","object":"Main","component":"Main"})", "not a craft item"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CraftActionsTest, DumpShowsTheItemsBookTimerAndNextPrices) {
    // Books 6 units as on their way. The receipt of 4 passes true as its last argument, so it is
    // counted against that booking and leaves 2, the number the dump shows.
    bench->AddInProcessCollectingResourceCount(RT::buildingMaterial, 6);
    bench->ReceiveResource(RT::buildingMaterial, 4, true);
    bench->isInImproveProgress = true;
    // One second is 50 steps of 0.02 s. One worker over ten physics steps leaves 40, and 40 × 0.02
    // gives the 0.8 s remaining; the dumped seconds are compared with a tolerance because they
    // come from float arithmetic.
    bench->StartAssembling(1.0f, 0);
    bench->IncreaseAssemblingCount();
    for (int i = 0; i < 10; ++i) engine.Step();
    json out;
    bench->DumpState(out);
    EXPECT_EQ(out["id"], "Bench");
    EXPECT_EQ(out["craftType"], "workbench");
    EXPECT_EQ(out["level"], 1);
    EXPECT_EQ(out["collectedList"], json::parse(R"([{"resourceType":"buildingMaterial","count":4.0}])"));
    EXPECT_EQ(out["isInImproveProgress"], true);
    EXPECT_EQ(out["inProcessCollectingResourcePair"], json::parse(R"({"buildingMaterial":2.0})"));
    EXPECT_EQ(out["craftTimer"]["isTimerActive"], true);
    EXPECT_EQ(out["craftTimer"]["count"], 1);
    EXPECT_EQ(out["craftTimer"]["timerCounter"], 40);
    EXPECT_NEAR(out["craftTimer"]["remainSeconds"].get<double>(), 0.8, 1e-5);
    EXPECT_EQ(out["nextLevelPrices"], json::parse(R"({"buildingMaterial":15.0})"));  // 10 × 1.5 for level 2
}

TEST_F(CraftActionsTest, StorageDumpShowsStockCapacityFreeSpaceAndReservations) {
    // The receipt is not cut off at the capacity: the level 2 store holds 20, takes all 25 and
    // reports a free space of 20 - 25 = -5. The 3 reserved units appear in their own field and
    // change neither the stock nor the free space.
    store->ReceiveResource(RT::food, 25, true);
    store->ReserveResource(RT::food, 3);
    json out;
    store->DumpState(out);
    EXPECT_EQ(out["stock"], json::parse(R"([{"resourceType":"food","count":25.0}])"));
    EXPECT_EQ(out["capacity"], 20.0);
    EXPECT_EQ(out["freeSpace"], json::parse(R"({"food":-5.0})"));
    EXPECT_EQ(out["reservedResourcePair"], json::parse(R"({"food":3.0})"));
    EXPECT_EQ(out["resourceTypeList"], json::parse(R"(["food"])"));
    EXPECT_EQ(out["SOData"], "foodStorageSO");
}

}  // namespace
}  // namespace ash::test
