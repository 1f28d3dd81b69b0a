// Train fillings count a level only when filled to the unit.
#include "craft/TrainFillCraftItem.h"
#include "tests/craft_special/SpecialTestSupport.h"
#include "tests/support/LogClaims.h"

namespace ash::test {
namespace {

// One fuel delivery against a price of 100, and the level the item must have once it completes.
struct FillCase {
    const char* name;
    float delivered;
    int levelAfter;
};

class TrainFill : public SpecialScene, public ::testing::WithParamInterface<FillCase> {};

TEST_P(TrainFill, KeepsTheLevelOnlyWhenFilledExactly) {
    Begin();
    auto* fill = AddItem<TrainFillCraftItem>("TrainFillFuel", ResourceType::trainFillFuel, 0,
                                             {Need(ResourceType::fuel, 100), Need(ResourceType::parts, 3)});
    End();
    fill->ReceiveResource(ResourceType::fuel, GetParam().delivered, true);
    // The parts are paid in full in every case, so the fuel amount alone decides the level.
    fill->ReceiveResource(ResourceType::parts, 3, true);

    Complete(fill);

    EXPECT_EQ(fill->level, GetParam().levelAfter);
    // Progress ends even when the level is not gained; a short or excess filling must not leave
    // the item stuck in assembling.
    EXPECT_FALSE(fill->isInImproveProgress);
    // what was delivered stays in the filling either way
    EXPECT_EQ(fill->GetAlreadyCollectedResource(ResourceType::fuel), GetParam().delivered);
    EXPECT_EQ(fill->GetAlreadyCollectedResource(ResourceType::parts), 3.0f);
}

// Half a unit to either side of 100 gives level 0, so neither rounding nor an "at least"
// comparison would pass. These amounts are exact in a float, which lets the test compare them with
// EXPECT_EQ.
INSTANTIATE_TEST_SUITE_P(Fillings, TrainFill,
                         ::testing::Values(FillCase{"Short", 99.5f, 0}, FillCase{"Exact", 100.0f, 1},
                                           FillCase{"Over", 100.5f, 0}, FillCase{"Nothing", 0.0f, 0}),
                         [](const ::testing::TestParamInfo<FillCase>& info) { return std::string(info.param.name); });

TEST_F(SpecialScene, TrainFillCompletionStillRaisesItsEvents) {
    Begin();
    auto* fill = AddItem<TrainFillCraftItem>("TrainFillFood", ResourceType::trainFillFood, 0, {Need(ResourceType::food, 10)});
    End();
    // 4 of 10 units: too little for the level, yet the completion event must still be raised
    // exactly once.
    fill->ReceiveResource(ResourceType::food, 4, true);
    int completions = 0;
    struct Counter {
        int* n;
        void Heard(ItemImprovement*) { ++*n; }
    } counter{&completions};
    fill->OnAssemblingCompleteSendItem.Subscribe(&counter, &Counter::Heard);
    Complete(fill);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(fill->level, 0);
}

TEST_F(SpecialScene, TrainFillWithoutRequirementKeepsItsLevelAndSaysWhy) {
    Begin();
    // No Need is given, so there is no amount to measure the filling against; the level gained
    // stays and the log tells why.
    auto* fill = AddItem<TrainFillCraftItem>("TrainFillFood", ResourceType::trainFillFood, 0);
    End();
    Complete(fill);
    EXPECT_EQ(fill->level, 1);
    ExpectLogged("no requirement");
}

}  // namespace
}  // namespace ash::test
