/*
 * Tests the queries and events of Main over a small scene of craft items, storages and collectors,
 * and the icon and prefab lookups of SharedObjects. The fixture opens a scene batch, creates a
 * craft folder and Main, and leaves the batch open while a test adds its objects. Finish closes
 * the batch, after which Main's lists are filled and can be queried. Most tests then check return
 * values directly, while those about coroutines and effects also advance the engine's time. The
 * SharedObjects test builds its own engine and uses no batch.
 */
#include <gtest/gtest.h>

#include "CoreTestSupport.h"
#include "craft/StuffStorage.h"
#include "economy/ResourceProducerSO.h"
#include "tests/support/LogClaims.h"

namespace ash {
namespace {

using namespace test;

/// A scene with Main, a craft folder and whatever the test adds to it before Main's
/// creation step.
struct MainFixture : ::testing::Test {
    Engine engine;
    // The scene creates both objects, and the fixture keeps plain pointers to them without
    // deleting them.
    Main* main = nullptr;
    GameObject* folder = nullptr;
    // Returns with the batch still open, so every test has to call Finish before it relies on
    // Main's lists.
    void SetUp() override {
        engine.log().SetEcho(false);
        engine.scene().BeginBatch();
        folder = engine.scene().CreateObject("Craft");
        main = engine.scene().CreateObject("Main")->AddComponent<Main>();
        // Set while the batch is open, so the folder is known by the time Main gathers the items
        // below it.
        main->craftFolder = folder->transform();
        AddManagers(engine.scene());
    }
    // Call it once, after adding whatever Main should gather, because it pairs with the BeginBatch
    // in SetUp.
    void Finish() { engine.scene().EndBatch(); }
    // Places the item directly in the craft folder unless a parent is given. The price data starts
    // at 10 and grows by a factor of 1.5 per level, and level 0 stands for an item not built yet.
    template <class T = TestItem>
    T* AddItem(const char* name, ResourceType type, int level, Transform* parent = nullptr) {
        T* item = engine.scene().CreateObject(name, parent ? parent : folder->transform())->AddComponent<T>();
        item->SOData = CraftAsset(type, 10, 1.5f);
        item->level = level;
        return item;
    }
    // What the storage accepts comes from the kept list. Its craftItem is foodStorage and its
    // capacity 10 whatever the arguments, so tests tell storages apart by name and kept types.
    StuffStorage* AddStorage(const char* name, std::vector<ResourceType> kept, int level) {
        auto* s = engine.scene().CreateObject(name, folder->transform())->AddComponent<StuffStorage>();
        s->SOData = std::make_shared<StorageSO>();
        s->SOData->craftItem = ResourceType::foodStorage;
        s->SOData->capacity = 10;
        s->resourceTypeList = std::move(kept);
        s->level = level;
        return s;
    }
    // The base capacities are 4 for building material and 3 for parts, and the backpack tests
    // derive their numbers from these.
    TestCollector* AddCollector(const char* name) {
        auto* c = engine.scene().CreateObject(name)->AddComponent<TestCollector>();
        c->SOData = std::make_shared<CollectorSO>();
        c->SOData->levelCollectingList = {{ResourceType::buildingMaterial, 4}, {ResourceType::parts, 3}};
        return c;
    }
};

// The price is the base count times one factor per step up to the level, rounded up once at the
// end. Level 3 shows it: 10 * 1.5 * 1.5 * 1.5 = 33.75 gives 34, whereas rounding at each step
// would go 15, 23, 35.
TEST_F(MainFixture, CraftPricePerLevelWithGrowthAndOverrides) {
    Finish();
    struct Case {
        std::vector<CoefOverride> overrides;
        float multiplier;
        std::vector<float> pricesByLevel;
    };
    // An override is numbered one above the level whose factor it replaces. {1, 2.0} changes the
    // starting factor, so level 0 costs 20 and the later levels still grow by 1.5. {3, 3.0}
    // changes only the step to level 2: 15 * 3 = 45, and level 3 goes on from there with 45 * 1.5
    // = 67.5, rounded up to 68.
    for (const Case& c : {Case{{}, 1.0f, {10, 15, 23, 34}},
                          Case{{{1, 2.0f}}, 1.0f, {20, 30, 45}},             // replaces c0 only
                          Case{{{3, 3.0f}}, 1.0f, {10, 15, 45, 68}},         // replaces the factor of step 2 only
                          Case{{{3, 3.0f}, {3, 9.0f}}, 1.0f, {10, 15, 45}},  // the first override wins
                          Case{{}, 2.0f, {20, 30, 45}}}) {
        SCOPED_TRACE(::testing::Message() << c.overrides.size() << " overrides, multiplier " << c.multiplier);
        auto so = CraftAsset(ResourceType::axe, 10, 1.5f);
        so->craftParams.coefOverridesList = c.overrides;
        // The multiplier is applied before rounding: at level 2 it makes 22.5 * 2 = 45, while
        // doubling the rounded 23 would give 46.
        main->priceMultiplier = c.multiplier;
        // The level comes from the argument and the item is null, so a price can be asked for
        // without any item in the scene.
        for (size_t level = 0; level < c.pricesByLevel.size(); ++level)
            EXPECT_EQ(main->GetCraftPrice(ResourceType::buildingMaterial, so.get(), static_cast<int>(level), nullptr),
                      c.pricesByLevel[level])
                << "level " << level;
        EXPECT_EQ(main->GetCraftPrice(ResourceType::food, so.get(), 0, nullptr), 0.0f);  // not asked for
    }
}

// The hook works on the unrounded price: 10 * 1.5 = 15 is halved to 7.5 and only then rounded up
// to 8. It also receives the item the caller passed, so a discount can depend on it.
TEST_F(MainFixture, CraftPricePassesTheRecalculatorHook) {
    struct Discount : ICountRecalculator {
        ItemImprovement* seen = nullptr;
        float Recalculate(ResourceType, float baseCount, ItemImprovement* item) override {
            seen = item;
            return baseCount * 0.5f;
        }
    };
    TestItem* axe = AddItem("Axe", ResourceType::axe, 1);
    Finish();
    // The test keeps its own pointer to the hook so it can read seen after the call.
    auto hook = std::make_shared<Discount>();
    main->priceRecalculator = hook;
    EXPECT_EQ(main->GetCraftPrice(ResourceType::buildingMaterial, axe->SOData.get(), 1, axe), 8.0f);  // ceil(7.5)
    EXPECT_EQ(hook->seen, axe);
}

// Of five items three are gathered. Those nested in a group count as well, in tree order, while an
// inactive item and one outside the craft folder are left out.
TEST_F(MainFixture, ItemsAreCollectedPerFolderChildInOrderAndFoundByType) {
    AddItem("Axe", ResourceType::axe, 0);
    GameObject* group = engine.scene().CreateObject("Group", folder->transform());
    AddItem("Shovel", ResourceType::shovel, 1, group->transform());
    AddItem("SecondAxe", ResourceType::axe, 2, group->transform());
    TestItem* hidden = AddItem("Hidden", ResourceType::farm, 1, group->transform());
    // Switched off before Finish, because that is when the items are gathered.
    hidden->gameObject()->SetActive(false);
    TestItem* outside = engine.scene().CreateObject("Outside")->AddComponent<TestItem>();
    outside->SOData = CraftAsset(ResourceType::bedroom, 1, 1);
    Finish();

    ASSERT_EQ(main->craftObjectsList.size(), 3u);
    EXPECT_EQ(main->craftObjectsList[1]->gameObject()->name(), "Shovel");
    // The first match wins whatever its level: this Axe is at level 0 and still comes before
    // SecondAxe at level 2.
    EXPECT_EQ(main->GetCraftItemImprovement(ResourceType::axe)->gameObject()->name(), "Axe");  // the first
    EXPECT_EQ(main->HaveCraftListThisItem(ResourceType::axe), main->GetCraftItemImprovement(ResourceType::axe));
    EXPECT_EQ(main->GetCraftItemIndex(ResourceType::shovel), 1);
    EXPECT_EQ(main->GetCraftItemIndex(ResourceType::bedroom), -1);
    EXPECT_EQ(main->GetCraftItemImprovement(ResourceType::farm), nullptr);
    EXPECT_EQ(main->GetResourceType(main->craftObjectsList[2].get()), ResourceType::axe);

    // built items only, minus the excluded ones, without duplicates
    auto all = main->GetEnableCraftItems(nullptr);
    // Axe is at level 0 and drops out, which leaves Shovel and SecondAxe in list order.
    ASSERT_EQ(all.size(), 2u);
    std::vector<ItemImprovement*> except{all[0]};
    // Puts SecondAxe in the list twice. With Shovel excluded, the result must still name it once.
    main->craftObjectsList.push_back(main->craftObjectsList[2]);
    auto rest = main->GetEnableCraftItems(&except);
    ASSERT_EQ(rest.size(), 1u);
    EXPECT_EQ(rest[0]->gameObject()->name(), "SecondAxe");
}

// The yield is takeResourceCount times the tool's level: 1.5 * 3 = 4.5. Working without a tool
// yields 1, while an unbuilt tool yields 2 * 0 = 0 and is logged.
TEST_F(MainFixture, ToolYield) {
    TestItem* tool = AddItem("Crowbar", ResourceType::crowbar, 3);
    tool->SOData->takeResourceCount = 1.5f;
    TestItem* unbuilt = AddItem("Axe", ResourceType::axe, 0);
    unbuilt->SOData->takeResourceCount = 2;
    Finish();
    EXPECT_EQ(main->HowMuchToolCanTake(nullptr), 1.0f);
    EXPECT_EQ(main->HowMuchToolCanTake(tool), 4.5f);
    // Checked before the unbuilt tool is asked about, which proves that the message comes from
    // that call and not from the earlier ones.
    EXPECT_FALSE(LogHas(engine, "level = 0"));
    EXPECT_EQ(main->HowMuchToolCanTake(unbuilt), 0.0f);
    ExpectLogged("Axe level = 0");
    EXPECT_EQ(main->HowMuchProducerCanGive(2.5f, 3), 7.5f);
}

// A backpack at level 2 triples the base here: 4 becomes 12 and 3 becomes 9.
TEST_F(MainFixture, BackpackCapacityFromTheFirstSurvivorTimesBackpackLevel) {
    AddItem("BackPack", ResourceType::backPack, 2);
    TestCollector* first = AddCollector("First");
    TestCollector* second = AddCollector("Second");
    // Food is listed only for the second survivor, so a search that went past the first would find
    // it and the query below would not come back empty.
    second->SOData->levelCollectingList = {{ResourceType::food, 100}};
    Finish();
    ASSERT_EQ(main->resourceCollectorsList.size(), 2u);
    EXPECT_EQ(main->GetBackpackCapacity(ResourceType::buildingMaterial), std::optional<float>(12.0f));
    EXPECT_EQ(main->GetBackpackCapacity(ResourceType::parts), std::optional<float>(9.0f));
    // only the first survivor's data counts
    EXPECT_EQ(main->GetBackpackCapacity(ResourceType::food), std::nullopt);
    ExpectLogged("Collector doesn't have this resource capacity: food");
    (void)first;
}

// With no backpack in the folder the base is used unchanged, so parts stay at 3 and the lack of
// the item is not treated as a capacity of zero.
TEST_F(MainFixture, BackpackCapacityWithoutABackpackItemIsTheBase) {
    AddCollector("First");
    Finish();
    EXPECT_EQ(main->GetBackpackCapacity(ResourceType::parts), std::optional<float>(3.0f));
}

// Both storages keep farms, so the test can show that lookups and additions go to the first one
// and leave the other untouched.
TEST_F(MainFixture, StorageLookupsAndStorageItems) {
    StuffStorage* food = AddStorage("FoodStorage", {ResourceType::food, ResourceType::farm}, 1);
    StuffStorage* farmsToo = AddStorage("Other", {ResourceType::farm}, 1);
    TestStorageItem* farm = AddItem<TestStorageItem>("Farm", ResourceType::farm, 0);
    TestItem* bedroom = AddItem("Bedroom", ResourceType::bedroom, 1);
    Finish();
    ASSERT_EQ(main->storageList.size(), 2u);
    EXPECT_EQ(main->GetStorageWithThisResource(ResourceType::farm), food);  // the first that keeps it
    EXPECT_EQ(main->GetStorageWithThisResource(ResourceType::parts), nullptr);
    EXPECT_EQ(main->GetStorageCapacity(food), 10.0f);

    food->ReceiveResource(ResourceType::food, 5, true);
    // The amount asked for is inclusive: 5 stored units satisfy a request for 5 but not for 6.
    EXPECT_TRUE(main->HaveAnyStorageThisResource(ResourceType::food, 5));
    EXPECT_FALSE(main->HaveAnyStorageThisResource(ResourceType::food, 6));

    main->AddItemToStorage(farm, ResourceType::unknown);  // not built yet
    EXPECT_EQ(food->GetAlreadyCollectedResource(ResourceType::farm), 0.0f);
    // Raising the level is the only change between the two calls, so being built is what lets the
    // farm into the storage.
    farm->level = 1;
    main->AddItemToStorage(farm, ResourceType::unknown);
    main->AddItemToStorage(nullptr, ResourceType::farm);  // already holds one unit
    // Two calls since the farm was built leave a single unit, because a storage item is not
    // counted again once it is there.
    EXPECT_EQ(food->GetAlreadyCollectedResource(ResourceType::farm), 1.0f);
    EXPECT_EQ(farmsToo->GetAlreadyCollectedResource(ResourceType::farm), 0.0f);
    main->AddItemToStorage(bedroom, ResourceType::unknown);  // not a storage item
    EXPECT_EQ(food->GetAlreadyCollectedResource(ResourceType::bedroom), 0.0f);
}

// The five collectors differ in assignment and flags so that each mark picks a recognisable group,
// spelled out as a string of their names.
TEST_F(MainFixture, CollectorsByMark) {
    TestItem* axe = AddItem("Axe", ResourceType::axe, 1);
    TestItem* shovel = AddItem("Shovel", ResourceType::shovel, 1);
    struct Setup {
        const char* name;
        ItemImprovement* assignedTo;  // nullptr: no assignment
        bool save, enable, busy;
    };
    const Setup setups[] = {{"A", axe, true, true, true},  {"B", axe, false, true, false}, {"C", shovel, true, false, false},
                          {"D", nullptr, true, false, false}, {"E", nullptr, false, true, false}};
    for (const Setup& sp : setups) {
        TestCollector* c = AddCollector(sp.name);
        // D and E are given no managerParams at all, so the query also has to cope with collectors
        // that have no assignment.
        if (sp.assignedTo) {
            c->managerParams = std::make_shared<ResourceManagerParams>();
            c->managerParams->itemImprovement = sp.assignedTo;
        }
        c->isNeedSave = sp.save;
        c->isEnable = sp.enable;
        c->isBusy = sp.busy;
    }
    Finish();
    // Keeps two outcomes apart: no list at all reads "none", while an empty list would read as an
    // empty string.
    auto names = [&](int mark) {
        std::string out;
        auto list = main->GetCollectorsWorkOnItem(axe, mark);
        if (!list) return std::string("none");
        for (auto* c : *list) out += c->gameObject()->name();
        return out;
    };
    // Mark -1 takes everyone assigned to the axe, and 0 only A, which of the two is the busy one
    // with isNeedSave set. The other marks also return collectors with another assignment or none:
    // 1 gives those with isNeedSave, 2 those of them that are not enabled, and 3 those without
    // isNeedSave.
    EXPECT_EQ(names(-1), "AB");
    EXPECT_EQ(names(0), "A");
    EXPECT_EQ(names(1), "ACD");
    EXPECT_EQ(names(2), "CD");
    EXPECT_EQ(names(3), "BE");
    // Marks outside -1 to 3 give no list, which differs from a valid mark that matches nobody.
    EXPECT_EQ(names(4), "none");
    EXPECT_EQ(names(-2), "none");

    // Entry 0 is A, as the list follows creation order, so B is the only collector left on the
    // axe.
    main->RemoveCollectorFromList(main->resourceCollectorsList[0].get());
    EXPECT_EQ(names(-1), "B");
}

// The result copies the matching output entry except for maxProduceCount, which is the count asked
// for. With two entries for parts, the later one supplies the values.
TEST_F(MainFixture, ConvertCollectablesToProduceResourceTakesTheLastMatchingOutput) {
    Finish();
    ResourceProducerSO so;
    ProduceResource first, other, last;
    first.produceResourceType = last.produceResourceType = ResourceType::parts;
    other.produceResourceType = ResourceType::food;
    first.produceCount = 1;
    last.produceCount = 2;
    last.produceTime = 3;
    last.stopDistance = 1.5f;
    last.maxProduceCount = 99;
    last.needResource = std::make_shared<NeedResource>();
    so.itemsList = {first, other, last};
    ProduceResource r = main->ConvertCollectablesItemCountToProduceResource({ResourceType::parts, 7}, &so);
    EXPECT_EQ(r.produceResourceType, ResourceType::parts);
    EXPECT_EQ(r.produceCount, 2.0f);
    EXPECT_EQ(r.produceTime, 3.0f);
    EXPECT_EQ(r.stopDistance, 1.5f);
    // The 7 comes from the request, and the entry's own limit of 99 is not used.
    EXPECT_EQ(r.maxProduceCount, 7.0f);
    EXPECT_EQ(r.needResource, last.needResource);
    // Without a match the result is a default record, and the requested 7 is not carried over
    // either.
    ProduceResource none = main->ConvertCollectablesItemCountToProduceResource({ResourceType::axe, 7}, &so);
    EXPECT_EQ(none.produceResourceType, ResourceType::none);
    EXPECT_EQ(none.maxProduceCount, 0.0f);
}

/// Starts the context's delayed actions on itself, as callers do.
class ActionHost : public Behaviour {
    ASH_COMPONENT(ActionHost)
};

TEST_F(MainFixture, ActionCoroutineAfterDelayOrCondition) {
    Finish();
    ActionHost* host = engine.scene().CreateObject("Host")->AddComponent<ActionHost>();
    // The lambdas capture these by reference, so they must outlive any running routine. Destroying
    // the host at the end stops the last one.
    int delayed = 0, conditioned = 0;
    bool ready = false;
    host->StartCoroutine(Main::ActionCoroutine([&] { ++delayed; }, 0.5f));
    // The second argument decides what the routine waits for: a function is a condition to become
    // true, a number is a delay in seconds.
    host->StartCoroutine(Main::ActionCoroutine([&] { ++conditioned; }, std::function<bool()>([&] { return ready; })));
    host->StartCoroutine(Main::ActionCoroutine(nullptr, 0.1f));  // no action: nothing happens
    // 0.4 seconds is short of the 0.5 delay, and the next 0.2 takes the total past it.
    engine.RunFor(0.4);
    EXPECT_EQ(delayed, 0);
    engine.RunFor(0.2);
    EXPECT_EQ(delayed, 1);
    EXPECT_EQ(conditioned, 0);
    ready = true;
    // Two steps leave the routine room to notice the flag and act. The count of exactly 1 also
    // shows that it does not fire again while the condition stays true.
    engine.Step();
    engine.Step();
    EXPECT_EQ(conditioned, 1);

    // a routine stops with its behaviour
    host->StartCoroutine(Main::ActionCoroutine([&] { ++delayed; }, 0.5f));
    engine.scene().Destroy(host->gameObject());
    // Runs well past the 0.5 second delay, so a routine that survived its host would raise the
    // count to 2.
    engine.RunFor(1.0);
    EXPECT_EQ(delayed, 1);
}

// The item raises its own event, and Main passes it on through OnItemCrafted, spawns a copy of the
// effect and starts a squash of the item.
TEST_F(MainFixture, CraftedItemIsAnnouncedAndItsEffectSpawned) {
    TestItem* axe = AddItem("Axe", ResourceType::axe, 0);
    Finish();
    // The template itself is named Sparks, so finding "Sparks(Clone)" proves that a copy was made
    // from it.
    GameObject* effect = engine.scene().CreateTemplateObject("Sparks");
    main->itemCraftedPSObj = effect;
    std::vector<ItemImprovement*> heard;
    struct Listener {
        std::vector<ItemImprovement*>* heard;
        void On(ItemImprovement* i) { heard->push_back(i); }
    } listener{&heard};
    // The subscription names the listener by address, so the listener has to stay alive as long as
    // the event may be raised.
    main->OnItemCrafted.Subscribe(&listener, &Listener::On);
    // Raised by hand, which skips the assembling. The announcement and the spawn are checked
    // before the engine runs again, so both have to happen within this call.
    axe->OnAssemblingCompleteSendItem.Raise(axe);
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0], axe);
    EXPECT_NE(engine.scene().Find("Sparks(Clone)"), nullptr);
    engine.RunFor(0.05);
    EXPECT_GT(axe->transform()->localScale().y, 1.0f);  // the squash is under way
    // After 1.15 seconds in all, the copy must be gone and the scale back at 1, so repeated
    // crafting leaves neither stray effects nor a stretched item.
    engine.RunFor(1.1);
    EXPECT_EQ(engine.scene().Find("Sparks(Clone)"), nullptr);
    EXPECT_FLOAT_EQ(axe->transform()->localScale().y, 1.0f);
}

