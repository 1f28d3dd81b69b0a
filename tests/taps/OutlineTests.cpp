// Outlines: how one container's outline is drawn from its state and requirements, the
// name rules, the redraws that follow the dynamite and train wheel stock and crafted
// items, the outline effect itself, and the run dump.
#include "content/Dump.h"
#include "producers/SectorLootContainersHelper.h"
#include "tests/taps/TapsTestSupport.h"

namespace ash::test {
namespace {

/// A dynamite storage (empty) and a crowbar at level 1 in stock.
struct OutlineTown : TapWorld {
    StuffStorage* dynamite = nullptr;
    StuffStorage* tools = nullptr;
    TapItem* crowbar = nullptr;
    TestContainer* box = nullptr;
    // Finish is left to Ready, so a test can still add containers or change the box's needs after
    // construction. Ready has to be called once, when everything is in place; it also puts the one
    // crowbar in stock.
    OutlineTown() {
        crowbar = Item("Crowbar", ResourceType::crowbar, 1, {10, 0, 10});
        tools = Storage("Tools", ResourceType::buildingInstruments, {ResourceType::crowbar});
        dynamite = Storage("Dynamite", ResourceType::uniqueResourceStorage, {ResourceType::dynamite});
        box = Container("Box", {0, 0, 0});
    }
    void Ready() {
        Finish();
        tools->ReceiveResource(ResourceType::crowbar, 1, false);
    }
};

// Closed: the requirement picks white or red, and isEnable switches the effect on, but its absence
// does not switch it off. While opening, nothing is recoloured. Opened without a producer:
// switched off even if enabled, colour kept. Opened with a producer: yellow, the effect follows
// isEnable, and a resource panel appears while it is enabled.
TEST(DrawOutLine, StateAndRequirementRules) {
    struct Case {
        const char* name;
        bool isHacked;
        bool isEnable;
        bool inHackProcess;
        NeedResource need;
        bool passProducer;
        bool startOn;
        bool on;
        Color color;  ///< expected colour (the start colour is blue)
        bool resourcePanel;
    };
    // No rule draws blue, so an outline still blue after the call was not recoloured.
    const Color blue{0, 0, 1, 1};
    const Color red{0.9f, 0.1f, 0.1f, 1.0f};
    const std::vector<Case> cases = {
        {"closed, nothing needed", false, false, false, {}, false, true, true, Color::white(), false},
        {"closed, off stays off", false, false, false, {}, false, false, false, Color::white(), false},
        {"closed, enabled switches on", false, true, false, {}, false, false, true, Color::white(), false},
        {"closed, tool level short", false, false, false, NeedItemAtLevel(ResourceType::crowbar, 1, 2), false, true, true, red,
         false},
        {"closed, tool met", false, false, false, NeedItemAtLevel(ResourceType::crowbar, 1, 1), false, true, true,
         Color::white(), false},
        {"closed, dynamite missing", false, false, false, Need(ResourceType::dynamite, 1), false, true, true, red,
         false},
        {"opening keeps its colour", false, false, true, NeedItemAtLevel(ResourceType::crowbar, 1, 2), false, true, true, blue,
         false},
        {"opened, no producer: off", true, false, false, {}, false, true, false, blue, false},
        {"opened, enabled, no producer: off", true, true, false, {}, false, true, false, blue, false},
        {"opened producer, enabled: yellow with a resource panel", true, true, false, {}, true, false, true,
         Color::yellow(), true},
        {"opened producer, emptied: yellow and off", true, false, false, {}, true, true, false, Color::yellow(),
         false},
        {"closed producer: its colour only", false, false, false, NeedItemAtLevel(ResourceType::crowbar, 1, 2), true, true,
         true, red, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OutlineTown w;
        if (c.need.collectablesItemCount.resourceType != ResourceType::none)
            w.box->SOData->itemsList[0].needResource = std::make_shared<NeedResource>(c.need);
        w.Ready();
        Outlinable* o = OutlineOf(w.box);
        o->SetEffectOn(c.startOn);
        o->SetColor(blue);
        // DrawOutLine gets the opened and enabled states as arguments but not this one, so it is
        // set on the box. The box's own isHacked is left alone and may differ from the row.
        w.box->isInHackProcess = c.inHackProcess;
        w.handler->DrawOutLine(o, c.isHacked, c.isEnable, w.box->GetSOData().get(),
                               c.passProducer ? static_cast<Object*>(w.box) : nullptr);
        EXPECT_EQ(o->IsEffectOn(), c.on);
        EXPECT_EQ(o->color(), c.color);
        w.Frames(2);
        EXPECT_EQ(w.ObjectCount("ResourcePanel(Clone)"), c.resourcePanel ? 1 : 0);
    }
}

// Each draw is followed by a frame, so the panel of the previous one is already there when the
// next draw wants its own. Without a check per object, three draws would leave three panels.
TEST(DrawOutLine, OneResourcePanelPerObject) {
    OutlineTown w;
    w.Ready();
    Outlinable* o = OutlineOf(w.box);
    for (int i = 0; i < 3; ++i) {
        w.handler->DrawOutLine(o, true, true, w.box->GetSOData().get(), w.box);
        w.Frames(1);
    }
    EXPECT_EQ(w.ObjectCount("ResourcePanel(Clone)"), 1);
}

TEST(DrawOutLine, NoOutlineNoChange) {
    OutlineTown w;
    w.Ready();
    const Outlinable* o = OutlineOf(w.box);
    const bool shown = o->IsShown(), drawing = o->IsDrawingOn();
    const int panels = w.ObjectCount("ResourcePanel(Clone)");
    w.handler->DrawOutLine(nullptr, false, true, w.box->GetSOData().get(), nullptr);  // nothing to draw
    w.Frames(1);
    EXPECT_EQ(w.ObjectCount("ResourcePanel(Clone)"), panels);
    EXPECT_EQ(o->IsShown(), shown);
    EXPECT_EQ(o->IsDrawingOn(), drawing);
}

// These arguments leave an ordinary closed container off, as the row "closed, off stays off"
// shows; here the object's name makes the difference, and the outline is switched on.
TEST(DrawOutLine, WheelsShowOutsideTheTutorial) {
    OutlineTown w;
    TestContainer* wheel = w.Container("Truck_Wheel", {4, 0, 0});
    w.Ready();
    Outlinable* o = OutlineOf(wheel);
    o->SetEffectOn(false);
    w.handler->DrawOutLine(o, false, false, wheel->GetSOData().get(), nullptr);
    EXPECT_TRUE(o->IsEffectOn());
}

// One change of the dynamite stock runs the whole chain inside ReceiveResource: the containers are
// redrawn and the open panel is replaced by a new object with fresh text and button state. The
// checks made before the next frame depend on that being immediate.
TEST(StockReactions, DynamiteStockRedrawsOutlinesAndRebuildsThePanel) {
    OutlineTown w;
    TestContainer* bunker = w.Container("Bunker", {-4, 0, 0}, Need(ResourceType::dynamite, 1));
    TestContainer* heap = w.Container("Heap", {4, 0, 0}, NeedItemAtLevel(ResourceType::crowbar, 1, 2));
    w.Ready();
    w.handler->RedrawOutlines();
    EXPECT_EQ(OutlineOf(bunker)->color(), w.unavailable);
    bunker->OnPlayerTapObject();
    ASSERT_NE(w.Panel(), nullptr);
    // Kept just for comparison: the rebuild makes a new panel, so this pointer must not be
    // dereferenced afterwards.
    GameObject* before = w.handler->lootContainerPanel.get();
    EXPECT_EQ(w.Panel()->text->text, "Need: dynamite Level 0");
    EXPECT_FALSE(w.Panel()->openButton->interactable);

    // another colour to see which outlines were drawn again
    OutlineOf(heap)->SetColor({0, 0, 1, 1});
    w.dynamite->ReceiveResource(ResourceType::dynamite, 1, false);
    EXPECT_EQ(OutlineOf(bunker)->color(), Color::white());
    EXPECT_EQ(OutlineOf(heap)->color(), w.unavailable);  // every container is redrawn
    ASSERT_NE(w.Panel(), nullptr);
    EXPECT_NE(w.handler->lootContainerPanel.get(), before);
    EXPECT_EQ(w.Panel()->text->text, "Open");
    EXPECT_TRUE(w.Panel()->openButton->interactable);
    w.Frames(1);
    EXPECT_EQ(w.PanelCount(), 1);

    // a closed panel is not brought back by a later change
    w.Panel()->OnClickCloseBtn();
    w.dynamite->ReceiveResource(ResourceType::dynamite, 1, false);
    w.Frames(1);
    EXPECT_EQ(w.PanelCount(), 0);
}

// Blue marks an outline not yet redrawn. Food and a second crowbar leave it blue, since neither
// storage keeps dynamite or train wheels; the crafted event, raised by hand, brings the redraw to
// white.
TEST(StockReactions, OnlyTheWatchedStoragesAndCraftsTrigger) {
    OutlineTown w;
    StuffStorage* food = w.Storage("Food", ResourceType::foodStorage, {ResourceType::food});
    w.Ready();
    Outlinable* o = OutlineOf(w.box);
    o->SetColor({0, 0, 1, 1});
    food->ReceiveResource(ResourceType::food, 3, false);
    EXPECT_EQ(o->color(), Color(0, 0, 1, 1));
    w.tools->ReceiveResource(ResourceType::crowbar, 1, false);
    EXPECT_EQ(o->color(), Color(0, 0, 1, 1));
    w.main->OnItemCrafted.Raise(w.crowbar);
    EXPECT_EQ(o->color(), Color::white());
}

// The subscription is made per storage, not per watched kind; two subscriptions here would redraw
// the outlines and rebuild the panel twice for one change.
TEST(StockReactions, OneStorageKeepingBothKindsReactsOnce) {
    TapWorld w;
    StuffStorage* both =
        w.Storage("Unique", ResourceType::uniqueResourceStorage, {ResourceType::dynamite, ResourceType::trainWheel});
    w.Finish();
    EXPECT_EQ(both->OnResourceCountChanged.size(), 1u);
}

// Being inactive does not exclude B, but standing outside World does exclude the third container.
// The list keeps the order in which the containers were added, and the Dump test below relies on
// that when it reads the heap at index 1.
TEST(Containers, GetLootContainersTakesEverythingUnderWorldInactiveToo) {
    TapWorld w;
    TestContainer* a = w.Container("A", {0, 0, 0});
    TestContainer* b = w.Container("B", {3, 0, 0});
    b->gameObject()->SetActive(false);
    GameObject* outside = w.Object("Outside", {9, 0, 9});
    outside->AddComponent<TestContainer>();
    w.Finish();
    const std::vector<ILootContainer*> list = w.handler->GetLootContainers();
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0], static_cast<ILootContainer*>(a));
    EXPECT_EQ(list[1], static_cast<ILootContainer*>(b));
    EXPECT_EQ(w.handler->clickablesContainersList.size(), 2u);
}

TEST(Sectors, TurnOffOutlinesLetsTheOuterSectorHaveTheLastWord) {
    // World / Outer (P1 opens it) / Inner (P2 opens it) / C: walked backwards, the inner
    // sector switches first and the outer one decides for everything inside it
    TapWorld w;
    GameObject* outer = w.Object("Outer", {0, 0, 0}, w.world->transform());
    GameObject* inner = w.Object("Inner", {0, 0, 0}, outer->transform());
    TestContainer* p1 = w.Container("P1", {-4, 0, 0});
    TestContainer* p2 = w.Container("P2", {0, 0, 4});
    TestContainer* c = w.Container("C", {4, 0, 4});
    p1->transform()->SetParent(outer->transform());
    p2->transform()->SetParent(inner->transform());
    c->transform()->SetParent(inner->transform());
    auto* s1 = outer->AddComponent<SectorLootContainersHelper>();
    // The outline of the container that opens the sector. P1 lies inside the sector itself but is
    // still drawn while closed, or the player would not see what to open.
    s1->openSectorPathBlock = OutlineOf(p1);
    auto* s2 = inner->AddComponent<SectorLootContainersHelper>();
    s2->openSectorPathBlock = OutlineOf(p2);
    // With P2 open, the inner sector alone would draw C. The outer sector comes after it with P1
    // still closed and turns off both P2 and C. In the other order C would end up drawn inside a
    // closed sector.
    p2->isHacked = true;
    w.Finish();  // the handler's first frame turns the sector outlines
    EXPECT_TRUE(OutlineOf(p1)->IsDrawingOn());
    EXPECT_FALSE(OutlineOf(p2)->IsDrawingOn());
    EXPECT_FALSE(OutlineOf(c)->IsDrawingOn());
    // opening the outer block opens the sector: every opening turns the sectors again
    p1->isHacked = true;
    // Setting isHacked redraws nothing by itself; this call turns the sectors. With both blocks
    // open, neither sector switches its contents off any more.
    w.handler->OnContainerOpened(p1);
    EXPECT_TRUE(OutlineOf(p2)->IsDrawingOn());
    EXPECT_TRUE(OutlineOf(c)->IsDrawingOn());
}

// IsShown needs all three: drawing on, effect on and the object active. Each is switched off while
// the other two are on, and the first two are put back before the next check, so one missing
// condition is enough to hide the outline.
TEST(OutlineEffect, SwitchesAndLoading) {
    TapWorld w;
    TestContainer* a = w.Container("A", {0, 0, 0});
    w.Finish();
    Outlinable* o = OutlineOf(a);
    EXPECT_TRUE(o->IsShown());
    o->SetDrawingOn(false);
    EXPECT_FALSE(o->IsShown());
    o->SetDrawingOn(true);
    o->SetEffectOn(false);
    EXPECT_FALSE(o->IsShown());
    o->SetEffectOn(true);
    a->gameObject()->SetActive(false);
    EXPECT_FALSE(o->IsShown());

    // designer fields by name
    const auto* type = ComponentRegistry::Global().FindComponent("Outlinable");
    ASSERT_NE(type, nullptr);
    const FieldDesc* f = type->info->FindField("outlineParameters");
    ASSERT_NE(f, nullptr);
    // A reader for plain values: deferred work runs at once and references resolve to nothing,
    // which is enough for a flag and a colour.
    struct NoRefs : FieldReader {
        void Defer(std::function<void()> fn) override { fn(); }
        GameObject* FindObject(const std::string&) override { return nullptr; }
        std::shared_ptr<void> FindAsset(const std::string&, const std::string&) override { return nullptr; }
    } reader;
    f->read(o, nlohmann::json{{"enabled", false}, {"color", {1, 0.5, 0, 0.25}}}, reader);
    EXPECT_FALSE(o->outlineParameters.enabled);
    EXPECT_EQ(o->color(), Color(1, 0.5f, 0, 0.25f));
}

TEST(Dump, ShowsOutlinesBlinkingAndTheOpenPanel) {
    OutlineTown w;
    TestContainer* heap = w.Container("Heap", {4, 0, 0}, NeedItemAtLevel(ResourceType::crowbar, 1, 2));
    w.Ready();
    w.handler->RedrawOutlines();
    heap->OnPlayerTapObject();
    w.handler->CreateHackIcon(w.box);
    w.Frames(1);
    nlohmann::json out;
    w.handler->DumpState(out);
    // Reading a missing key of a non-const json value creates a null entry, so a missing panel
    // fails here as not being an object.
    ASSERT_TRUE(out["lootContainerPanel"].is_object());
    EXPECT_EQ(out["lootContainerPanel"]["lootContainer"], "World/Heap");
    const auto& shows = out["lootContainerPanel"]["shows"];
    EXPECT_EQ(shows["texts"]["Text"], "Need: CrowbarSO Level 2");  // no "Name" tag: its asset name
    EXPECT_EQ(shows["texts"]["NeedLevelText"], "lv:2");
    EXPECT_EQ(shows["buttons"]["OpenBtn"]["interactable"], false);
    EXPECT_EQ(shows["buttons"]["CloseBtn"]["pressable"], true);
    EXPECT_FALSE(shows["buttons"].contains("ViewBtn"));  // hidden
    ASSERT_EQ(out["outlinablesToBlinkList"].size(), 1u);
    EXPECT_EQ(out["outlinablesToBlinkList"][0]["outline"], "World/Box");
    // CreateHackIcon starts the fade and one frame has run since, so the alpha has already left 1.
    EXPECT_LT(out["outlinablesToBlinkList"][0]["alpha"].get<float>(), 1.0f);
    ASSERT_EQ(out["clickablesContainersList"].size(), 2u);
    const auto& heapEntry = out["clickablesContainersList"][1];
    EXPECT_EQ(heapEntry["object"], "World/Heap");
    EXPECT_EQ(heapEntry["outline"]["enabled"], true);
    // 0.9 is the red part of the unavailable colour: the crowbar is at level 1 and the heap asks
    // for level 2.
    EXPECT_NEAR(heapEntry["outline"]["color"][0].get<float>(), 0.9f, 1e-6);

    // the whole-run dump carries the outline of every container object
    const nlohmann::json run = BuildDump(*w.engine, false);
    const auto& outline = run["objects"]["World/Heap"]["components"]["Outlinable"];
    EXPECT_EQ(outline["drawing"], true);
    EXPECT_EQ(outline["shown"], true);
    EXPECT_NEAR(outline["color"][1].get<float>(), 0.1f, 1e-6);
}

}  // namespace
}  // namespace ash::test
