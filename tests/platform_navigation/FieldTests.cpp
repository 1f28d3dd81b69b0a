// The designer fields of the navigation components, as scene files set them.
#include "NavTestSupport.h"

#include "platform/navigation/Registration.h"
#include "platform/scene/ComponentRegistry.h"

namespace ash::test {
namespace {

// Set finds a field by name in a component's type description and feeds it a JSON value through
// the field's own read function, with NoRefs as a reader that runs deferred work at once and
// resolves no object or asset. The first test checks that such values reach the members and what
// is computed from them. The second clones an agent and a surface, and checks which state stays
// behind.
struct NoRefs : FieldReader {
    void Defer(std::function<void()> fn) override { fn(); }
    GameObject* FindObject(const std::string&) override { return nullptr; }
    std::shared_ptr<void> FindAsset(const std::string&, const std::string&) override { return nullptr; }
};

void Set(Component& c, const std::string& field, const nlohmann::json& value) {
    const FieldDesc* f = c.Type().FindField(field);
    // A failed ASSERT leaves only this helper, before the null description is used; the calling
    // test goes on.
    ASSERT_NE(f, nullptr) << field;
    NoRefs r;
    f->read(&c, value, r);
}

TEST(NavFieldTest, ComponentsAreRegisteredWithTheirFields) {
    ComponentRegistry reg;
    RegisterNavigationComponents(reg);
    for (const char* name : {"NavMeshSurface", "NavMeshAgent", "NavMeshObstacle", "NavMeshModifier"})
        EXPECT_NE(reg.FindComponent(name), nullptr) << name;

    NavMeshSurface s;
    Set(s, "collectObjects", "Children");
    Set(s, "useGeometry", "PhysicsColliders");
    // As a bit mask, -2 has every bit set but the lowest, so the sign must survive the reading.
    Set(s, "layerMask", -2);
    Set(s, "agentRadius", 0.75);
    EXPECT_EQ(s.collectObjects, CollectObjects::Children);
    EXPECT_EQ(s.useGeometry, NavMeshCollectGeometry::PhysicsColliders);
    EXPECT_EQ(s.layerMask, -2);
    // Read back through the build settings, which shows that the field reaches a bake and not just
    // the member.
    EXPECT_FLOAT_EQ(s.GetBuildSettings().agentRadius, 0.75f);
    EXPECT_THROW(Set(s, "collectObjects", "Everything"), FieldError);

    NavMeshAgent a;
    Set(a, "obstacleAvoidanceType", "LowQualityObstacleAvoidance");
    Set(a, "stoppingDistance", 1.5);
    EXPECT_EQ(a.obstacleAvoidanceType, ObstacleAvoidanceType::LowQualityObstacleAvoidance);
    EXPECT_FLOAT_EQ(a.stoppingDistance, 1.5f);

    NavMeshObstacle o;
    Set(o, "shape", "Capsule");
    Set(o, "carving", true);
    EXPECT_EQ(o.shape, NavMeshObstacleShape::Capsule);

    NavMeshModifier m;
    Set(m, "affectedAgents", nlohmann::json::array({0, 2}));
    EXPECT_TRUE(m.AffectsAgentType(2));
    EXPECT_FALSE(m.AffectsAgentType(1));
    m.affectedAgents.clear();
    // An empty list matches no agent type; it does not stand for all of them.
    EXPECT_FALSE(m.AffectsAgentType(0));
}

TEST(NavFieldTest, CopiesTakeTheSettingsButNotTheRuntimeState) {
    NavWorld w;
    w.Ground();
    NavMeshSurface* s = w.Surface();
    s->agentClimb = 0.3f;
    // No frame has run yet, so the surface must have its mesh without a step.
    ASSERT_TRUE(s->navMeshData());
    NavMeshAgent* a = w.Agent("Walker", {0, 0, 0}, 4.5f);
    a->SetDestination({5, 0, 5});

    GameObject* copy = w.scene().Instantiate(a->gameObject(), {-5, 0, -5}, Quaternion::identity());
    auto* b = copy->GetComponent<NavMeshAgent>();
    ASSERT_NE(b, nullptr);
    EXPECT_FLOAT_EQ(b->speed, 4.5f);
    EXPECT_TRUE(b->isOnNavMesh());
    EXPECT_FALSE(b->hasPath());
    EXPECT_LT(Flat(b->transform()->position(), {-5, 0, -5}), 1e-3f);
    // At 4.5 m/s a copied destination would carry the clone up to about 2 m in this half second,
    // so staying within a millimetre shows that none was taken over.
    w.engine->RunFor(0.5);
    EXPECT_LT(Flat(b->transform()->position(), {-5, 0, -5}), 1e-3f);

    GameObject* surfCopy = w.scene().Instantiate(s->gameObject(), {0, 0, 0}, Quaternion::identity());
    auto* s2 = surfCopy->GetComponent<NavMeshSurface>();
    s2->bakeOnEnable = false;
    EXPECT_FLOAT_EQ(s2->agentClimb, 0.3f);
    EXPECT_EQ(s2->navMeshData(), nullptr);
}

}  // namespace
}  // namespace ash::test
