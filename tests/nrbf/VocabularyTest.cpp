// The enumerations' names (used as keys by the game and by `save show --names`) and the
// dictionary's enumeration order (the order the save file keeps).

#include <gtest/gtest.h>

#include "core/vocabulary/Enums.h"
#include "persistence/Dictionary.h"

namespace ash {
namespace {

// Checks one enumeration both ways: value to name, name back to value, and the lookup that takes
// the type's name as text. It expects the members to run from 0 to count - 1 without gaps. A
// failed assert returns from this helper and not from the test, so the enumerations after it are
// still checked.
template <typename E>
void ExpectNamesRoundTrip(size_t count) {
    ASSERT_EQ(EnumTraits<E>::count, count);
    for (size_t i = 0; i < count; ++i) {
        auto e = static_cast<E>(static_cast<int32_t>(i));
        auto name = EnumName(e);
        ASSERT_FALSE(name.empty()) << i;
        EXPECT_EQ(EnumFromName<E>(name), e) << name;
        EXPECT_EQ(EnumMemberName(EnumTraits<E>::typeName, static_cast<int32_t>(i)), name);
    }
    // The values just outside the range have no name: for ResourceType, with its 47 members, these
    // are 47 and -1.
    EXPECT_TRUE(EnumName(static_cast<E>(static_cast<int32_t>(count))).empty());
    EXPECT_TRUE(EnumName(static_cast<E>(-1)).empty());
}

// The sizes are written out by hand, so adding or removing a member fails here until its number is
// changed too.
TEST(Enums, EveryMemberHasItsNameAndBack) {
    ExpectNamesRoundTrip<ResourceType>(47);
    ExpectNamesRoundTrip<CollectorActionType>(11);
    ExpectNamesRoundTrip<CollectAnimationType>(12);
    ExpectNamesRoundTrip<ResourceProducerType>(6);
    ExpectNamesRoundTrip<PathBlockType>(4);
    ExpectNamesRoundTrip<SoundType>(36);
    ExpectNamesRoundTrip<TimerMode>(2);
    ExpectNamesRoundTrip<AdsPlacementType>(7);
    ExpectNamesRoundTrip<TrasportTargetType>(2);
    ExpectNamesRoundTrip<TransportManagerType>(2);
}

TEST(Enums, NamesAreSpelledAsTheGameSpellsThem) {
    struct Case {
        std::string_view name;
        int32_t value;
    };
    const Case resources[] = {{"none", 0},          {"backPack", 3},         {"kpp", 25},   {"trainFillFood", 39},
                              {"movementSpeed", 43}, {"unacceptable", 46}, {"bat", 45}};
    for (const auto& c : resources) EXPECT_EQ(ToString(static_cast<ResourceType>(c.value)), c.name);
    EXPECT_EQ(EnumName(CollectAnimationType::BatKick), "BatKick");
    EXPECT_EQ(EnumName(SoundType::openContainerWithDynamiteFinished), "openContainerWithDynamiteFinished");
    EXPECT_EQ(static_cast<int32_t>(SoundType::kickZombie), 35);
    EXPECT_EQ(EnumTraits<TrasportTargetType>::typeName, "TrasportTargetType");
    EXPECT_FALSE(EnumFromName<ResourceType>("Food").has_value());  // names match exactly
    EXPECT_TRUE(EnumMemberName("NoSuchEnum", 0).empty());
}

TEST(Enums, ToStringOfAValueOutsideTheEnumerationIsTheNumber) {
    EXPECT_EQ(ToString(static_cast<ResourceType>(99)), "99");
    EXPECT_EQ(ToString(static_cast<ResourceType>(-3)), "-3");
    // The second conversion runs before the first text is compared, so one buffer reused for both
    // would show up here as 5678.
    auto first = ToString(static_cast<ResourceType>(1234));
    ToString(static_cast<ResourceType>(5678));
    EXPECT_EQ(first, "1234");  // earlier texts stay valid
}

TEST(Dictionary, EnumeratesInAdditionOrderReusingTheLastFreedSlot) {
    Dictionary<int, float> d;
    for (int k : {5, 1, 9, 3}) d.Add(k, static_cast<float>(k));
    EXPECT_FALSE(d.Add(1, 0.0f));
    // The four keys sit in slots 0 to 3. Removing 1 frees slot 1, then removing 9 frees slot 2.
    // The last one freed is taken first, so 7 goes to slot 2 and 8 to slot 1, and the order
    // becomes 5, 8, 7, 3.
    EXPECT_TRUE(d.Remove(1));
    EXPECT_TRUE(d.Remove(9));
    EXPECT_FALSE(d.Remove(9));
    d.Set(7, 7.0f);   // takes the slot 9 left
    // The key is missing at this point, so operator[] adds it at zero and the sum is 8.
    d[8] += 8.0f;     // takes the slot 1 left
    d.Set(5, 50.0f);  // an existing key keeps its place
    std::vector<std::pair<int, float>> expected = {{5, 50.0f}, {8, 8.0f}, {7, 7.0f}, {3, 3.0f}};
    EXPECT_EQ(d.Entries(), expected);
    EXPECT_EQ(d.Count(), 4);
    ASSERT_TRUE(d.TryGetValue(8).has_value());
    EXPECT_FALSE(d.TryGetValue(1).has_value());
    d.Clear();
    d.Add(2, 2.0f);
    EXPECT_EQ(d.Entries(), (std::vector<std::pair<int, float>>{{2, 2.0f}}));
}

}  // namespace
}  // namespace ash
