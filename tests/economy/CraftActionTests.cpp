// The `craft` script action: the player's order, placed as the Craft button places it.
#include <gmock/gmock.h>

#include "SchedulerTestSupport.h"
#include "content/ActionRegistry.h"

namespace ash {
// Declared by hand instead of through a header, so the signature and namespace must match the
// definition or the tests will not link.
void RegisterSchedulerActions(ActionRegistry& r);
}

namespace ash::test {
namespace {

using ::testing::ElementsAre;
using ::testing::FloatEq;
using ::testing::HasSubstr;

// A small scene for the action: two craft items and a single free survivor, so whatever an order
// hands out can be read from that survivor and the rest from the order's queue.
class CraftActionTest : public SchedScene {
protected:
    ActionRegistry actions;
    SchedItem* bench = nullptr;
    FakeCollector* a = nullptr;
    void SetUp() override {
        RegisterSchedulerActions(actions);
        Begin();
        // A load of 4 is smaller than the workbench's price of 6, which forces the order to be
        // split into portions.
        SetCapacity(ResourceType::buildingMaterial, 4);
        SetCapacity(ResourceType::food, 4);
        AddItem("Axe", ResourceType::axe, {Need(ResourceType::buildingMaterial, 2)}, 1);
        bench = AddItem("Workbench", ResourceType::workbench, {Need(ResourceType::buildingMaterial, 6)}, 1);
        a = AddCollector("A");
        End();
    }
    // Takes the arguments by value, so adding the action name leaves the caller's JSON unchanged.
    // An empty string means the order was placed; otherwise the result is the error text.
    std::string Run(nlohmann::json action) {
        action["action"] = "craft";
        return actions.Run(action, engine);
    }
};

TEST_F(CraftActionTest, OrdersTheNextLevelByType) {
    EXPECT_EQ(Run({{"type", "workbench"}}), "");
    EXPECT_TRUE(bench->isInImproveProgress);
    // The lines below dereference these pointers, so a missing order has to stop the test here.
    ASSERT_NE(a->managerParams, nullptr);
    const auto task = a->managerParams->collectResourceTask;
    ASSERT_NE(task, nullptr);
    EXPECT_EQ(task->itemImprovement.get(), bench);
    EXPECT_EQ(task->target.get(), bench->transform());
    EXPECT_EQ(task->SOData, bench->SOData);
    EXPECT_EQ(task->collectorActionType, CollectorActionType::collect);
    EXPECT_FLOAT_EQ(task->priority, 1);
    // The price of 6 is split by the load of 4: the survivor takes 4 and the remaining 2 wait in
    // the queue.
    EXPECT_THAT(Required(a), ElementsAre(FloatEq(4)));
    EXPECT_THAT(QueueOf(task), ElementsAre(FloatEq(2)));
}

TEST_F(CraftActionTest, OrdersByIdentifierOrEither) {
    EXPECT_EQ(Run({{"id", "Axe"}}), "");
    EXPECT_EQ(a->managerParams->itemImprovement.get()->id, "Axe");
    // Frees the survivor by hand; while still busy it would not be given the second order, and old
    // parameters could hide that.
    a->managerParams.reset();
    a->isBusy = false;
    a->requiredList.clear();
    EXPECT_EQ(Run({{"item", "workbench"}}), "");  // not an identifier: a type
    EXPECT_EQ(a->managerParams->itemImprovement.get(), bench);
}

TEST_F(CraftActionTest, AnExplicitListOfAmounts) {
    // The list replaces the item's own price: 5 food becomes a load of 4 and a queued 1, with no
    // building material asked for.
    EXPECT_EQ(Run({{"type", "workbench"}, {"resources", {{{"resourceType", "food"}, {"count", 5}}}}}), "");
    EXPECT_THAT(Required(a), ElementsAre(FloatEq(4)));
    EXPECT_EQ(a->requiredList[0]->resourceType, ResourceType::food);
    EXPECT_THAT(QueueOf(a->managerParams->collectResourceTask), ElementsAre(FloatEq(1)));
}

TEST_F(CraftActionTest, BadArgumentsAreReportedAndOrderNothing) {
    struct Case {
        nlohmann::json args;
        const char* error;
    };
    // "spoon" is no ResourceType at all, while "garage" is a valid one that has no item in this
    // scene. The "/0" in the last two errors is the index of the bad list entry.
    const Case cases[] = {
        {nlohmann::json::object(), "needs \"id\", \"type\" or \"item\""},
        {{{"type", "spoon"}}, "unknown ResourceType \"spoon\""},
        {{{"type", "garage"}}, "no craft item of type \"garage\""},
        {{{"id", "Nope"}}, "no craft item with id \"Nope\""},
        {{{"id", 3}}, "\"id\" must be"},
        {{{"item", "Nope"}}, "no craft item with id or type \"Nope\""},
        {{{"type", "axe"}, {"resources", 5}}, "\"resources\" must be a list"},
        {{{"type", "axe"}, {"resources", {{{"resourceType", "gold"}, {"count", 1}}}}}, "\"resources\"/0: unknown ResourceType"},
        {{{"type", "axe"}, {"resources", {{{"count", 1}}}}}, "\"resources\"/0: expected"},
    };
    for (const Case& c : cases) {
        EXPECT_THAT(Run(c.args), HasSubstr(c.error)) << c.args.dump();
        // The cases share one scene, so this is checked after each of them to show which one
        // placed an order.
        EXPECT_EQ(a->managerParams, nullptr) << c.args.dump();
    }
    EXPECT_FALSE(bench->isInImproveProgress);
}

TEST_F(CraftActionTest, NeedsAScheduler) {
    // Removed at once, with no engine step needed before the order is tried.
    scene().DestroyImmediate(rm->gameObject());
    EXPECT_THAT(Run({{"type", "workbench"}}), HasSubstr("no task scheduler"));
}

}  // namespace
}  // namespace ash::test