// A lookup takes the first entry of the requested type. A miss is logged with the name of that
// type and returns nullopt for an icon or a null pointer for a prefab.
TEST(SharedObjectsLookups, FirstEntryOrLoggedNone) {
    Engine e;
    e.log().SetEcho(false);
    e.scene().CreateObject("Main")->AddComponent<Main>();
    SharedObjects* so = e.scene().CreateObject("Shared")->AddComponent<SharedObjects>();
    // Axe is listed twice with different icons, so the answer shows which entry was taken.
    so->craftItemIcons = {{ResourceType::axe, "axe_icon"}, {ResourceType::axe, "axe_icon_2"}};
    so->pathBlockIcons = {{PathBlockType::destroyablePathBlock, "rubble_icon"}};
    GameObject* golden = e.scene().CreateTemplateObject("GoldenFoodDrop");
    so->goldenAirdropPrefabsList = {{ResourceType::goldenFood, golden}};

    EXPECT_EQ(so->GetResourceSprite(ResourceType::axe), std::optional<Sprite>("axe_icon"));
    EXPECT_EQ(so->GetResourceSprite(ResourceType::shovel), std::nullopt);
    ExpectLogged("No icon for: shovel");
    EXPECT_EQ(so->GetPathBlockSprite(PathBlockType::destroyablePathBlock), std::optional<Sprite>("rubble_icon"));
    EXPECT_EQ(so->GetPathBlockSprite(PathBlockType::createablePathBlock), std::nullopt);
    ExpectLogged("No icon for: createablePathBlock");
    EXPECT_EQ(so->GetAirdropPrefab(ResourceType::goldenFood), golden);
    EXPECT_EQ(so->GetAirdropPrefab(ResourceType::goldenParts), nullptr);
    ExpectLogged("No object for: goldenParts");
}

}  // namespace
}  // namespace ash
