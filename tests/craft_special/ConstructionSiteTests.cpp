// The construction-site look of unbuilt items: which kinds show it, which children stay,
// which stage appears; the storage-item markers; the backpack's unsupported question.
#include <functional>

#include "craft/BackPack.h"
#include "craft/Bedroom.h"
#include "craft/Farm.h"
#include "craft/HumanCraft.h"
#include "craft/KPP.h"
#include "craft/SimpleCraftItem.h"
#include "craft/SimpleCraftItemStorageItem.h"
#include "craft/TrainFillCraftItem.h"
#include "tests/craft_special/SpecialTestSupport.h"
#include "tests/support/LogClaims.h"

namespace ash::test {
namespace {

/// What the "Level 0" children look like after the call.
struct Look {
    bool scaffold;  ///< a plain child
    bool sign;      ///< a child tagged "DontHideOnStart"
    // Expected when a real resource type arrives.
    bool craftStage;
    // Expected when the call passes "none", meaning ordered but not yet supplied.
    bool preCraftStage;
};
// Equal to the starting state that the test sets up, so it means the call changed nothing.
constexpr Look kUntouched{true, true, false, false};
// The plain child goes, the tagged one stays.
constexpr Look kKeepTagged{false, true, true, false};
constexpr Look kKeepTaggedRequested{false, true, false, true};
// Here the tag gives no protection: both ordinary children disappear.
constexpr Look kAllHidden{false, false, true, false};
constexpr Look kAllHiddenRequested{false, false, false, true};

// Gives every kind the same signature, so that a plain function pointer can stand in the case
// table.
template <class T>
ItemImprovement* Make(GameObject* go, bool flag) {
    T* item = go->AddComponent<T>();
    item->SOData = ItemSO(ResourceType::workbench);
    // Decided at compile time: a kind without this member skips the assignment, and the flag in
    // its table row then has no effect.
    if constexpr (requires { &T::isShowLevelStudies; }) item->isShowLevelStudies = flag;
    return item;
}

struct SiteCase {
    const char* name;
    ItemImprovement* (*make)(GameObject*, bool);
    bool isShowLevelStudies;
    int level;
    // "none" asks for the order look, any other type for the delivery look.
    ResourceType arriving;
    Look expected;
};

class ConstructionSite : public SpecialScene, public ::testing::WithParamInterface<SiteCase> {};

TEST_P(ConstructionSite, ShowsTheLookItsKindAllows) {
    const SiteCase& c = GetParam();
    Begin();
    GameObject* go = Object("Item", craftFolder);
    GameObject* site = Object("Level 0", go);
    Object("CraftStage", site, false);
    Object("PreCraftStage", site, false);
    Object("Scaffold", site);
    // The tag is the only thing that sets this child apart from the scaffold.
    Object("Sign", site)->SetTag("DontHideOnStart");
    Object("Level 1", go, false);
    ItemImprovement* item = c.make(go, c.isShowLevelStudies);
    // Set before End(), so the item starts up at its final level.
    item->level = c.level;
    GiveWhatItNeeds(item);
    End();

    // The one call under test. Everything checked below is compared with the state built above.
    item->ImproveLevelWithResource(c.arriving);

    // Reads the child's own flag, so the answer holds even when the site itself is hidden, as it
    // is for built items.
    auto shown = [&](const char* name) { return site->transform()->Find(name)->gameObject()->activeSelf(); };
    EXPECT_EQ(shown("Scaffold"), c.expected.scaffold);
    EXPECT_EQ(shown("Sign"), c.expected.sign);
    EXPECT_EQ(shown("CraftStage"), c.expected.craftStage);
    EXPECT_EQ(shown("PreCraftStage"), c.expected.preCraftStage);
    // a built item keeps its level look
    EXPECT_EQ(site->activeSelf(), c.level <= 0);
}

// Three behaviours appear. The simple item and the bedroom spare the tagged child, the farm and
// the KPP hide it too, and the remaining kinds leave the site alone. The bedroom row passes false
// and still changes its look, whereas the simple item, the farm and the KPP do so only with the
// flag set. Level 1 gives the untouched look even for kinds that would otherwise change.
INSTANTIATE_TEST_SUITE_P(
    Kinds, ConstructionSite,
    ::testing::Values(
        SiteCase{"SimpleCraftItemResources", &Make<SimpleCraftItem>, true, 0, ResourceType::parts, kKeepTagged},
        SiteCase{"SimpleCraftItemRequested", &Make<SimpleCraftItem>, true, 0, ResourceType::none, kKeepTaggedRequested},
        SiteCase{"SimpleCraftItemWithoutStudies", &Make<SimpleCraftItem>, false, 0, ResourceType::parts, kUntouched},
        SiteCase{"SimpleCraftItemBuilt", &Make<SimpleCraftItem>, true, 1, ResourceType::parts, kUntouched},
        SiteCase{"BedroomAlways", &Make<Bedroom>, false, 0, ResourceType::buildingMaterial, kKeepTagged},
        SiteCase{"BedroomBuilt", &Make<Bedroom>, false, 1, ResourceType::buildingMaterial, kUntouched},
        SiteCase{"FarmHidesTaggedToo", &Make<Farm>, true, 0, ResourceType::food, kAllHidden},
        SiteCase{"FarmWithoutStudies", &Make<Farm>, false, 0, ResourceType::food, kUntouched},
        SiteCase{"KPPRequested", &Make<KPP>, true, 0, ResourceType::none, kAllHiddenRequested},
        SiteCase{"KPPWithoutStudies", &Make<KPP>, false, 0, ResourceType::none, kUntouched},
        SiteCase{"StorageItem", &Make<SimpleCraftItemStorageItem>, true, 0, ResourceType::parts, kUntouched},
        SiteCase{"TrainFill", &Make<TrainFillCraftItem>, true, 0, ResourceType::fuel, kUntouched},
        SiteCase{"HumanCraft", &Make<HumanCraft>, true, 0, ResourceType::food, kUntouched},
        SiteCase{"BackPack", &Make<BackPack>, true, 0, ResourceType::parts, kUntouched}),
    [](const ::testing::TestParamInfo<SiteCase>& info) { return std::string(info.param.name); });

TEST_F(SpecialScene, ItemWithoutLevelZeroChildShowsNothing) {
    Begin();
    GameObject* go = Object("Item", craftFolder);
    // Sits directly under the item, not under a "Level 0" object, so hiding must not reach it.
    GameObject* other = Object("Scaffold", go);
    auto* item = go->AddComponent<SimpleCraftItem>();
    item->isShowLevelStudies = true;
    End();

    item->ImproveLevelWithResource(ResourceType::parts);
    EXPECT_TRUE(other->activeSelf());
    // A missing site is a normal case and leaves no message, unlike a missing stage inside an
    // existing site.
    EXPECT_FALSE(Logged("Level 0"));
}

TEST_F(SpecialScene, MissingStageChildIsReported) {
    Begin();
    GameObject* go = Object("Workbench", craftFolder);
    GameObject* site = Object("Level 0", go);
    // Only the delivery stage exists, while the call below asks for the other one.
    Object("CraftStage", site, false);
    auto* item = go->AddComponent<SimpleCraftItem>();
    item->isShowLevelStudies = true;
    End();

    item->ImproveLevelWithResource(ResourceType::none);
    ExpectLogged("PreCraftStage");
    // The stage that does exist is not shown as a substitute.
    EXPECT_FALSE(site->transform()->Find("CraftStage")->gameObject()->activeSelf());
}

TEST_F(SpecialScene, StorageItemMarkerIsCarriedByFarmAndStorageItemOnly) {
    Begin();
    auto* simple = AddItem<SimpleCraftItem>("Simple", ResourceType::workbench);
    auto* storageItem = AddItem<SimpleCraftItemStorageItem>("Axe", ResourceType::axe);
    auto* backPack = AddItem<BackPack>("BackPack", ResourceType::backPack);
    auto* bedroom = AddItem<Bedroom>("Bedroom", ResourceType::bedroom);
    auto* farm = AddItem<Farm>("Farm", ResourceType::farm);
    auto* human = AddItem<HumanCraft>("Human", ResourceType::human);
    auto* kpp = AddItem<KPP>("KPP", ResourceType::kpp);
    auto* fill = AddItem<TrainFillCraftItem>("Fill", ResourceType::trainFillFuel);
    // Only these three are given extra objects, and that has to happen before the first frame.
    for (ItemImprovement* item : std::vector<ItemImprovement*>{bedroom, farm, kpp}) GiveWhatItNeeds(item);
    End();

    EXPECT_TRUE(storageItem->IsIStorageItem());
    EXPECT_TRUE(farm->IsIStorageItem());
    // The type name is added to the failure text, since the loop would otherwise not tell which
    // kind failed.
    for (ItemImprovement* item : std::vector<ItemImprovement*>{simple, backPack, bedroom, human, kpp, fill})
        EXPECT_FALSE(item->IsIStorageItem()) << item->TypeName();
}

TEST_F(SpecialScene, BackPackAnswersItsLevelQuestionAsUnsupported) {
    Begin();
    auto* backPack = AddItem<BackPack>("BackPack", ResourceType::backPack, 2);
    End();
    // The answer is false and comes with a log entry, so a caller gets a usable value and not an
    // exception.
    EXPECT_FALSE(backPack->CanIImproveLevel(nullptr));
    ExpectLogged("not implemented");
}

}  // namespace
}  // namespace ash::test
