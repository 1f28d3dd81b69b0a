// What one requirement still needs, and the 2-decimal rounding of amounts.
#include <gmock/gmock.h>

#include "SchedulerTestSupport.h"

namespace ash::test {
namespace {

TEST(Round2Test, RoundsToTwoDecimalsWithHalvesToEven) {
    struct Case {
        float in;
        float out;
    };
    const Case cases[] = {
        {10.0f, 10.0f},  {2.5f, 2.5f},   {0.125f, 0.12f}, {0.375f, 0.38f}, {0.625f, 0.62f},
        {0.875f, 0.88f}, {3.333f, 3.33f}, {3.336f, 3.34f}, {-1.234f, -1.23f}, {0.0f, 0.0f},
        // the float nearest 2.675 lies below it, as a double shows
        {2.675f, 2.67f},
    };
    for (const Case& c : cases) EXPECT_FLOAT_EQ(ResourceManager::Round2(c.in), c.out) << "in " << c.in;
}

class NeedTest : public SchedScene {
protected:
    SchedItem* bench = nullptr;
    StuffStorage* pantry = nullptr;   // the first storage keeping food
    StuffStorage* cellar = nullptr;   // a second one keeping food
    void SetUp() override {
        Begin();
        bench = AddItem("Workbench", ResourceType::workbench, {}, 1);
        pantry = AddStorage("Pantry", ResourceType::foodStorage, {ResourceType::food}, 50);
        cellar = AddStorage("Cellar", ResourceType::foodStorage, {ResourceType::food}, 50);
        End();
    }
    float NeedFor(ItemImprovement* item, ResourceType type, float price, float* written = nullptr) {
        CollectablesItemCount c(type, price);
        const float need = rm->HowMuchResourceNeedCollectForTask(c, item);
        if (written) *written = c.count;
        return need;
    }
};

TEST_F(NeedTest, AnOrdinaryItemNeedsThePriceMinusWhatWasDelivered) {
    bench->collectedList.push_back({ResourceType::buildingMaterial, 3.004f});
    float written = 0;
    EXPECT_FLOAT_EQ(NeedFor(bench, ResourceType::buildingMaterial, 10, &written), 7.0f);
    EXPECT_FLOAT_EQ(written, 10 - 3.004f);  // written back before rounding
    EXPECT_FLOAT_EQ(NeedFor(bench, ResourceType::buildingMaterial, 2, &written), 0);
    EXPECT_LT(written, 0);
    EXPECT_FLOAT_EQ(NeedFor(bench, ResourceType::parts, 5), 5);
}

TEST_F(NeedTest, AStorageCountsDeliveriesOnlyForTypesItDoesNotKeep) {
    pantry->collectedList.push_back({ResourceType::buildingMaterial, 4});
    EXPECT_FLOAT_EQ(NeedFor(pantry, ResourceType::buildingMaterial, 10), 6);
    EXPECT_FLOAT_EQ(NeedFor(pantry, ResourceType::buildingMaterial, 3), 0);
}

TEST_F(NeedTest, AStoragePaysItsOwnUpgradePartlyFromItsStock) {
    pantry->collectedList.push_back({ResourceType::food, 3});
    pantry->AddInProcessCollectingResourceCount(ResourceType::food, 2);
    EXPECT_FLOAT_EQ(NeedFor(pantry, ResourceType::food, 10), 5);  // 10 − 3 held − 2 on the way
    pantry->collectedList[0].count = 30;
    EXPECT_FLOAT_EQ(NeedFor(pantry, ResourceType::food, 10), 0);  // never below 0
    EXPECT_FLOAT_EQ(NeedFor(pantry, ResourceType::food, 0), 0);
    // the second storage keeping food pays the full price: the first one is the stock
    cellar->collectedList.push_back({ResourceType::food, 40});
    EXPECT_FLOAT_EQ(NeedFor(cellar, ResourceType::food, 10.004f), 10);
}

TEST_F(NeedTest, AStorageOrderIsPartlyPaidFromStock) {
    SetCapacity(ResourceType::food, 4);
    // the scene is loaded: a survivor joins Main's list by hand
    auto* a = scene().CreateObject("A")->AddComponent<FakeCollector>();
    a->SOData = collectorSO;
    a->isEnable = true;
    mainCtx->resourceCollectorsList.emplace_back(a);
    pantry->SOData->needForCraftList = {Need(ResourceType::food, 9)};
    pantry->SOData->collectorsCount = 1;
    pantry->collectedList.push_back({ResourceType::food, 4});
    auto task = BuildCraftTask(pantry);
    rm->AddNewResourceTask(task, nullptr);
    // 9 − 4 in stock = 5: portions 4 and 1
    EXPECT_THAT(Required(a), ::testing::ElementsAre(::testing::FloatEq(4)));
    EXPECT_THAT(QueueOf(task), ::testing::ElementsAre(::testing::FloatEq(1)));
}

}  // namespace
}  // namespace ash::test
