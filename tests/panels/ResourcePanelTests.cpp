// The resource panel over a source and the stored-resource counter.
#include <gtest/gtest.h>

#include "tests/panels/PanelsTestSupport.h"

namespace ash::test {
namespace {

/// A source under "World" holding `items` (type, units).
TestContainer* Source(PanelWorld& w, const std::string& name, std::vector<std::pair<ResourceType, float>> items) {
    // Every source starts at the same spot, so a test that needs two apart has to move one. The
    // list is cleared so that the container holds nothing but the items given.
    TestContainer* c = w.Container(name, {4, 0, 4});
    c->SOData->itemsList.clear();
    for (auto [type, units] : items) {
        ProduceResource r;
        r.produceResourceType = type;
        r.produceCount = 1;
        r.maxProduceCount = units;
        r.produceTime = 1;
        c->SOData->itemsList.push_back(r);
    }
    return c;
}

// Finds the panel through the source it points to. Null means there is none, which the tests use
// both to check that a panel came and that it went.
ResourcesPanelUI* PanelOf(PanelWorld& w, TestContainer* c) {
    for (auto* p : w.engine->scene().FindObjectsOfType<ResourcesPanelUI>(true))
        if (p->resourceProducer.get() == c) return p;
    return nullptr;
}

std::string Shown(const Ref<Text>& t) { return t->text; }

TEST(ResourcePanel, GoldenUnitsCountAtTheWorthOfTheirLootTemplate) {
    PanelWorld w;
    TestContainer* heap =
        Source(w, "Heap", {{ResourceType::buildingMaterial, 3.7f}, {ResourceType::goldenBuildingMaterial, 1}, {ResourceType::fuel, 2.5f}});
    w.Finish();
    w.ui->CreateResourcePanel(heap->gameObject());
    w.ui->CreateResourcePanel(heap->gameObject());
    w.Frames(2);
    ResourcesPanelUI* p = PanelOf(w, heap);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(w.ObjectCount("ResourcePanel(Clone)"), 1) << "one panel per source";
    EXPECT_FLOAT_EQ(p->goldenBuildingMaterialsCount, 10.0f);
    // The maximum keeps the fraction, 3.7 + 1 × 10 = 13.7, while the text below shows whole units.
    EXPECT_FLOAT_EQ(p->buildingMaterialMaxCount, 13.7f);
    EXPECT_EQ(Shown(p->buildingMaterialCountText), "13") << "3 of 3.7 plus 1 golden worth 10";
    EXPECT_EQ(Shown(p->fuelCountText), "2");
    EXPECT_TRUE(p->buildingMaterialFiller->activeSelf());
    EXPECT_TRUE(p->fuelFiller->activeSelf());
    EXPECT_FALSE(p->partsFiller->activeSelf());
    EXPECT_FALSE(p->foodFiller->activeSelf());
    EXPECT_EQ(p->transform()->parent(), w.ui->gamePanelsFolder.get());

    // the golden unit goes: 3 are left
    heap->resourceGiven[ResourceType::goldenBuildingMaterial] = 1;
    // The given amount was set by hand, without any collecting, so one frame is enough for the
    // panel to work out the rest: 1 - 1 golden units leave nothing to add, and 3.7 reads as 3.
    w.Frames(1);
    EXPECT_EQ(Shown(p->buildingMaterialCountText), "3");
    EXPECT_FALSE(heap->resourceGiven.count(ResourceType::parts)) << "the panel asks only of the kinds it shows";
}

TEST(ResourcePanel, GoesInTheFrameItsSourceRunsDry) {
    PanelWorld w;
    TestContainer* box = Source(w, "Box", {{ResourceType::food, 2}, {ResourceType::dynamite, 1}});
    w.Finish();
    w.ui->CreateResourcePanel(box->gameObject());
    w.Frames(1);
    ASSERT_NE(PanelOf(w, box), nullptr);
    // All the food is given out, 2 of 2, but 1 dynamite remains, so the panel must stay. It goes
    // only when both kinds are used up.
    box->resourceGiven[ResourceType::food] = 2;
    w.Frames(1);
    ASSERT_NE(PanelOf(w, box), nullptr) << "a dynamite is left";
    box->resourceGiven[ResourceType::dynamite] = 1;
    w.Frames(1);
    // The panel is looked up afresh, because a pointer kept from before would refer to a destroyed
    // object. Just one frame has run since the last unit went, so a later removal would fail here.
    EXPECT_EQ(PanelOf(w, box), nullptr);
    EXPECT_EQ(w.ObjectCount("ResourcePanel(Clone)"), 0);
}

TEST(ResourcePanel, StandsOverItsSourceAndBehindTheOtherPanels) {
    PanelWorld w;
    TestContainer* a = Source(w, "A", {{ResourceType::parts, 4}});
    TestContainer* b = Source(w, "B", {{ResourceType::parts, 4}});
    // Moved away from A, so that the position checked below can only be that of B's panel.
    b->transform()->SetPosition({-6, 0, 2});
    w.Finish();
    w.ui->CreateResourcePanel(a->gameObject());
    w.Frames(1);
    // A's panel already has a frame behind it when this one is made, which makes B's the newer of
    // the two.
    w.ui->CreateResourcePanel(b->gameObject());
    w.Frames(1);
    ResourcesPanelUI* pb = PanelOf(w, b);
    ASSERT_NE(pb, nullptr);
    // Siblings are drawn in order, so index 0 is painted first and the others cover it.
    EXPECT_EQ(pb->transform()->GetSiblingIndex(), 0) << "the newer panel goes behind";
    // The expected place is the source's world position projected to the screen, then raised by
    // kRaise in y; the small tolerance allows for float rounding.
    const Vector3 screen = w.camera->WorldToScreenPoint(b->transform()->position());
    EXPECT_NEAR(pb->transform()->position().x, screen.x, 1e-2);
    EXPECT_NEAR(pb->transform()->position().y, screen.y + ResourcesPanelUI::kRaise, 1e-2);
}

TEST(ResourceCounter, ReadsWholeUnitsOverCapacityAndFollowsTheStock) {
    PanelWorld w;
    GameObject* counterGo = w.engine->scene().CreateObject("FoodCounter");
    auto* counter = counterGo->AddComponent<ResourceCountPanelUI>();
    counter->resourceType = ResourceType::food;
    counter->countText = counterGo->AddComponent<Text>();
    w.Finish();
    w.food->ReceiveResource(ResourceType::food, 12.9f, true);
    w.Frames(1);
    EXPECT_EQ(counter->countText->text, "12/50");
    // The stock becomes 12.9 + 0.2 = 13.1. No frame runs before the check, so the text has to
    // change during the call itself and not on the next update.
    w.food->ReceiveResource(ResourceType::food, 0.2f, true);
    EXPECT_EQ(counter->countText->text, "13/50");
    // hidden, it stops following; shown again, it reads the stock afresh
    counterGo->SetActive(false);
    w.food->ReceiveResource(ResourceType::food, 5, true);
    EXPECT_EQ(counter->countText->text, "13/50");
    counterGo->SetActive(true);
    // The stock reached 18.1 while the counter was hidden, so the text has to be read again from
    // the storage; one more unit then makes 19.1, shown as 19.
    w.Frames(1);
    EXPECT_EQ(counter->countText->text, "18/50");
    w.food->ReceiveResource(ResourceType::food, 1, true);
    EXPECT_EQ(counter->countText->text, "19/50") << "subscribed once, not twice";
}

}  // namespace
}  // namespace ash::test
