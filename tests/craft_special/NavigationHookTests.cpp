// Buildings that change the walkable area ask for a navigation refresh once their level
// has risen; the others leave the navigation mesh alone.
#include "craft/Bedroom.h"
#include "craft/CraftNavigation.h"
#include "craft/Farm.h"
#include "craft/KPP.h"
#include "craft/SimpleCraftItem.h"
#include "tests/craft_special/SpecialTestSupport.h"

namespace ash::test {
namespace {

// Returns the base pointer so that each instantiation has the same function type and fits
// HookCase::make.
template <class T>
ItemImprovement* Make(GameObject* go) {
    T* item = go->AddComponent<T>();
    item->SOData = ItemSO(ResourceType::workbench);
    return item;
}

struct HookCase {
    const char* name;
    ItemImprovement* (*make)(GameObject*);
    // The collectNewColliders arguments expected, in call order: {true} is exactly one refresh, an
    // empty list none.
    std::vector<bool> calls;
};

class NavigationHook : public SpecialScene, public ::testing::WithParamInterface<HookCase> {};

TEST_P(NavigationHook, RefreshesAfterTheLevelRose) {
    Begin();
    GameObject* go = Object("Building", craftFolder);
    ItemImprovement* item = GetParam().make(go);
    GiveWhatItNeeds(item);
    // Must sit on the building's own object, because the double reads the level through
    // GetComponent on the object it belongs to.
    auto* helper = go->AddComponent<FakeGeometryHelper>();
    End();

    Complete(item);

    EXPECT_EQ(item->level, 1);
    EXPECT_EQ(helper->calls, GetParam().calls);
    // A refresh made before the level rose would have recorded 0. For kinds without a refresh the
    // list is empty and the loop checks nothing.
    for (int levelSeen : helper->levelsAtCall) EXPECT_EQ(levelSeen, 1);
}

INSTANTIATE_TEST_SUITE_P(Kinds, NavigationHook,
                         ::testing::Values(HookCase{"SimpleCraftItem", &Make<SimpleCraftItem>, {true}},
                                           HookCase{"KPP", &Make<KPP>, {true}},
                                           HookCase{"Bedroom", &Make<Bedroom>, {}},
                                           HookCase{"Farm", &Make<Farm>, {}}),
                         [](const ::testing::TestParamInfo<HookCase>& info) { return std::string(info.param.name); });

TEST_F(SpecialScene, BuildingWithoutGeometryHelperLevelsUpWithoutRefresh) {
    Begin();
    auto* item = AddItem<SimpleCraftItem>("Workbench", ResourceType::workbench);
    End();
    // Called directly to check the result: false when the object has no helper. Completing the
    // item then shows that the level still rises.
    EXPECT_FALSE(UpdateNavigationAfterLevelUp(*item));
    Complete(item);
    EXPECT_EQ(item->level, 1);
}

}  // namespace
}  // namespace ash::test
