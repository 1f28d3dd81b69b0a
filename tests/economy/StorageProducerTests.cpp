// The storage's stock dispenser: what it offers and how it hands stock out.
#include <gmock/gmock.h>

#include "SchedulerTestSupport.h"

namespace ash::test {
namespace {

class StorageProducerTest : public SchedScene {
protected:
    StuffStorage* pantry = nullptr;
    StorageResourceProducer* dispenser = nullptr;
    std::vector<std::pair<float, float>> portions;
    void SetUp() override {
        Begin();
        pantry = AddStorage("Pantry", ResourceType::foodStorage, {ResourceType::food}, 10);
        dispenser = pantry->gameObject()->AddComponent<StorageResourceProducer>();
        dispenser->SOData = ProducerSO("PantrySO", 0, {Output(ResourceType::food, 5, 100, 2.0f),
                                                       Output(ResourceType::parts, 5, 100, 2.0f)});
        dispenser->isEnable = true;
        End();
    }
    void Take(ResourceType type, float asked) {
        dispenser->GetResource(type, asked, [this](float g, float r) { portions.emplace_back(g, r); }, nullptr);
    }
};

TEST_F(StorageProducerTest, FindsItsStorageAtCreation) { EXPECT_EQ(dispenser->storage.get(), pantry); }

TEST_F(StorageProducerTest, GivesTheStockAtOnceAndReportsTheStockBeforeTheTake) {
    pantry->collectedList.push_back({ResourceType::food, 3});
    Take(ResourceType::food, 1);  // what is asked is not consulted
    ASSERT_EQ(portions.size(), 1u);  // no produce time
    EXPECT_FLOAT_EQ(portions[0].first, 3);
    EXPECT_FLOAT_EQ(portions[0].second, 3);
    EXPECT_FLOAT_EQ(pantry->GetStorageFillingSpace(ResourceType::food), 0);
    Take(ResourceType::food, 1);
    ASSERT_EQ(portions.size(), 2u);
    EXPECT_FLOAT_EQ(portions[1].first, 0);
    EXPECT_FLOAT_EQ(portions[1].second, 0);
    // it never runs dry as a producer
    EXPECT_TRUE(dispenser->isEnable);
    EXPECT_TRUE(dispenser->gameObject()->activeSelf());

    pantry->collectedList[0].count = 12;
    Take(ResourceType::food, 1);
    EXPECT_FLOAT_EQ(portions[2].first, 5);
    EXPECT_FLOAT_EQ(portions[2].second, 12);
    EXPECT_FLOAT_EQ(pantry->GetStorageFillingSpace(ResourceType::food), 7);
}

TEST_F(StorageProducerTest, OffersOnlyKeptTypesWithAUnitOfFreeStock) {
    EXPECT_FALSE(dispenser->CanProduce(ResourceType::food));  // empty
    pantry->collectedList.push_back({ResourceType::food, 0.5f});
    EXPECT_FALSE(dispenser->CanProduce(ResourceType::food));
    pantry->collectedList[0].count = 2;
    EXPECT_TRUE(dispenser->CanProduce(ResourceType::food));
    pantry->ReserveResource(ResourceType::food, 1.5f);  // set aside for a path block
    EXPECT_FALSE(dispenser->CanProduce(ResourceType::food));
    pantry->collectedList.push_back({ResourceType::parts, 9});
    EXPECT_FALSE(dispenser->CanProduce(ResourceType::parts));  // not a kept type
    pantry->reservedResourcePair.clear();
    dispenser->SetEnable(false);
    EXPECT_FALSE(dispenser->CanProduce(ResourceType::food));
}

TEST_F(StorageProducerTest, AnEmptyStorageOffersNothingUntilSwitchedOnWithStock) {
    EXPECT_TRUE(rm->activeResourceProducersList.empty());
    pantry->collectedList.push_back({ResourceType::food, 4});
    dispenser->SetEnable(true);
    ASSERT_EQ(rm->activeResourceProducersList.size(), 1u);
    EXPECT_EQ(rm->activeResourceProducersList[0].first, ResourceType::food);
}

// A survivor that takes again from inside the callback must not recurse without bound
// when the stock gives nothing.
TEST_F(StorageProducerTest, TakesFromInsideTheCallbackDoNotRecurseWithoutBound) {
    int calls = 0;
    std::function<void(float, float)> again;
    again = [&](float, float) {
        if (++calls < 200) dispenser->GetResource(ResourceType::food, 1, again, nullptr);
    };
    dispenser->GetResource(ResourceType::food, 1, again, nullptr);
    EXPECT_LT(calls, 200);  // the deep ones wait for later frames
    engine.RunFor(10.0);
    EXPECT_EQ(calls, 200);
}

}  // namespace
}  // namespace ash::test
