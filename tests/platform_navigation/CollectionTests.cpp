// Which colliders become build sources, and with which area.
#include "NavTestSupport.h"

#include <set>

namespace ash::test {
namespace {

// Compares by owner name only, so order is lost and two colliders under one name count once.
// Sources without a component are skipped, so they can't make a comparison fail.
std::set<std::string> Names(const std::vector<NavMeshBuildSource>& sources) {
    std::set<std::string> out;
    for (const auto& s : sources)
        if (s.component) out.insert(s.component->gameObject()->name());
    return out;
}

// Gives the area of the first source with that name. The -100 for a missing source matches no area
// expected below, so an object that was not collected fails the check instead of passing as some
// area.
int AreaOf(const std::vector<NavMeshBuildSource>& sources, const std::string& name) {
    for (const auto& s : sources)
        if (s.component && s.component->gameObject()->name() == name) return s.area;
    return -100;
}

// The parenting matters to the tests: Yard hangs under the surface and Shed under Yard, while
// Ground, Far and Water lie outside the surface's subtree. Adding a collider here changes the
// exact name sets expected below, and possibly the index used in the bounded test.
class CollectTest : public ::testing::Test, public NavWorld {
protected:
    NavMeshSurface* surface = nullptr;
    GameObject* yard = nullptr;
    void SetUp() override {
        Ground();
        surface = Surface();
        surface->bakeOnEnable = false;
        yard = Box("Yard", {10, 0.5f, 10}, {4, 1, 4}, 0, surface->transform());
        Box("Shed", {10, 1.5f, 10}, {1, 1, 1}, 0, yard->transform());
        Box("Far", {-15, 1, -15}, {2, 2, 2});
        // The last argument is the layer, which the mask test clears to drop this box.
        Box("Water", {0, 0, 15}, {5, 0.2f, 5}, 4);
    }
};

TEST_F(CollectTest, EverythingOnTheLayersOfTheMask) {
    auto all = surface->CollectSources();
    EXPECT_EQ(Names(all), (std::set<std::string>{"Ground", "Yard", "Shed", "Far", "Water"}));
    // The mask holds one bit per layer, so this clears layer 4 alone. The sources gathered before
    // it stay in the first list, which the shape checks below still use.
    surface->layerMask = ~(1 << 4);
    EXPECT_EQ(Names(surface->CollectSources()), (std::set<std::string>{"Ground", "Yard", "Shed", "Far"}));
    // each source names its collider, and the shape follows the collider
    auto it = std::find_if(all.begin(), all.end(), [](const auto& s) { return s.component->gameObject()->name() == "Far"; });
    ASSERT_NE(it, all.end());
    EXPECT_EQ(it->shape, NavMeshBuildSourceShape::Box);
    EXPECT_EQ(it->component.get(), scene().Find("Far")->GetComponent<BoxCollider>());
    EXPECT_EQ(it->position, Vector3(-15, 1, -15));
    EXPECT_EQ(it->size, Vector3(2, 2, 2));
    EXPECT_EQ(it->area, NavMeshAreas::Walkable);
}

TEST_F(CollectTest, ChildrenModeTakesOnlyTheSurfacesSubtree) {
    surface->collectObjects = CollectObjects::Children;
    EXPECT_EQ(Names(surface->CollectSources()), (std::set<std::string>{"Yard", "Shed"}));
}

TEST_F(CollectTest, InactiveObjectsAndDisabledCollidersAreLeftOut) {
    // Three separate ways out: an inactive object, a disabled collider on an active object, and an
    // inactive parent. Shed's own active flag is never touched.
    scene().Find("Far")->SetActive(false);
    scene().Find("Water")->GetComponent<BoxCollider>()->enabled = false;
    yard->SetActive(false);  // its child goes with it
    EXPECT_EQ(Names(surface->CollectSources()), (std::set<std::string>{"Ground"}));
}

TEST_F(CollectTest, ModifiersMarkSubtreesAndTheDeepestWins) {
    auto* noBuild = yard->AddComponent<NavMeshModifier>();
    noBuild->ignoreFromBuild = true;
    EXPECT_EQ(Names(surface->CollectSources()), (std::set<std::string>{"Ground", "Far", "Water"}));

    // the shed carries its own modifier: it is built, with area 5
    auto* shed = yard->transform()->GetChild(0)->gameObject()->AddComponent<NavMeshModifier>();
    // Only the area is set, and ignoreFromBuild is left alone. The nearest modifier replaces the
    // one above it instead of adding to it, so Shed is built while Yard stays out.
    shed->overrideArea = true;
    shed->area = 5;
    auto sources = surface->CollectSources();
    EXPECT_EQ(Names(sources), (std::set<std::string>{"Ground", "Shed", "Far", "Water"}));
    EXPECT_EQ(AreaOf(sources, "Shed"), 5);

    // a modifier for another agent type counts for nothing
    shed->affectedAgents = {3};
    // Shed's modifier now names only type 3, so Shed falls back to Yard's. That one still lists
    // type 0, the surface's type here, and both boxes drop out.
    noBuild->affectedAgents = {0, 3};
    EXPECT_EQ(Names(surface->CollectSources()), (std::set<std::string>{"Ground", "Far", "Water"}));
    // nor does one on a layer the surface does not collect (the shed below stays on layer 0)
    yard->SetLayer(6);
    surface->layerMask = ~(1 << 6);
    // Yard goes because of its layer, and its modifier stops counting with it. Shed has no
    // modifier left that applies, so it comes back as ordinary geometry.
    EXPECT_EQ(Names(surface->CollectSources()), (std::set<std::string>{"Ground", "Shed", "Far", "Water"}));
    // Mask and layer are put back first, so that the disabled modifier is the only cause of the
    // next result.
    surface->layerMask = -1;
    yard->SetLayer(0);
    // a disabled modifier is out of the active list
    noBuild->SetEnabled(false);
    EXPECT_EQ(Names(surface->CollectSources()), (std::set<std::string>{"Ground", "Yard", "Shed", "Far", "Water"}));
    // The one left is Shed's. It stays listed although its agent type does not match, because the
    // list follows the enabled state and not the agents.
    EXPECT_EQ(NavMeshModifier::activeModifiers().size(), 1u);
}

TEST_F(CollectTest, DefaultAreaAndAreaOverride) {
    surface->defaultArea = 7;
    auto sources = surface->CollectSources();
    EXPECT_EQ(AreaOf(sources, "Ground"), 7);
    auto* m = scene().Find("Water")->AddComponent<NavMeshModifier>();
    m->overrideArea = true;
    // This 4 is an area and has nothing to do with Water's layer 4. It has to differ from the
    // default 7 to show that the override wins.
    m->area = 4;
    sources = surface->CollectSources();
    EXPECT_EQ(AreaOf(sources, "Water"), 4);
    EXPECT_EQ(AreaOf(sources, "Far"), 7);
}

TEST_F(CollectTest, GeometryOfAgentsAndObstaclesIsDroppedWhenAsked) {
    GameObject* walker = Box("Walker", {0, 1, 0}, {0.5f, 2, 0.5f});
    walker->AddComponent<NavMeshAgent>();
    GameObject* truck = Box("Truck", {5, 1, 0}, {2, 2, 4});
    truck->AddComponent<NavMeshObstacle>();
    EXPECT_EQ(Names(surface->CollectSources()).count("Walker"), 0u);
    EXPECT_EQ(Names(surface->CollectSources()).count("Truck"), 0u);
    surface->ignoreNavMeshAgent = false;
    EXPECT_EQ(Names(surface->CollectSources()).count("Walker"), 1u);
    // The two flags work apart: letting agents' geometry in leaves the truck out until its own
    // flag is cleared.
    EXPECT_EQ(Names(surface->CollectSources()).count("Truck"), 0u);
    surface->ignoreNavMeshObstacle = false;
    EXPECT_EQ(Names(surface->CollectSources()).count("Truck"), 1u);
}

TEST_F(CollectTest, BoundedCollectionTakesWhatMeetsTheBox) {
    std::vector<NavMeshBuildSource> out;
    NavMeshBuilder::CollectSources(Bounds({10, 1, 10}, {1, 1, 1}), -1, NavMeshCollectGeometry::PhysicsColliders, 0, {}, out);
    EXPECT_EQ(Names(out), (std::set<std::string>{"Yard", "Shed"}));
    // The same vector is passed again without being emptied. Expecting Far alone means that each
    // call replaces the old contents.
    NavMeshBuilder::CollectSources(Bounds({-14, 2.5f, -14}, {1, 1, 1}), -1, NavMeshCollectGeometry::PhysicsColliders, 0, {}, out);
    EXPECT_EQ(Names(out), (std::set<std::string>{"Far"}));
    // markups apply the same way
    NavMeshBuildMarkup mk;
    // Shed is not named in the markup, but it lies under this root and is ignored too.
    mk.root = yard->transform();
    mk.ignoreFromBuild = true;
    NavMeshBuilder::CollectSources(Bounds({10, 1, 10}, {1, 1, 1}), -1, NavMeshCollectGeometry::PhysicsColliders, 0, {mk}, out);
    EXPECT_TRUE(out.empty());
    // collecting twice gives equal sources, so a list can tell which it holds already
    std::vector<NavMeshBuildSource> a, b;
    // The cast selects the overload that takes a root, and a null root means the whole scene.
    NavMeshBuilder::CollectSources(static_cast<Transform*>(nullptr), -1, NavMeshCollectGeometry::PhysicsColliders, 0, {}, a);
    NavMeshBuilder::CollectSources(static_cast<Transform*>(nullptr), -1, NavMeshCollectGeometry::PhysicsColliders, 0, {}, b);
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i) EXPECT_TRUE(a[i] == b[i]);
    scene().Find("Far")->transform()->SetPosition({-15, 1.5f, -15});
    NavMeshBuilder::CollectSources(static_cast<Transform*>(nullptr), -1, NavMeshCollectGeometry::PhysicsColliders, 0, {}, b);
    // Relies on Far being fourth in collection order, after Ground, Yard and Shed. Only Far has
    // moved, so its old source, with the old position, must equal nothing in the new list.
    EXPECT_EQ(std::count(b.begin(), b.end(), a[3]), 0);
}

TEST_F(CollectTest, ShapesTakeTheWorldScaleAndPose) {
    GameObject* parent = scene().CreateObject("Scaled");
    parent->transform()->SetLocalScale({2, 3, 2});
    parent->transform()->SetPosition({0, 0, -10});
    GameObject* ball = scene().CreateObject("Ball", parent->transform());
    ball->transform()->SetLocalPosition({1, 0, 0});
    auto* sc = ball->AddComponent<SphereCollider>();
    sc->radius = 0.5f;
    sc->center = {0, 1, 0};
    GameObject* pipe = scene().CreateObject("Pipe", parent->transform());
    auto* cc = pipe->AddComponent<CapsuleCollider>();
    cc->radius = 0.5f;
    cc->height = 4;
    cc->direction = 0;
    std::vector<NavMeshBuildSource> out;
    // With the scaled parent as root, the fixture's own boxes stay out and the indexes below are
    // Ball, then Pipe.
    NavMeshBuilder::CollectSources(parent->transform(), -1, NavMeshCollectGeometry::PhysicsColliders, 0, {}, out);
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[0].shape, NavMeshBuildSourceShape::Sphere);
    // Ball's local x of 1 doubles to 2, the collider's centre height of 1 triples to 3, and z
    // comes from the parent.
    EXPECT_EQ(out[0].position, Vector3(2, 3, -10));
    EXPECT_FLOAT_EQ(out[0].size.x, 3.0f);  // diameter 1 times the largest scale
    EXPECT_EQ(out[1].shape, NavMeshBuildSourceShape::Capsule);
    // The length sits in size.y whichever way the capsule points: height 4 times 2 is 8.
    EXPECT_FLOAT_EQ(out[1].size.y, 8.0f);  // along x, scaled by 2
    // This is the full width: 2 times 0.5 times 3.
    EXPECT_FLOAT_EQ(out[1].size.x, 3.0f);  // radius scaled by the larger cross axis (3)
    Bounds b = out[1].WorldBounds();
    // The pose turns the capsule onto its real axis, so the length of 8 shows up along world x.
    EXPECT_NEAR(b.size().x, 8.0f, 1e-4f);
    EXPECT_NEAR(b.size().y, 3.0f, 1e-4f);
}

}  // namespace
}  // namespace ash::test
