// The navigation script actions.
#include "tests/platform_navigation/NavTestSupport.h"

#include "content/ActionRegistry.h"

namespace ash {
// Declared by hand so that the test can call it on a registry of its own; the signature has to
// match the definition, or the link fails.
void RegisterNavigationActions(ActionRegistry& r);
}

namespace ash::test {
namespace {

TEST(NavActionTest, ActionsDriveAgentsAndSurfaces) {
    ActionRegistry reg;
    RegisterNavigationActions(reg);
    NavWorld w;
    w.Ground();
    // The wall stands between the points x = -10 and x = 15 probed below, so HasPath shows whether
    // the latest build took it into account.
    GameObject* wall = w.WallAlongZ("Wall", 5, -21, 21);
    NavMeshSurface* s = w.Surface();
    NavMeshAgent* a = w.Agent("Walker", {-10, 0, 0});

    EXPECT_EQ(reg.Run({{"action", "navWarp"}, {"object", "Walker"}, {"to", {-12, 0, 3}}}, *w.engine), "");
    EXPECT_LT(Flat(a->transform()->position(), {-12, 0, 3}), 1e-3f);
    EXPECT_EQ(reg.Run({{"action", "navDestination"}, {"object", "Walker"}, {"to", {-12, 0, 10}}}, *w.engine), "");
    // No frame has run since the action, so the destination is accepted but its path is still
    // waiting.
    EXPECT_TRUE(a->pathPending());

    wall->SetActive(false);
    EXPECT_EQ(reg.Run({{"action", "navRebuild"}, {"object", "NavSurface"}, {"async", true}}, *w.engine), "");
    // An async rebuild is only queued when Run returns; the 0.2 s that follow let it finish.
    EXPECT_EQ(w.nav().pendingBuilds(), 1);
    w.engine->RunFor(0.2);
    EXPECT_TRUE(NavMesh::HasPath({-10, 0, 0}, {15, 0, 0}));
    wall->SetActive(true);
    // Without "async" the rebuild is complete on return, which is why the path is checked with no
    // frame in between.
    EXPECT_EQ(reg.Run({{"action", "navRebuild"}, {"object", "NavSurface"}}, *w.engine), "");
    EXPECT_FALSE(NavMesh::HasPath({-10, 0, 0}, {15, 0, 0}));
    (void)s;

    // bad entries say what is wrong
    EXPECT_NE(reg.Run({{"action", "navWarp"}, {"object", "Walker"}, {"to", {1, 2}}}, *w.engine).find("[x, y, z]"),
              std::string::npos);
    // The wall does exist, so this reaches the check for the component and not the one for a
    // missing object.
    EXPECT_NE(reg.Run({{"action", "navDestination"}, {"object", "Wall"}, {"to", {1, 2, 3}}}, *w.engine).find("no NavMeshAgent"),
              std::string::npos);
    EXPECT_NE(reg.Run({{"action", "navDestination"}, {"object", "Walker"}, {"to", {500, 0, 0}}}, *w.engine).find("cannot walk"),
              std::string::npos);
    EXPECT_NE(reg.Run({{"action", "navRebuild"}, {"object", "Walker"}}, *w.engine).find("no NavMeshSurface"), std::string::npos);
    EXPECT_NE(reg.Run({{"action", "navRebuild"}, {"object", "NavSurface"}, {"async", 1}}, *w.engine).find("true or false"),
              std::string::npos);
}

}  // namespace
}  // namespace ash::test
