// The player's taps: the world tap (ray from the camera, excluded layers, click sound),
// the guards that ignore a tap, the container panel a tap opens for producer and
// requirement containers, the panel's text rules and its buttons (also through `press`).
#include "tests/taps/TapsTestSupport.h"
#include "tests/support/LogClaims.h"

namespace ash::test {
namespace {

/// Crowbar at level 1 (stored once), a heap needing the crowbar at level 2, a box needing
/// nothing, a container on the excluded layer 9.
struct CrowbarTown : TapWorld {
    TapItem* crowbar = nullptr;
    StuffStorage* tools = nullptr;
    StuffStorage* materials = nullptr;
    TestContainer* heap = nullptr;
    TestContainer* box = nullptr;
    TestContainer* hidden = nullptr;
    // The objects come first, then Finish, then the stock. The redraw comes last so that the
    // outline colours reflect the crowbar that has just been stored.
    CrowbarTown() {
        crowbar = Item("Crowbar", ResourceType::crowbar, 1, {10, 0, 10});
        Tag(crowbar->SOData->additionalParamsList, "Name", "Crowbar");
        tools = Storage("Tools", ResourceType::buildingInstruments, {ResourceType::crowbar});
        materials = Storage("Materials", ResourceType::buildingMaterialStorage, {ResourceType::buildingMaterial});
        // The heap asks for one crowbar at level 2. One is stored below, so the count is met and
        // the level alone holds the heap back.
        heap = Container("Heap", {-3, 0, 0}, NeedItemAtLevel(ResourceType::crowbar, 1, 2));
        Tag(heap->SOData->additionalParamsList, "Name", "RubbleHeap");
        box = Container("Box", {3, 0, 0});
        hidden = Container("Behind", {0, 0, 3}, {}, 9);
        Finish();
        tools->ReceiveResource(ResourceType::crowbar, 1, false);
        handler->RedrawOutlines();
    }
    // Dereferences the panel, so a test must have checked that one is open.
    const Text& PanelText() const { return *Panel()->text; }
};

// Follows one tap through the whole chain: the ray finds the box, the click sounds once, and the
// handler and the panel both point at that box. The box needs nothing, so the panel can be opened
// straight away.
TEST(WorldTap, ATapOnAContainerOpensItsPanelAndClicks) {
    CrowbarTown w;
    EXPECT_EQ(w.TapOn(w.box->gameObject()), "");
    ASSERT_NE(w.Panel(), nullptr);
    // The handler refers to the container through its interface, so the concrete pointer is
    // converted before the two are compared.
    EXPECT_EQ(w.handler->lootContainer.get(), static_cast<ILootContainer*>(w.box));
    EXPECT_EQ(w.Panel()->lootContainer.get(), static_cast<ILootContainer*>(w.box));
    EXPECT_EQ(w.SoundCount(SoundType::clickBtn), 1);
    EXPECT_EQ(w.PanelText().text, "Open");
    EXPECT_TRUE(w.Panel()->openButton->interactable);
}

TEST(WorldTap, MissesExcludedLayersAndEmptyGround) {
    CrowbarTown w;
    // layer 9 is left out of the ray: the tap goes through to the ground
    EXPECT_EQ(w.TapOn(w.hidden->gameObject()), "");
    EXPECT_EQ(w.Panel(), nullptr);
    EXPECT_EQ(w.SoundCount(SoundType::clickBtn), 0);
    // the top of the screen looks past the end of the ground; the bottom sees bare ground
    EXPECT_EQ(w.tapPanel->OnTap({540, 1915}), nullptr);
    GameObject* ground = w.tapPanel->OnTap({5, 5});
    ASSERT_NE(ground, nullptr);
    EXPECT_EQ(ground->name(), "Ground");
    // Layers 2 and 10 are skipped just like layer 9. The same box opens again on layer 0
    // afterwards, which shows that the layer made the difference and not the position.
    for (int layer : {2, 10}) {
        w.box->gameObject()->SetLayer(layer);
        w.TapOn(w.box->gameObject());
        EXPECT_EQ(w.Panel(), nullptr) << "layer " << layer;
    }
    w.box->gameObject()->SetLayer(0);
    w.TapOn(w.box->gameObject());
    EXPECT_NE(w.Panel(), nullptr);
}

TEST(WorldTap, AHitOnAChildFindsTheContainerAbove) {
    CrowbarTown w;
    // Finish has already run, so the lid and its collider are added inside a batch of their own.
    w.engine->scene().BeginBatch();
    GameObject* lid = w.Object("Lid", {3, 1.2f, 0}, w.box->transform());
    lid->AddComponent<BoxCollider>()->size = {1, 0.2f, 1};
    w.engine->scene().EndBatch();
    w.box->GetComponent<BoxCollider>()->enabled = false;
    // The lid is handed over directly, without a ray, so this checks the search from the hit
    // object up to its parents.
    w.tapPanel->OnObjectTapped(lid);
    ASSERT_NE(w.Panel(), nullptr);
    EXPECT_EQ(w.Panel()->lootContainer.get(), static_cast<ILootContainer*>(w.box));
    // a hit on something that is no container only clicks nothing
    w.tapPanel->OnObjectTapped(w.tools->gameObject());
    // The one click is from the tap on the lid. The storage added none.
    EXPECT_EQ(w.SoundCount(SoundType::clickBtn), 1);
}

TEST(WorldTap, ADragIsNoTap) {
    CrowbarTown w;
    auto& input = w.engine->GetSystem<InputSystem>();
    // The touch ends exactly on the box's screen position after travelling 200 pixels. A missing
    // panel is therefore due to the movement and not to a finger that missed.
    const Vector3 s = w.camera->WorldToScreenPoint(w.box->transform()->position());
    input.QueueTouch(0, TouchPhase::Began, {s.x - 200, s.y});
    w.Frames(1);
    input.QueueTouch(0, TouchPhase::Moved, {s.x - 100, s.y});
    w.Frames(1);
    input.QueueTouch(0, TouchPhase::Ended, {s.x, s.y});
    w.Frames(3);
    EXPECT_EQ(w.Panel(), nullptr);
}

TEST(ProducerTap, CrowbarBelowItsLevelBlocksTheHeap) {
    CrowbarTown w;
    const Outlinable* outline = OutlineOf(w.heap);
    // No tap has happened yet: the colour comes from the redraw in the constructor. The box, which
    // needs nothing, keeps a white outline.
    EXPECT_EQ(outline->color(), w.unavailable);
    EXPECT_EQ(OutlineOf(w.box)->color(), Color::white());

    w.TapOn(w.heap->gameObject());
    BigLootContainerUI* p = w.Panel();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->titleText->text, "RubbleHeap");
    // The name comes from the crowbar's Name tag, and the 2 is the level asked for, not the level
    // 1 it has now.
    EXPECT_EQ(p->text->text, "Need: Crowbar Level 2");
    EXPECT_EQ(p->needLevelText->text, "lv:2");
    EXPECT_FALSE(p->openButton->interactable);
    EXPECT_TRUE(p->needLevelCircle->activeSelf());
    EXPECT_FALSE(p->noToolsNeeded->activeSelf());
    EXPECT_EQ(p->needCraftItemCircleImg->color, p->unableToOpenColor);
    EXPECT_EQ(p->needCraftItemIcon->sprite, "crowbarIcon");
    // the player cannot press it
    EXPECT_NE(w.Act({{"action", "press"}}).find("not interactable"), std::string::npos);
    EXPECT_FALSE(w.heap->isInHackProcess);
}

// Checks that an open panel follows a change in the world. Crafting raises the crowbar from 1 to
// 2, which meets the heap's need, so the outline turns white and the panel is replaced without a
// new tap from the test.
TEST(ProducerTap, CraftingTheCrowbarToItsLevelUnblocksOutlineAndPanel) {
    CrowbarTown w;
    w.TapOn(w.heap->gameObject());
    GameObject* first = w.handler->lootContainerPanel.get();
    ASSERT_NE(first, nullptr);
    w.crowbar->AssemblingComplete();  // level 2, announced by Main as crafted
    EXPECT_EQ(w.crowbar->level, 2);
    EXPECT_EQ(OutlineOf(w.heap)->color(), Color::white());
    // the panel was rebuilt by repeating the tap: a new panel, now openable
    BigLootContainerUI* p = w.Panel();
    ASSERT_NE(p, nullptr);
    // The old pointer is compared by address and must not be followed, as the panel it named has
    // been replaced.
    EXPECT_NE(p->gameObject(), first);
    EXPECT_EQ(p->text->text, "Open");
    EXPECT_TRUE(p->openButton->interactable);
    // The count is taken after a frame, by which time the replaced panel must be gone from the
    // scene.
    w.Frames(1);
    EXPECT_EQ(w.PanelCount(), 1);
}

// Each case spoils one condition of a tap that would otherwise open the panel, and the plain case
// proves that it would. The last three repeat some of them in debug mode.
TEST(ProducerTap, IgnoredTaps) {
    struct Case {
        const char* name;
        // A plain function pointer is enough because the lambdas capture nothing and change just
        // the town they are given.
        void (*prepare)(CrowbarTown&);
        bool debugMode;
        bool opens;
    };
    const std::vector<Case> cases = {
        {"plain", [](CrowbarTown&) {}, false, true},
        {"opened", [](CrowbarTown& w) { w.box->isHacked = true; }, false, false},
        {"opening", [](CrowbarTown& w) { w.box->isInHackProcess = true; }, false, false},
        {"needs no tap", [](CrowbarTown& w) { w.box->isNeedTap = false; }, false, false},
        {"outline off", [](CrowbarTown& w) { OutlineOf(w.box)->SetEffectOn(false); }, false, false},
        {"outline drawing off", [](CrowbarTown& w) { OutlineOf(w.box)->SetDrawingOn(false); }, false, false},
        {"no outline", [](CrowbarTown& w) { w.engine->scene().DestroyImmediate(OutlineOf(w.box)); }, false, false},
        // debug mode lifts only the outline condition
        {"outline off, debug", [](CrowbarTown& w) { OutlineOf(w.box)->SetEffectOn(false); }, true, true},
        {"drawing off, debug", [](CrowbarTown& w) { OutlineOf(w.box)->SetDrawingOn(false); }, true, true},
        {"opened, debug", [](CrowbarTown& w) { w.box->isHacked = true; }, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh town for each case, since the preparation leaves lasting marks such as a hacked
        // box or a destroyed outline.
        CrowbarTown w;
        w.engine->scene().settings()["debugMode"] = c.debugMode;
        c.prepare(w);
        // Calls the container directly, so the guards under test are its own and neither the ray
        // nor the layers play a part.
        w.box->OnPlayerTapObject();
        EXPECT_EQ(w.Panel() != nullptr, c.opens);
    }
}

// There is one panel at a time. The second tap comes while the box's panel is still open;
// afterwards one panel is left, and both the handler and the panel point at the heap.
TEST(ProducerTap, ANewTapReplacesTheOpenPanel) {
    CrowbarTown w;
    w.TapOn(w.box->gameObject());
    w.TapOn(w.heap->gameObject());
    EXPECT_EQ(w.PanelCount(), 1);
    EXPECT_EQ(w.handler->lootContainer.get(), static_cast<ILootContainer*>(w.heap));
    EXPECT_EQ(w.Panel()->lootContainer.get(), static_cast<ILootContainer*>(w.heap));
}

TEST(ProducerTap, WithoutAPanelTemplateTheTapIsAbandonedWithAMessage) {
    CrowbarTown w;
    // Takes away the template that panels are copied from. The tap must then end quietly with a
    // message naming the empty field, and not with a crash.
    w.shared->uiPanelPrefab.reset();
    w.box->OnPlayerTapObject();
    EXPECT_EQ(w.Panel(), nullptr);
    ExpectLogged("uiPanelPrefab");
}

TEST(ContainerPanel, OpenSendsSurvivorsAndCloses) {
    CrowbarTown w;
    w.TapOn(w.box->gameObject());
    // Kept from before the press, because the handler forgets the panel as soon as it closes.
    GameObject* panel = w.handler->lootContainerPanel.get();
    EXPECT_EQ(w.Act({{"action", "press"}}), "");
    EXPECT_TRUE(w.box->isInHackProcess);
    EXPECT_EQ(w.handler->lootContainerPanel.get(), nullptr);
    // An opening container blinks, so its outline has to be in the handler's list right after the
    // press.
    ASSERT_EQ(w.handler->outlinablesToBlinkList.size(), 1u);
    EXPECT_EQ(w.handler->outlinablesToBlinkList[0].outlinable.get(), OutlineOf(w.box));
    // With nobody to send, the job is kept as a waiting task, and its first action is the walk to
    // the container.
    ASSERT_EQ(w.scheduler->uncomplectedTasksList.size(), 1u);  // no survivors in this town
    EXPECT_EQ(w.scheduler->uncomplectedTasksList[0]->collectorActionType, CollectorActionType::move);
    // The reference is made before the next frame, while the closed panel can still be pointed at,
    // and has to be empty once that frame has removed it.
    Ref<GameObject> gone(panel);
    w.Frames(1);
    EXPECT_FALSE(gone);
    // the tap on a container that is opening is ignored now
    w.TapOn(w.box->gameObject());
    EXPECT_EQ(w.Panel(), nullptr);
}

TEST(ContainerPanel, CloseButtonByPathAndPressErrors) {
    CrowbarTown w;
    // The three refusals in this test have different texts: no panel is open, the object has no
    // button, and no object has that path. Scripts see these texts, so each one is checked by its
    // own wording.
    EXPECT_NE(w.Act({{"action", "press"}}).find("no container panel is open"), std::string::npos);
    w.TapOn(w.box->gameObject());
    const std::string path = w.handler->lootContainerPanel->Path() + "/CloseBtn";
    EXPECT_EQ(w.Act({{"action", "press"}, {"object", path}}), "");
    EXPECT_EQ(w.handler->lootContainerPanel.get(), nullptr);
    // Closing must not start the opening, which is what sets this button apart from the open
    // button.
    EXPECT_FALSE(w.box->isInHackProcess);
    EXPECT_NE(w.Act({{"action", "press"}, {"object", "Tools"}}).find("has no Button"), std::string::npos);
    EXPECT_NE(w.Act({{"action", "press"}, {"object", "Nowhere/Btn"}}).find("no object"), std::string::npos);
}

TEST(ContainerPanel, HiddenButtonsCannotBePressed) {
    CrowbarTown w;
    w.TapOn(w.box->gameObject());
    BigLootContainerUI* p = w.Panel();
    EXPECT_FALSE(p->viewBtn->gameObject()->activeSelf());  // nothing in the way
    // The hidden button is still found by its path. The press is refused because the button is
    // hidden, not because the object is unknown.
    const std::string path = p->viewBtn->gameObject()->Path();
    EXPECT_NE(w.Act({{"action", "press"}, {"object", path}}).find("hidden or disabled"), std::string::npos);
}

// One call of SetRequirements with the texts and widgets expected after it. A level above 0 is
// shown as "lv:" and the number; without a level a count above 0 is shown instead; with neither,
// the level text is not touched.
struct TextCase {
    const char* name;
    bool canOpen;
    ResourceType need;
    int needLevel;
    float count;
    const char* text;
    const char* levelText;  ///< nullptr: left as it was
    bool circle;
    bool noTools;
};

// Feeds SetRequirements directly, so combinations can be tried that no container in this town
// produces. Counts are written without needless decimals: 20 gives "20" and 2.5 gives "2.5".
TEST(ContainerPanel, RequirementTextRules) {
    const std::vector<TextCase> cases = {
        {"nothing needed", true, ResourceType::none, 0, 0, "Open", nullptr, false, true},
        {"tool met", true, ResourceType::crowbar, 1, 0, "Open", "lv:1", true, false},
        {"tool at a level", false, ResourceType::crowbar, 2, 0, "Need: Crowbar Level 2", "lv:2", true, false},
        // a type without a craft item is named by its enumeration name
        {"stock short", false, ResourceType::buildingMaterial, 0, 20, "Need: buildingMaterial", "20", true, false},
        {"stock short, fraction", false, ResourceType::parts, 0, 2.5f, "Need: parts", "2.5", true, false},
        {"stock met", true, ResourceType::parts, 0, 3, "Open", "3", true, false},
        {"closed, nothing named", false, ResourceType::none, 0, 0, "Open Level 0", nullptr, false, false},
        {"no item, count 0", false, ResourceType::dynamite, 0, 0, "Need: dynamite Level 0", nullptr, true, false},
    };
    for (const TextCase& c : cases) {
        SCOPED_TRACE(c.name);
        CrowbarTown w;
        // The box needs nothing, so its panel starts with an enabled button. The cases with
        // canOpen true depend on that, because the call does not enable the button by itself.
        w.TapOn(w.box->gameObject());
        BigLootContainerUI* p = w.Panel();
        ASSERT_NE(p, nullptr);
        // Opening the panel has already filled the widgets once. A marker text and a white circle
        // make it visible whether the next call wrote to them or left them alone.
        p->needLevelText->text = "unchanged";
        p->needCraftItemCircleImg->color = Color::white();
        p->SetRequirements(c.canOpen, c.need, c.needLevel, c.count);
        EXPECT_EQ(p->text->text, c.text);
        EXPECT_EQ(p->needLevelText->text, c.levelText ? c.levelText : "unchanged");
        EXPECT_EQ(p->needLevelCircle->activeSelf(), c.circle);
        EXPECT_EQ(p->noToolsNeeded->activeSelf(), c.noTools);
        EXPECT_EQ(p->openButton->interactable, c.canOpen);
        // The circle is painted in the warning colour when the container cannot be opened.
        // Otherwise it keeps the white set above.
        EXPECT_EQ(p->needCraftItemCircleImg->color, c.canOpen ? Color::white() : p->unableToOpenColor);
        // The icon's name is the resource's enumeration name followed by "Icon", as in
        // "crowbarIcon", and empty when nothing is needed.
        EXPECT_EQ(p->needCraftItemIcon->sprite, c.need == ResourceType::none ? "" : std::string(EnumName(c.need)) + "Icon");
    }
}

// SetRequirements can switch the button off but not on again. A panel whose need has since been
// met is therefore rebuilt, as the crafting test shows, rather than updated by a second call.
TEST(ContainerPanel, OpenButtonIsNeverEnabledAgainByTheRequirements) {
    CrowbarTown w;
    w.TapOn(w.box->gameObject());
    BigLootContainerUI* p = w.Panel();
    p->SetRequirements(false, ResourceType::crowbar, 2, 0);
    p->SetRequirements(true, ResourceType::none, 0, 0);
    EXPECT_FALSE(p->openButton->interactable);
}

TEST(ContainerPanel, WheelContainersAlwaysShowNoToolsNeeded) {
    CrowbarTown w;
    w.engine->scene().BeginBatch();
    // The need is the same as the heap's, one crowbar at level 2, so the button stays disabled.
    // The heap's panel hides the "no tools needed" widget for that need, while this container
    // shows it.
    TestContainer* wheel = w.Container("Car_Wheel_1", {6, 0, 0}, NeedItemAtLevel(ResourceType::crowbar, 1, 2));
    w.engine->scene().EndBatch();
    // The wheel joined after the town was finished, so a frame and a redraw come before its tap.
    w.Frames(1);
    w.handler->RedrawOutlines();
    wheel->OnPlayerTapObject();
    BigLootContainerUI* p = w.Panel();
    ASSERT_NE(p, nullptr);
    EXPECT_FALSE(p->openButton->interactable);
    EXPECT_TRUE(p->noToolsNeeded->activeSelf());
}

/// A workbench at level 2, a materials storage with 10 and a parts storage with 10.
struct HouseTown : TapWorld {
    TapItem* workbench = nullptr;
    StuffStorage* materials = nullptr;
    StuffStorage* parts = nullptr;
    // Unlike CrowbarTown this does not call Finish. Each test first adds its own containers, then
    // calls Finish itself, and then Stock if it needs the materials.
    HouseTown() {
        workbench = Item("Workbench", ResourceType::workbench, 2, {10, 0, 10});
        Tag(workbench->SOData->additionalParamsList, "Name", "Workbench");
        materials = Storage("Materials", ResourceType::buildingMaterialStorage, {ResourceType::buildingMaterial});
        parts = Storage("Parts", ResourceType::partsStorage, {ResourceType::parts});
    }
    // Builds one level condition, so that the tables below can state it in a single expression.
    static NeedOtherResource Level(ResourceType t, int level) {
        NeedOtherResource o;
        o.needResource = t;
        o.needResourceLevel = level;
        return o;
    }
    // Puts 10 of each resource into the storages. The needs in the tests are chosen around that
    // number: 5 is met, while 20 and 50 are short.
    void Stock() {
        materials->ReceiveResource(ResourceType::buildingMaterial, 10, false);
        parts->ReceiveResource(ResourceType::parts, 10, false);
    }
};

// The workbench has the required level 2 and the 5 parts are in stock, but 10 of 20 building
// materials are not enough. The panel has to name that one missing need and show the full amount
// of 20, not the 10 still lacking.
TEST(RequirementTap, MetItemLevelButFirstStockNeedMissingBlocks) {
    HouseTown w;
    TestContainer* house = w.House("House", {0, 0, 0},
                                   {Need(ResourceType::buildingMaterial, 20), Need(ResourceType::parts, 5)},
                                   {HouseTown::Level(ResourceType::workbench, 2)});
    w.Finish();
    w.Stock();
    w.handler->RedrawOutlines();
    EXPECT_EQ(OutlineOf(house)->color(), w.unavailable);
    w.TapOn(house->gameObject());
    BigLootContainerUI* p = w.Panel();
    ASSERT_NE(p, nullptr);
    // No craft item exists for this resource, so its enumeration name is shown. The workbench has
    // a Name tag and would appear under that.
    EXPECT_EQ(p->text->text, "Need: buildingMaterial");
    EXPECT_EQ(p->needLevelText->text, "20");
    EXPECT_FALSE(p->openButton->interactable);
}

// Shows which need the panel picks. A level condition comes before the stock: with the workbench
// at 2, a demand for 3 blocks, and a demand for 1 is met and shown as "lv:1" although 5 parts are
// needed too. Without level conditions the stock need is shown, with its count, whether it is met
// or not. With no needs at all the level text is empty.
TEST(RequirementTap, WhatTheHousePanelShows) {
    struct Case {
        const char* name;
        std::vector<NeedResource> items;
        std::vector<NeedOtherResource> levels;
        const char* text;
        const char* levelText;
        bool canOpen;
    };
    const std::vector<Case> cases = {
        {"item level short", {Need(ResourceType::buildingMaterial, 5)}, {HouseTown::Level(ResourceType::workbench, 3)},
         "Need: Workbench", "lv:3", false},
        {"everything met: the stock need is named", {Need(ResourceType::parts, 5)},
         {HouseTown::Level(ResourceType::workbench, 1)}, "Open", "lv:1", true},
        {"no level conditions", {Need(ResourceType::parts, 5)}, {}, "Open", "5", true},
        {"no level conditions, stock short", {Need(ResourceType::parts, 50)}, {}, "Need: parts", "50", false},
        {"nothing at all", {}, {}, "Open", "", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HouseTown w;
        // The needs are part of the house when it is built, so each case gets its own town,
        // finished after the house is in place.
        TestContainer* house = w.House("House", {0, 0, 0}, c.items, c.levels);
        w.Finish();
        w.Stock();
        // Calls the container directly; the way through the camera is covered by the world tap
        // tests.
        house->OnPlayerTapObject();
        BigLootContainerUI* p = w.Panel();
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->text->text, c.text);
        EXPECT_EQ(p->needLevelText->text, c.levelText);
        EXPECT_EQ(p->openButton->interactable, c.canOpen);
    }
}

// This container depends on a train wheel in stock, which is a condition of its own and not one of
// its listed needs. The test goes through the states in turn: no wheel, a wheel delivered, and the
// wheel taken away again.
TEST(CarSmallDynamite, NoOutlineAndNoTapUntilAWheelIsInStock) {
    HouseTown w;
    StuffStorage* train = w.Storage("TrainStorage", ResourceType::trainTrailerStorage, {ResourceType::trainWheel});
    TestContainer* car = w.Container("Car_Small_Dynamite", {0, 0, 0});
    w.Finish();
    w.handler->RedrawOutlines();
    // The effect is switched off altogether here, whereas a container with an unmet need keeps its
    // outline in the unavailable colour.
    EXPECT_FALSE(OutlineOf(car)->IsEffectOn());
    // even in debug mode (which lifts the outline guard) the wheel rule holds
    w.engine->scene().settings()["debugMode"] = true;
    w.TapOn(car->gameObject());
    EXPECT_EQ(w.Panel(), nullptr);
    EXPECT_EQ(w.SoundCount(SoundType::clickBtn), 1);  // the tap itself was heard
    // Back to normal mode, so that the tap below has to pass the outline guard and succeeds
    // because the outline is really on.
    w.engine->scene().settings()["debugMode"] = false;

    train->ReceiveResource(ResourceType::trainWheel, 1, false);  // the wheel stock reaction
    // The test asks for no redraw here: the delivery of the wheel is enough to switch the outline
    // on.
    EXPECT_TRUE(OutlineOf(car)->IsEffectOn());
    w.TapOn(car->gameObject());
    EXPECT_NE(w.Panel(), nullptr);

    // It works in both directions: with the stock back at 0 the outline must go off again, once
    // more without a redraw from the test.
    train->TakeStorageResource(ResourceType::trainWheel, 1);
    EXPECT_FALSE(OutlineOf(car)->IsEffectOn());
}

}  // namespace
}  // namespace ash::test
