// Storages: capacity and free space, reservations, taking stock, the visual fills of the
// three prop-showing kinds, level completion paid out of the stock, the producer switch,
// the container storage and the construction-site look.
#include "CraftTestSupport.h"
#include "craft/ContainerStorage.h"
#include "craft/SimpleStorage.h"
#include "craft/StuffStorage.h"
#include "craft/TrainResourceStorage.h"
#include "craft/UniqueResourceStorage.h"
#include "tests/support/LogClaims.h"

namespace ash::test {
namespace {

using RT = ResourceType;

// Builds storages in a small scene and checks three outcomes: the numbers they answer, the props
// they show and the calls their producer gets. A test configures objects between Begin() and
// End(); the first frame has run once End() returns, so levels, kept types and prop sets must be
// in place before it. After that the stock changes through ReceiveResource and
// TakeStorageResource, and a level is gained with StartAssembling followed by one engine step. The
// fixtures derived from this one add a priced two-set store, a table of stock and reservation
// cases, and a construction site.
class StorageTest : public CraftScene {
protected:
    /// A storage of kind T on an object "name" with a producer stand-in.
    template <class T>
    T* AddStorage(const std::string& name, int level, std::vector<RT> kept, std::shared_ptr<StorageSO> so) {
        T* s = AddItem<T>(name, level);
        s->resourceTypeList = std::move(kept);
        s->SOData = std::move(so);
        // The producer sits on the storage's own object, where ProducerOf finds it again. The
        // "template" keyword is required because the type of s depends on T; without it the "<"
        // would parse as a comparison.
        s->gameObject()->template AddComponent<FakeProducer>();
        return s;
    }
    static FakeProducer* ProducerOf(Component* c) { return c->gameObject()->GetComponent<FakeProducer>(); }
    /// A prop set "name" under `parent` with `n` props named prefix + index.
    GameObject* PropSet(GameObject* parent, const std::string& name, int n, const std::string& prefix = "Prop") {
        GameObject* set = Child(parent, name);
        // Names run from "Prop 0" upward in child order, which is the order the tests expect props
        // to be shown in.
        for (int i = 0; i < n; ++i) Child(set, prefix + " " + std::to_string(i));
        return set;
    }
};

// ---- numbers ----

TEST_F(StorageTest, AnUnbuiltStorageHasNoCapacityAndNoFreeSpaceWhateverItsStock) {
    Begin();
    auto* s = AddStorage<StuffStorage>("Store", 0, {RT::food, RT::parts}, MakeStorageSO(RT::foodStorage, 10));
    End();
    s->ReceiveResource(RT::food, 4, true);
    // Capacity is the configured 10 times the level, so level 0 gives 10 × 0 = 0.
    EXPECT_FLOAT_EQ(s->GetStorageCapacity(), 0);
    // Free space is 0 here and not 0 − 4 = −4: an unbuilt storage does not follow the subtraction
    // that a built one does. The same holds for parts, which are kept but absent, and for fuel,
    // which is not kept.
    for (RT t : {RT::food, RT::parts, RT::fuel}) EXPECT_FLOAT_EQ(s->GetStorageFreeSpace(t), 0) << ToString(t);
    // Filling space reports the stock itself, so goods delivered before the storage is built still
    // count.
    EXPECT_FLOAT_EQ(s->GetStorageFillingSpace(RT::food), 4);
}

TEST_F(StorageTest, FreeSpaceIsPerTypeAndGoesNegativeWhenOverfilled) {
    Begin();
    auto* s = AddStorage<StuffStorage>("Store", 2, {RT::buildingMaterial, RT::parts}, MakeStorageSO(RT::buildingMaterialStorage, 10));
    End();
    s->ReceiveResource(RT::buildingMaterial, 25, true);  // no capacity check on receipt
    // Level 2 doubles the configured 10.
    EXPECT_FLOAT_EQ(s->GetStorageCapacity(), 20);
    EXPECT_FLOAT_EQ(mainCtx->GetStorageCapacity(s), 20);
    // 20 − 25 = −5, with no clamp at zero. Callers that treat free space as an amount to deliver
    // must expect a negative value.
    EXPECT_FLOAT_EQ(s->GetStorageFreeSpace(RT::buildingMaterial), -5);
    EXPECT_FLOAT_EQ(s->GetStorageFillingSpace(RT::buildingMaterial), 25);
    // Each kept type has the full capacity to itself: the 25 building material takes nothing away
    // from the 20 for parts.
    EXPECT_FLOAT_EQ(s->GetStorageFreeSpace(RT::parts), 20);
    EXPECT_FLOAT_EQ(s->GetStorageFillingSpace(RT::parts), 0);
    EXPECT_TRUE(s->CanStorageKeepThisResource(RT::parts));
    EXPECT_FALSE(s->CanStorageKeepThisResource(RT::food));
}

// One row of stock, reservation and request. Negative values mean "skip this call", because 0 is a
// real input of its own: receiving 0 still creates a stock entry.
struct HaveCase {
    const char* name;
    float stock;     ///< food in stock (negative: none)
    float reserved;  ///< food reserved (negative: no reservation entry)
    // Compared with stock less reservations, and equality is enough: 9 − 4 = 5 satisfies a request
    // for 5.
    float asked;
    bool expected;
};

// Takes the scene helpers from StorageTest and the row from the parameter interface, so each case
// runs in a fresh scene.
class HaveStorageResourceTest : public StorageTest, public ::testing::WithParamInterface<HaveCase> {};

TEST_P(HaveStorageResourceTest, CountsStockLessReservations) {
    const HaveCase& c = GetParam();
    Begin();
    auto* s = AddStorage<StuffStorage>("Store", 1, {RT::food}, MakeStorageSO(RT::foodStorage, 50));
    End();
    // The test is ">= 0" so that the zero-stock row still makes its delivery. That row has an
    // entry and can answer a request for 0, while the row with −1 has none and cannot.
    if (c.stock >= 0) s->ReceiveResource(RT::food, c.stock, true);
    if (c.reserved >= 0) s->ReserveResource(RT::food, c.reserved);
    EXPECT_EQ(s->HaveStorageResource(RT::food, c.asked), c.expected);
    // The scene holds a single storage, so asking through the context must give the same answer as
    // asking the storage directly.
    EXPECT_EQ(mainCtx->HaveAnyStorageThisResource(RT::food, c.asked), c.expected);
}

// The first two rows sit on either side of the limit: 8 − 4 = 4 is short of 5, while 9 − 4 = 5 is
// just enough. The last two differ only in whether a stock entry exists. The row names become test
// names, so they may hold only letters and digits and must be unique.
INSTANTIATE_TEST_SUITE_P(Cases, HaveStorageResourceTest,
                         ::testing::Values(HaveCase{"EightFoodFourReserved", 8, 4, 5, false},
                                           HaveCase{"NineFoodFourReserved", 9, 4, 5, true},
                                           HaveCase{"NoReservation", 5, -1, 5, true},
                                           HaveCase{"TooLittleStock", 4.9f, -1, 5, false},
                                           HaveCase{"NoStockEntry", -1, -1, 0, false},
                                           HaveCase{"ZeroStockZeroAsked", 0, 0, 0, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// Reservations are a running sum per type, kept apart from the stock: here they are made before
// any food has arrived.
TEST_F(StorageTest, ReservationsAddUpAndReleasingMoreThanReservedGoesNegative) {
    Begin();
    auto* s = AddStorage<StuffStorage>("Store", 1, {RT::food}, MakeStorageSO(RT::foodStorage, 50));
    End();
    s->ReserveResource(RT::food, 3);
    s->ReserveResource(RT::food, 2);
    EXPECT_FLOAT_EQ(s->reservedResourcePair.at(RT::food), 5);
    // 5 − 7 = −2. The sum is not held at zero, and the surplus release carries over into later
    // availability checks, as the end of this test shows.
    s->ReleaseReservedResources(RT::food, 7);
    EXPECT_FLOAT_EQ(s->reservedResourcePair.at(RT::food), -2);
    s->ReleaseReservedResources(RT::parts, 1);  // no reservation: nothing
    EXPECT_EQ(s->reservedResourcePair.count(RT::parts), 0u);
    // a negative reservation lets more than the stock through: stock 3 - (-2) ≥ 3
    s->ReceiveResource(RT::food, 3, true);
    EXPECT_TRUE(s->HaveStorageResource(RT::food, 3));
}

TEST_F(StorageTest, TakingStockNeverGoesBelowZeroAndRedraws) {
    Begin();
    auto* s = AddStorage<SimpleStorage>("Store", 1, {RT::parts}, MakeStorageSO(RT::partsStorage, 10));
    // Five props for at most four units, so the number shown is limited by the stock and not by
    // the size of the set.
    s->resourceFoldersList = {Ref<GameObject>(PropSet(s->gameObject(), "Props1", 5))};
    End();
    s->ReceiveResource(RT::parts, 4, true);
    GameObject* props = s->storageItemsFolder.get();
    ASSERT_NE(props, nullptr);
    EXPECT_EQ(ShownCount(props), 4u);
    std::vector<float> reported;
    // Subscribed after the first delivery, so the 4 is not among the reports. The callback writes
    // to a local vector by reference and uses its address as the key, so the vector has to stay
    // alive while stock changes.
    s->OnResourceCountChanged.Subscribe(SubscriberKey::Tag(&reported), [&](RT, float c) { reported.push_back(c); });
    s->TakeStorageResource(RT::parts, 1.5f);
    EXPECT_EQ(ShownCount(props), 2u);  // 2.5 shows 2
    // Asks for 10 with only 2.5 left; the stock stops at 0 and does not become −7.5.
    s->TakeStorageResource(RT::parts, 10);
    EXPECT_FLOAT_EQ(s->GetAlreadyCollectedResource(RT::parts), 0);
    EXPECT_EQ(ShownCount(props), 0u);
    // The event carries the new total, not the amount taken: 4 − 1.5 = 2.5, then 0. Both values
    // are exact in binary, so comparing the vectors directly is reliable.
    EXPECT_EQ(reported, (std::vector<float>{2.5f, 0.0f}));
    s->TakeStorageResource(RT::food, 1);  // no entry: nothing
    // The emptied parts entry stays in the list with the value 0, and the request for food added
    // none of its own.
    EXPECT_EQ(s->collectedList.size(), 1u);
}

// ---- visual fills ----

TEST_F(StorageTest, SimpleStorageShowsTheWholeUnitsOfItsStock) {
    Begin();
    auto* s = AddStorage<SimpleStorage>("Store", 1, {RT::food}, MakeStorageSO(RT::foodStorage, 10));
    s->resourceFoldersList = {Ref<GameObject>(PropSet(s->gameObject(), "Props1", 6))};
    End();
    // The current prop set is picked from resourceFoldersList during the first frame; before End()
    // there would be nothing to fetch.
    GameObject* props = s->storageItemsFolder.get();
    ASSERT_NE(props, nullptr);
    // Only whole units are drawn: 3.9 gives three props, not four.
    s->ReceiveResource(RT::food, 3.9f, true);
    EXPECT_EQ(Shown(props), (std::vector<std::string>{"Prop 0", "Prop 1", "Prop 2"}));
    s->ReceiveResource(RT::parts, 5, true);  // not kept here: not drawn
    EXPECT_EQ(ShownCount(props), 3u);
}

TEST_F(StorageTest, UniqueStorageMatchesPropsToTypesByName) {
    Begin();
    auto* s = AddStorage<UniqueResourceStorage>("Unique", 1, {RT::trainWheel, RT::trainAccumulator},
                                                MakeStorageSO(RT::uniqueResourceStorage, 20));
    GameObject* set = Child(s->gameObject(), "Props1");
    // The names are deliberately mixed: the type name alone or followed by a suffix, types
    // interleaved, and one name that matches no type. The props start hidden, so whatever shows
    // later was switched on by the storage.
    for (const char* n : {"trainWheel a", "trainAccumulator", "trainWheel b", "Fence", "trainWheel c", "trainWheel d"})
        Child(set, n, false);
    // Switched on by hand so that the checks below can tell whether the fill leaves an unmatched
    // prop alone.
    set->transform()->Find("Fence")->gameObject()->SetActive(true);
    s->resourceFoldersList = {Ref<GameObject>(set)};
    End();
    s->ReceiveResource(RT::trainWheel, 3.9f, true);
    // 3.9 wheels show the first three wheel props in child order, passing over the other names
    // between them. The accumulator has no stock yet and stays hidden.
    EXPECT_EQ(Shown(set), (std::vector<std::string>{"trainWheel a", "trainWheel b", "Fence", "trainWheel c"}));
    s->ReceiveResource(RT::trainAccumulator, 1, true);
    // Leaves 3.9 − 2 = 1.9 wheels, which show one prop. The accumulator's prop must not change
    // when the wheels are redrawn.
    s->TakeStorageResource(RT::trainWheel, 2);
    EXPECT_EQ(Shown(set), (std::vector<std::string>{"trainWheel a", "trainAccumulator", "Fence"}));
}

TEST_F(StorageTest, TrainStorageDrawsItsPropListByNameAndEmptiesOnCompletion) {
    Begin();
    auto* s = AddStorage<TrainResourceStorage>("Train", 1, {RT::trainWheel, RT::trainFuelTank},
                                               MakeStorageSO(RT::trainTrailerStorage, 14));
    // This kind takes its props from one flat resourcesList, not from a folder per level, so the
    // parent object serves only to let the test read the props back.
    GameObject* parts = Child(s->gameObject(), "Parts");
    for (const char* n : {"trainWheel 1", "trainWheel 2", "trainFuelTank", "trainWheel 3"})
        s->resourcesList.emplace_back(Child(parts, n));
    End();
    EXPECT_TRUE(Shown(parts).empty());  // every prop hidden at the first frame
    s->ReceiveResource(RT::trainWheel, 2.5f, true);
    s->ReceiveResource(RT::trainFuelTank, 1, true);
    // 2.5 wheels light two wheel props in list order; the third comes after the tank and stays
    // dark.
    EXPECT_EQ(Shown(parts), (std::vector<std::string>{"trainWheel 1", "trainWheel 2", "trainFuelTank"}));
    s->StartAssembling(0.02f, 1);
    engine.Step();
    EXPECT_EQ(s->level, 2);
    EXPECT_TRUE(s->collectedList.empty());  // the base completion: the list is consumed
    EXPECT_EQ(Shown(parts), (std::vector<std::string>{"trainFuelTank"}));  // only the first type is reported emptied
}

// ---- level completion ----

class StorageCompletionTest : public StorageTest {
protected:
    // Filled by MakeStore or by the test itself. Complete() uses it without a check, so it must be
    // set first.
    SimpleStorage* store = nullptr;
    GameObject* set1 = nullptr;
    GameObject* set2 = nullptr;
    /// A level-1 building-material storage (capacity 50) whose levels cost 10 building
    /// material (coef 1.5) from level 0, with one prop set per level.
    void MakeStore(std::vector<RT> kept = {RT::buildingMaterial}) {
        Begin();
        // The price is 10 at level 0 and 10 × 1.5 = 15 at level 1. The tests below work out the
        // remaining stock from these two numbers.
        store = AddStorage<SimpleStorage>("Store", 1, std::move(kept),
                                          MakeStorageSO(RT::buildingMaterialStorage, 50, {Need(RT::buildingMaterial, 10)}, 1.5f));
        set1 = PropSet(store->gameObject(), "Props1", 10);
        set2 = PropSet(store->gameObject(), "Props2", 10);
        store->resourceFoldersList = {Ref<GameObject>(set1), Ref<GameObject>(set2)};
        End();
    }
    // Raises the store by one level: the assembly started here is finished by the single step that
    // follows. Any other assembly started just before ends in the same step.
    void Complete() {
        store->StartAssembling(0.02f, 1);
        engine.Step();
    }
};

TEST_F(StorageCompletionTest, FirstFrameShowsTheLevelsPropSetAndSwitchesTheProducerOn) {
    MakeStore();
    // Level 1 uses the first entry of the list, so a set's index is the level less one.
    EXPECT_EQ(store->storageItemsFolder.get(), set1);
    EXPECT_TRUE(set1->activeSelf());
    EXPECT_FALSE(set2->activeSelf());
    // Exactly one call, made during the first frame because the store already stands at level 1.
    EXPECT_EQ(ProducerOf(store)->enableCalls, (std::vector<bool>{true}));
}

TEST_F(StorageCompletionTest, LevelTwoPaysTheLevelOnePriceFromStockAndKeepsTheRest) {
    MakeStore();
    // Enough for the price of 15, with a remainder that is larger than the prop set.
    store->ReceiveResource(RT::buildingMaterial, 40, true);
    Complete();
    EXPECT_EQ(store->level, 2);
    EXPECT_FLOAT_EQ(store->GetAlreadyCollectedResource(RT::buildingMaterial), 25);  // 40 − 15
    // 50 × 2: the capacity follows the new level at once.
    EXPECT_FLOAT_EQ(store->GetStorageCapacity(), 100);
    EXPECT_EQ(store->storageItemsFolder.get(), set2);
    EXPECT_FALSE(set1->activeSelf());
    EXPECT_TRUE(set2->activeSelf());
    // 25 units remain but the set has only ten props, so all of them show and the excess has no
    // visible effect.
    EXPECT_EQ(ShownCount(set2), 10u);
    // Completion switches the producer on again even though it was on already, so enabling must
    // bear being repeated.
    EXPECT_EQ(ProducerOf(store)->enableCalls, (std::vector<bool>{true, true}));
}

// Contrasts the two ways of paying. With the same price and the same 40 units, the plain item
// loses everything it collected while the storage loses only 15.
TEST_F(StorageCompletionTest, AnOrdinaryItemEmptiesWhatAStorageKeeps) {
    MakeStore();
    auto* bench = AddItem<TestCraftItem>("Bench", 1);
    bench->SOData = MakeItemSO(RT::workbench, {Need(RT::buildingMaterial, 10)}, 1.5f);
    // The bench joins after End(), so it gets a frame of its own before it is used.
    engine.Step();
    bench->ReceiveResource(RT::buildingMaterial, 40, true);
    store->ReceiveResource(RT::buildingMaterial, 40, true);
    // Started before Complete(), whose one step finishes the bench and the store together.
    bench->StartAssembling(0.02f, 1);
    Complete();
    EXPECT_TRUE(bench->collectedList.empty());
    EXPECT_FLOAT_EQ(store->GetAlreadyCollectedResource(RT::buildingMaterial), 25);
}

TEST_F(StorageCompletionTest, GoldenTypesAreRedrawnAtTheirNextStockChangeNotAtTheLevelChange) {
    // The order matters: the plain type comes first and the golden one second, and both draw on
    // the same prop set.
    MakeStore({RT::buildingMaterial, RT::goldenBuildingMaterial});
    store->ReceiveResource(RT::buildingMaterial, 18, true);
    store->ReceiveResource(RT::goldenBuildingMaterial, 1, true);
    Complete();  // 18 − 15 = 3 left; the golden unit would draw 1 if it were redrawn last
    EXPECT_EQ(ShownCount(set2), 3u);
    // Brings the golden stock to 2, and its redraw replaces the 3 props of the plain type. A
    // simple storage shows one count for the whole set, that of the type drawn last.
    store->ReceiveResource(RT::goldenBuildingMaterial, 1, true);
    EXPECT_EQ(ShownCount(set2), 2u);
}

// The counterpart to the simple storage above. Props here belong to types by name, so plain and
// golden stock can be drawn side by side without overwriting each other.
TEST_F(StorageTest, UniqueStorageRedrawsGoldenTypesAtTheLevelChange) {
    Begin();
    auto* s = AddStorage<UniqueResourceStorage>("Unique", 1, {RT::parts, RT::goldenParts},
                                                MakeStorageSO(RT::uniqueResourceStorage, 20));
    GameObject* set1 = Child(s->gameObject(), "Props1");
    GameObject* set2 = Child(s->gameObject(), "Props2");
    // Both sets get two props of each type, all hidden, so anything visible in the second set was
    // drawn by the level change.
    for (GameObject* set : {set1, set2})
        for (const char* n : {"parts", "parts", "goldenParts", "goldenParts"}) Child(set, n, false);
    s->resourceFoldersList = {Ref<GameObject>(set1), Ref<GameObject>(set2)};
    End();
    s->ReceiveResource(RT::goldenParts, 2, true);
    s->StartAssembling(0.02f, 1);
    engine.Step();
    // No stock change came after the new level, so the two golden props can only come from the
    // redraw at completion. The plain parts have no stock and stay hidden.
    EXPECT_EQ(Shown(set2), (std::vector<std::string>{"goldenParts", "goldenParts"}));
}

TEST_F(StorageCompletionTest, CompletingLevelOneOfAnUnbuiltStoragePaysLevelZeroAndShowsTheFirstSet) {
    Begin();
    store = AddStorage<SimpleStorage>("Store", 0, {RT::buildingMaterial},
                                      MakeStorageSO(RT::buildingMaterialStorage, 50, {Need(RT::buildingMaterial, 10)}, 1.5f));
    set1 = PropSet(store->gameObject(), "Props1", 10);
    store->resourceFoldersList = {Ref<GameObject>(set1)};
    End();
    // At level 0 the first frame makes no producer call at all, not even one that passes false.
    EXPECT_TRUE(ProducerOf(store)->enableCalls.empty());
    EXPECT_FALSE(set1->activeSelf());
    store->ReceiveResource(RT::buildingMaterial, 12, true);
    Complete();
    // Leaving level 0 costs the uncorrected 10, so 12 − 10 = 2 remain. The price follows the level
    // being left, not the one being reached.
    EXPECT_FLOAT_EQ(store->GetAlreadyCollectedResource(RT::buildingMaterial), 2);
    EXPECT_TRUE(set1->activeSelf());
    EXPECT_EQ(ShownCount(set1), 2u);
    // The first and only call comes from completion, which is when the storage becomes built.
    EXPECT_EQ(ProducerOf(store)->enableCalls, (std::vector<bool>{true}));
}

TEST_F(StorageCompletionTest, MissingPropSetForANewLevelIsLoggedAndShowsNothing) {
    Begin();
    store = AddStorage<SimpleStorage>("Store", 1, {RT::buildingMaterial}, MakeStorageSO(RT::buildingMaterialStorage, 50));
    set1 = PropSet(store->gameObject(), "Props1", 10);
    // One set only, while level 2 needs a second entry.
    store->resourceFoldersList = {Ref<GameObject>(set1)};
    End();
    store->ReceiveResource(RT::buildingMaterial, 5, true);
    Complete();
    EXPECT_EQ(store->level, 2);
    // The level still rises, but the current set becomes null. Code that reads storageItemsFolder
    // has to allow for this.
    EXPECT_EQ(store->storageItemsFolder.get(), nullptr);
    // The old set is hidden even though nothing takes its place.
    EXPECT_FALSE(set1->activeSelf());
    ExpectLogged("no prop set for level 2");
    // The configuration names no price, so the stock passes through the level change whole.
    EXPECT_FLOAT_EQ(store->GetAlreadyCollectedResource(RT::buildingMaterial), 5);
}

TEST_F(StorageTest, AStorageItemCountsAsOneUnitInTheStorageKeepingItsType) {
    Begin();
    // The kept type is the item's own type, farm, which is how the finished farm finds its
    // storage.
    auto* s = AddStorage<StuffStorage>("Store", 1, {RT::farm}, MakeStorageSO(RT::foodStorage, 5));
    auto* farm = AddItem<TestStorageCraftItem>("Farm", 0);
    farm->SOData = MakeItemSO(RT::farm, {});
    End();
    EXPECT_TRUE(farm->IsIStorageItem());
    farm->StartAssembling(0.02f, 1);
    engine.Step();
    // Nobody delivered this unit: finishing the farm put it into the storage.
    EXPECT_FLOAT_EQ(s->GetAlreadyCollectedResource(RT::farm), 1);
    // A second completion raises the farm again but must not add a second unit.
    farm->StartAssembling(0.02f, 1);
    engine.Step();
    EXPECT_FLOAT_EQ(s->GetAlreadyCollectedResource(RT::farm), 1);  // already holds one
}

// ---- start-up at a restored level ----

TEST_F(StorageTest, RestoredLevelShowsItsSetAndDrawsOnlyTheFirstKeptType) {
    Begin();
    auto* s = AddStorage<SimpleStorage>("Store", 2, {RT::food, RT::goldenFood}, MakeStorageSO(RT::foodStorage, 10));
    GameObject* set1 = PropSet(s->gameObject(), "Props1", 6);
    GameObject* set2 = PropSet(s->gameObject(), "Props2", 6);
    s->resourceFoldersList = {Ref<GameObject>(set1), Ref<GameObject>(set2)};
    // Set before End() so that start-up sees it. The golden entry is put first and is the larger
    // one, so a draw that followed this list would give itself away.
    s->collectedList = {{RT::goldenFood, 5}, {RT::food, 2}};  // as a save restores it
    End();
    EXPECT_FALSE(set1->activeSelf());
    EXPECT_TRUE(set2->activeSelf());
    // 2 and not 5: the order of the kept types decides, and food comes first there.
    EXPECT_EQ(ShownCount(set2), 2u);
    EXPECT_EQ(ProducerOf(s)->enableCalls, (std::vector<bool>{true}));
}

TEST_F(StorageTest, TrainAndUniqueStoragesSwitchTheirProducerOnOnlyWhenBuilt) {
    Begin();
    auto* built = AddStorage<TrainResourceStorage>("Built", 1, {RT::trainWheel}, MakeStorageSO(RT::trainTrailerStorage, 14));
    auto* unbuilt = AddStorage<UniqueResourceStorage>("Unbuilt", 0, {RT::trainWheel}, MakeStorageSO(RT::uniqueResourceStorage, 14));
    // Made with AddItem and not AddStorage, so it has no producer, no settings and no kept types.
    // The level check at the end is reached only if start-up copes with that.
    auto* plain = AddItem<TrainResourceStorage>("NoProducer", 1);  // nothing to switch: no harm
    End();
    EXPECT_EQ(ProducerOf(built)->enableCalls, (std::vector<bool>{true}));
    // Level 0 leaves the producer untouched, as with the simple storage.
    EXPECT_TRUE(ProducerOf(unbuilt)->enableCalls.empty());
    EXPECT_EQ(plain->level, 1);
}

// ---- container storage ----

TEST_F(StorageTest, ContainerStorageFillsWithTheRemainingLootOnlyOnceOpened) {
    Begin();
    auto* s = AddStorage<ContainerStorage>("Car", 1, {RT::parts}, MakeStorageSO(RT::partsStorage, 10));
    // Added before End(), since the storage looks for the container on its own object while
    // starting up.
    auto* container = s->gameObject()->AddComponent<FakeLootContainer>();
    ProducerOf(s)->remain[RT::parts] = 6;
    End();
    EXPECT_EQ(s->lootContainer.get(), container);
    EXPECT_FLOAT_EQ(s->GetStorageFillingSpace(RT::parts), 0);  // still closed
    // Opening the container is only a flag. The next question answers differently without a frame
    // in between, so the value is worked out on each call.
    container->hacked = true;
    // The 6 comes from what the producer says remains; no stock was ever received.
    EXPECT_FLOAT_EQ(s->GetStorageFillingSpace(RT::parts), 6);
    EXPECT_FLOAT_EQ(s->GetStorageFillingSpace(RT::food), 0);
    EXPECT_FALSE(s->CanIImproveLevel(nullptr));
}

// ---- construction site ----

class ConstructionSiteTest : public StorageTest {
protected:
    SimpleStorage* s = nullptr;
    GameObject* site = nullptr;
    void Make(int level) {
        Begin();
        s = AddStorage<SimpleStorage>("Store", level, {RT::food}, MakeStorageSO(RT::foodStorage, 10));
        // The site starts hidden, so the tests can see whether the storage switches it on.
        site = Child(s->gameObject(), "Level 0", false);
        Child(site, "CraftStage");
        Child(site, "PreCraftStage");
        // A plain child that is neither stage. It starts active and has to disappear when a stage
        // is shown.
        Child(site, "Scaffold");
        End();
    }
};

TEST_F(ConstructionSiteTest, TheOrderShowsThePreCraftStageAndDeliveriesTheCraftStage) {
    Make(0);
    // "none" stands for the order itself, before any goods arrive; a real type stands for a
    // delivery.
    s->ImproveLevelWithResource(RT::none);
    EXPECT_TRUE(site->activeSelf());
    EXPECT_EQ(Shown(site), (std::vector<std::string>{"PreCraftStage"}));
    s->ImproveLevelWithResource(RT::food);
    // The second call replaces the first stage, so the two are not shown together.
    EXPECT_EQ(Shown(site), (std::vector<std::string>{"CraftStage"}));
}

TEST_F(ConstructionSiteTest, ABuiltStorageShowsNoConstructionSite) {
    Make(1);
    s->ImproveLevelWithResource(RT::none);
    EXPECT_FALSE(site->activeSelf());
    // All three children still count as shown although their parent is hidden: the count goes by
    // each child's own flag. It proves that a built storage leaves the children alone.
    EXPECT_EQ(ShownCount(site), 3u);
}

}  // namespace
}  // namespace ash::test
