// The seam's dynamics world (static boxes kept, and a kept box handed to the broadphase
// without the library's setAabb where that call would only restage the proxy) stepped
// beside Bullet's own world: the same objects, moves, removals and settings in both, and
// after every step the broadphase compared field by field (every stage list in order, each
// proxy's stage and box, both trees, the counters, the pairs in order), then the contacts
// and ray hits.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <iomanip>
#include <limits>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "platform/physics/AabbCachingWorld.h"

namespace ash::test {
namespace {

using detail::AabbCachingWorld;

/// The library's broadphase under a type of its own: the seam does not take it for a plain
/// btDbvtBroadphase, so every box goes through its setAabb.
struct OtherBroadphase : btDbvtBroadphase {};

// the seam's filter groups and what each meets
enum Group : int { kStaticSolid = 1, kStaticTrigger = 2, kDynamic = 4, kKinematic = 8, kBodyTrigger = 16 };

int MaskFor(int group) {
    switch (group) {
        case kStaticSolid: return kDynamic | kBodyTrigger;
        case kStaticTrigger: return kDynamic | kKinematic | kBodyTrigger;
        case kKinematic: return kDynamic | kStaticTrigger | kBodyTrigger;
        default: return 31;
    }
}

btTransform At(float x, float y, float z, float yaw = 0) {
    return btTransform(btQuaternion(btVector3(0, 1, 0), yaw), btVector3(x, y, z));
}

/// One world and everything in it. Objects are named by their place in `objects`, the
/// same in every rig that went through the same calls.
struct Rig {
    enum Kind { Library, Seam, SeamOtherBroadphase };

    explicit Rig(Kind k) : kind(k) {
        if (k == SeamOtherBroadphase) broadphase = std::make_unique<OtherBroadphase>();
        else broadphase = std::make_unique<btDbvtBroadphase>();
        if (k == Library)
            world = std::make_unique<btDiscreteDynamicsWorld>(&dispatcher, broadphase.get(), &solver, &config);
        else
            world = std::make_unique<AabbCachingWorld>(&dispatcher, broadphase.get(), &solver, &config);
        world->setGravity(btVector3(0, -9.81f, 0));
    }

    ~Rig() {
        for (size_t i = 0; i < objects.size(); ++i)
            if (inWorld[i]) Remove(static_cast<int>(i));
    }

    AabbCachingWorld* seam() { return kind == Library ? nullptr : static_cast<AabbCachingWorld*>(world.get()); }

    /// A shape as the seam builds them (marked, so that static boxes of it are kept).
    btCollisionShape* Shape(std::unique_ptr<btCollisionShape> s) {
        if (seam()) seam()->MarkShape(*s);
        shapes.push_back(std::move(s));
        return shapes.back().get();
    }

    /// A static or trigger object without a body, flagged as the seam's sync does.
    int Standalone(btCollisionShape* shape, int group, const btTransform& t) {
        auto o = std::make_unique<btCollisionObject>();
        o->setCollisionShape(shape);
        int flags = 0;
        if (group == kStaticSolid) flags = btCollisionObject::CF_STATIC_OBJECT;
        else if (group == kStaticTrigger)
            flags = btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_NO_CONTACT_RESPONSE;
        else flags = btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_NO_CONTACT_RESPONSE;
        o->setCollisionFlags(flags);
        if (group == kBodyTrigger) o->forceActivationState(DISABLE_DEACTIVATION);
        o->setWorldTransform(t);
        o->setInterpolationWorldTransform(t);
        return Join(std::move(o), group);
    }

    /// A rigid body (its shape unmarked, as a body's compound is).
    int Body(float radius, float mass, bool kinematic, const btTransform& t) {
        shapes.push_back(std::make_unique<btSphereShape>(radius));
        btVector3 inertia(0, 0, 0);
        if (!kinematic) shapes.back()->calculateLocalInertia(mass, inertia);
        btRigidBody::btRigidBodyConstructionInfo info(kinematic ? 0 : mass, nullptr, shapes.back().get(), inertia);
        info.m_friction = 0.6f;
        auto b = std::make_unique<btRigidBody>(info);
        b->setWorldTransform(t);
        b->setInterpolationWorldTransform(t);
        if (kinematic) {
            b->setCollisionFlags(b->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
            b->forceActivationState(DISABLE_DEACTIVATION);
        }
        return Join(std::move(b), kinematic ? kKinematic : kDynamic);
    }

    int Join(std::unique_ptr<btCollisionObject> o, int group) {
        const int id = static_cast<int>(objects.size());
        o->setUserIndex(id);
        objects.push_back(std::move(o));
        groups.push_back(group);
        inWorld.push_back(false);
        Add(id);
        return id;
    }

    void Add(int id) {
        btCollisionObject* o = objects[static_cast<size_t>(id)].get();
        const int g = groups[static_cast<size_t>(id)];
        if (auto* b = btRigidBody::upcast(o)) world->addRigidBody(b, g, MaskFor(g));
        else world->addCollisionObject(o, g, MaskFor(g));
        inWorld[static_cast<size_t>(id)] = true;
    }

    void Remove(int id) {
        btCollisionObject* o = objects[static_cast<size_t>(id)].get();
        if (auto* b = btRigidBody::upcast(o)) world->removeRigidBody(b);
        else world->removeCollisionObject(o);
        inWorld[static_cast<size_t>(id)] = false;
    }

    /// Moves an object that is in the world, as the sync moves a placed static object.
    void Place(int id, const btTransform& t) {
        btCollisionObject* o = objects[static_cast<size_t>(id)].get();
        o->setWorldTransform(t);
        o->setInterpolationWorldTransform(t);
        if (seam()) seam()->UpdateSingleAabbKept(o);
        else world->updateSingleAabb(o);
    }

    /// Moves a kinematic body (its box is computed by the step).
    void Drive(int id, const btTransform& t) {
        btCollisionObject* o = objects[static_cast<size_t>(id)].get();
        o->setWorldTransform(t);
        o->setInterpolationWorldTransform(t);
    }

    void Step() { world->stepSimulation(1.0f / 60.0f, 0, 1.0f / 60.0f); }

    Kind kind;
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    std::unique_ptr<btDbvtBroadphase> broadphase;
    btSequentialImpulseConstraintSolver solver;
    std::unique_ptr<btDiscreteDynamicsWorld> world;
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btCollisionObject>> objects;
    std::vector<int> groups;
    std::vector<bool> inWorld;
};

// ---------------------------------------------------------------- the run

/// The objects the run works on, by name.
struct Cast {
    int ground, boxes[9], sphereA, capsule, triggerNaN, boxTrigger, falling[3], crate, cart, cartTrigger;
};

Cast Build(Rig& r) {
    Cast c{};
    c.ground = r.Standalone(r.Shape(std::make_unique<btBoxShape>(btVector3(20, 1, 20))), kStaticSolid, At(0, -1, 0));
    for (int i = 0; i < 9; ++i) {
        const float x = -6.0f + 6.0f * static_cast<float>(i % 3), z = -6.0f + 6.0f * static_cast<float>(i / 3);
        c.boxes[i] = r.Standalone(r.Shape(std::make_unique<btBoxShape>(btVector3(0.5f, 0.5f + 0.1f * i, 0.5f))),
                                  kStaticSolid, At(x, 0.5f, z, 0.3f * static_cast<float>(i)));
    }
    c.falling[0] = r.Body(0.4f, 1.0f, false, At(-6, 4, -6));
    c.sphereA = r.Standalone(r.Shape(std::make_unique<btSphereShape>(0.8f)), kStaticSolid, At(3, 0.8f, 3));
    c.capsule = r.Standalone(r.Shape(std::make_unique<btCapsuleShape>(0.3f, 1.2f)), kStaticSolid, At(-3, 0.9f, 0));
    c.falling[1] = r.Body(0.3f, 2.0f, false, At(0.2f, 6, 0));
    c.triggerNaN = r.Standalone(r.Shape(std::make_unique<btSphereShape>(1.0f)), kStaticTrigger, At(12, 1, 12));
    c.boxTrigger =
        r.Standalone(r.Shape(std::make_unique<btBoxShape>(btVector3(1, 1, 1))), kStaticTrigger, At(0, 0.5f, 3));
    c.falling[2] = r.Body(0.5f, 1.0f, false, At(6.1f, 8, 6));
    c.crate = r.Body(0.45f, 3.0f, false, At(3, 5, 3.2f));
    c.cart = r.Body(0.5f, 1.0f, true, At(-10, 0.5f, 3));
    c.cartTrigger = r.Standalone(r.Shape(std::make_unique<btSphereShape>(1.5f)), kBodyTrigger, At(-10, 0.5f, 3));
    return c;
}

constexpr int kSteps = 130;

/// What happens before step `s`: the same in every rig.
void Act(Rig& r, Cast& c, int s) {
    // the cart drives along x every step, its trigger with it
    const float cx = -10.0f + 0.2f * static_cast<float>(s);
    r.Drive(c.cart, At(cx, 0.5f, 3));
    r.Place(c.cartTrigger, At(cx, 0.5f, 3));
    if (s == 10) r.Remove(c.boxes[3]);  // disabled ...
    if (s == 25) r.Add(c.boxes[3]);     // ... and enabled again
    if (s == 15) r.Standalone(r.Shape(std::make_unique<btCapsuleShapeX>(0.25f, 2.0f)), kStaticSolid, At(0, 0.3f, -3));
    if (s == 20) r.Place(c.sphereA, At(3.5f, 0.8f, 2.5f));  // a static object moved once
    if (s >= 30 && s < 40) r.Place(c.boxes[5], At(6, 0.5f + 0.01f * static_cast<float>(s - 29), 0));
    if (s == 45) r.Remove(c.falling[1]);
    if (s == 50) c.falling[1] = r.Body(0.35f, 1.0f, false, At(-3, 5, 0.1f));
    if (s == 55) {
        // a new shape for a static box: out of the world and in again, as the sync does it
        r.Remove(c.boxes[7]);
        r.objects[static_cast<size_t>(c.boxes[7])]->setCollisionShape(
            r.Shape(std::make_unique<btBoxShape>(btVector3(0.7f, 0.4f, 0.7f))));
        r.Add(c.boxes[7]);
    }
    if (s == 60) {
        // only active objects for a while, one static box asleep: it ages into the fixed set
        r.world->setForceUpdateAllAabbs(false);
        r.objects[static_cast<size_t>(c.boxes[2])]->setActivationState(ISLAND_SLEEPING);
    }
    if (s == 70) {
        r.objects[static_cast<size_t>(c.boxes[2])]->forceActivationState(ACTIVE_TAG);
        r.world->setForceUpdateAllAabbs(true);
    }
    if (s == 75) r.broadphase->m_deferedcollide = true;
    if (s == 85) r.broadphase->m_deferedcollide = false;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    if (s == 80) r.Place(c.triggerNaN, At(nan, 1, 12));
    if (s == 83) r.Place(c.triggerNaN, At(12, 1, 12));
    if (s == 90) r.Remove(c.boxes[0]);  // the last object takes its place in the world's list
    if (s == 100) r.Place(c.boxes[8], At(6, 2, 6));  // under a sleeping sphere, perhaps
    if (s == 105 || s == 110) {
        // a tree leaf that no longer contains its proxy's box (Bullet never leaves one so):
        // shrunk, it still meets the box; moved away, it does not; either way the tree is updated
        auto* p = static_cast<btDbvtProxy*>(r.objects[static_cast<size_t>(c.boxes[4])]->getBroadphaseHandle());
        const btVector3 by = s == 105 ? btVector3(0.1f, 0.1f, 0.1f) : btVector3(50, 0, 0);
        p->leaf->volume = btDbvtVolume::FromMM(p->m_aabbMin + by, p->m_aabbMax + (s == 105 ? btVector3(0, 0, 0) : by));
    }
}

// ---------------------------------------------------------------- the state compared

std::string Hex(const void* p, size_t n) {
    std::ostringstream os;
    const auto* b = static_cast<const unsigned char*>(p);
    for (size_t i = 0; i < n; ++i) os << std::hex << std::setw(2) << std::setfill('0') << +b[i];
    return os.str();
}

template <class T>
std::string Bits(const T& v) {
    return Hex(&v, sizeof(T));
}

int IdOf(const btBroadphaseProxy* p) {
    return p ? static_cast<const btCollisionObject*>(p->m_clientObject)->getUserIndex() : -1;
}

void Tree(const btDbvtNode* n, std::ostringstream& os) {
    if (!n) {
        os << "-";
        return;
    }
    os << "(" << Bits(n->volume.Mins()) << Bits(n->volume.Maxs());
    if (n->isleaf()) {
        os << " #" << IdOf(static_cast<const btBroadphaseProxy*>(n->data)) << ")";
        return;
    }
    Tree(n->childs[0], os);
    Tree(n->childs[1], os);
    os << ")";
}

/// Everything of the world that later steps or queries read, one line per item.
std::vector<std::string> Snapshot(Rig& r) {
    std::vector<std::string> out;
    btDbvtBroadphase& bp = *r.broadphase;
    auto line = [&](const std::string& s) { out.push_back(s); };
    {
        std::ostringstream os;
        os << "counters call=" << bp.m_updates_call << " done=" << bp.m_updates_done << " stage=" << bp.m_stageCurrent
           << " fixedleft=" << bp.m_fixedleft << " newpairs=" << bp.m_newpairs << " pid=" << bp.m_pid
           << " cid=" << bp.m_cid << " gid=" << bp.m_gid << " cleanup=" << bp.m_needcleanup
           << " ratio=" << Bits(bp.m_updates_ratio);
        line(os.str());
    }
    for (int s = 0; s <= btDbvtBroadphase::STAGECOUNT; ++s) {
        std::ostringstream os;
        os << "stage " << s << ":";
        const btDbvtProxy* prev = nullptr;
        for (const btDbvtProxy* p = bp.m_stageRoots[s]; p; p = p->links[1]) {
            os << " " << IdOf(p);
            if (p->links[0] != prev) os << "(bad back link)";
            prev = p;
        }
        line(os.str());
    }
    for (int t = 0; t < 2; ++t) {
        std::ostringstream os;
        os << "tree " << t << " leaves=" << bp.m_sets[t].m_leaves << " lkhd=" << bp.m_sets[t].m_lkhd
           << " opath=" << bp.m_sets[t].m_opath << " ";
        Tree(bp.m_sets[t].m_root, os);
        line(os.str());
    }
    for (int i = 0; i < r.world->getNumCollisionObjects(); ++i) {
        const btCollisionObject* o = r.world->getCollisionObjectArray()[i];
        const auto* p = static_cast<const btDbvtProxy*>(o->getBroadphaseHandle());
        std::ostringstream os;
        os << "object " << o->getUserIndex() << " proxy " << p->m_uniqueId << " stage " << p->stage << " box "
           << Bits(p->m_aabbMin) << " " << Bits(p->m_aabbMax) << " pose " << Bits(o->getWorldTransform())
           << " state " << o->getActivationState();
        line(os.str());
    }
    {
        const btBroadphasePairArray& pairs = bp.getOverlappingPairCache()->getOverlappingPairArray();
        std::ostringstream os;
        os << "pairs:";
        for (int i = 0; i < pairs.size(); ++i) os << " " << IdOf(pairs[i].m_pProxy0) << "/" << IdOf(pairs[i].m_pProxy1);
        line(os.str());
    }
    for (int i = 0; i < r.dispatcher.getNumManifolds(); ++i) {
        const btPersistentManifold* m = r.dispatcher.getManifoldByIndexInternal(i);
        std::ostringstream os;
        os << "manifold " << m->getBody0()->getUserIndex() << "/" << m->getBody1()->getUserIndex() << ":";
        for (int k = 0; k < m->getNumContacts(); ++k) {
            const btManifoldPoint& pt = m->getContactPoint(k);
            os << " " << Bits(pt.m_positionWorldOnB) << Bits(pt.m_normalWorldOnB) << Bits(pt.m_distance1);
        }
        line(os.str());
    }
    const btVector3 rays[][2] = {{{-15, 0.5f, 0}, {15, 0.5f, 0}},
                                 {{0, 0.5f, -15}, {0, 0.5f, 15}},
                                 {{-12, 6, -12}, {12, -1, 12}},
                                 {{-15, 0.5f, 3}, {15, 0.5f, 3}}};
    for (const auto& ray : rays) {
        btCollisionWorld::AllHitsRayResultCallback cb(ray[0], ray[1]);
        cb.m_collisionFilterGroup = -1;
        cb.m_collisionFilterMask = -1;
        r.world->rayTest(ray[0], ray[1], cb);
        std::ostringstream os;
        os << "ray:";
        for (int i = 0; i < cb.m_collisionObjects.size(); ++i)
            os << " " << cb.m_collisionObjects[i]->getUserIndex() << "@" << Bits(cb.m_hitFractions[i]);
        line(os.str());
    }
    return out;
}

/// The first line where two snapshots differ ("" when none).
std::string FirstDifference(const std::vector<std::string>& a, const std::vector<std::string>& b) {
    for (size_t i = 0; i < std::max(a.size(), b.size()); ++i) {
        const std::string x = i < a.size() ? a[i] : "(none)";
        const std::string y = i < b.size() ? b[i] : "(none)";
        if (x != y) return "line " + std::to_string(i) + "\n  expected " + x + "\n  got      " + y;
    }
    return "";
}

struct RunCase {
    const char* label;
    Rig::Kind reference;  ///< the world the seam's world is held against
};

void PrintTo(const RunCase& c, std::ostream* os) { *os << c.label; }

class HandOverTest : public ::testing::TestWithParam<RunCase> {};

TEST_P(HandOverTest, EveryStepLeavesTheBroadphaseAsTheReferenceDoes) {
    Rig ref(GetParam().reference);
    Rig seam(Rig::Seam);
    Cast refCast = Build(ref);
    Cast seamCast = Build(seam);
    bool sawFixedSet = false;
    for (int s = 0; s < kSteps; ++s) {
        Act(ref, refCast, s);
        Act(seam, seamCast, s);
        ref.Step();
        seam.Step();
        const std::vector<std::string> want = Snapshot(ref);
        const std::string diff = FirstDifference(want, Snapshot(seam));
        ASSERT_EQ(diff, "") << "after step " << s;
        for (const std::string& l : want)
            if (l.rfind("object " + std::to_string(refCast.boxes[2]) + " ", 0) == 0 &&
                l.find(" stage " + std::to_string(btDbvtBroadphase::STAGECOUNT) + " ") != std::string::npos)
                sawFixedSet = true;
    }
    // the run went through the cases it is meant to: the short way for most kept boxes, and
    // a sleeping static box that reached the fixed set (and came back through the library)
    EXPECT_TRUE(sawFixedSet);
    const unsigned long long statics = 13;  // static solids and static triggers, about
    EXPECT_GT(seam.seam()->shortHandOvers(), statics * kSteps / 2);
    if (ref.seam()) {
        EXPECT_EQ(ref.seam()->shortHandOvers(), 0u) << "a broadphase of another type is not known";
    }
}

INSTANTIATE_TEST_SUITE_P(
    References, HandOverTest,
    ::testing::Values(RunCase{"LibraryWorld", Rig::Library},  // Bullet's own walk: every box computed and set
                      RunCase{"KeptBoxesThroughTheLibrary", Rig::SeamOtherBroadphase}),
    [](const ::testing::TestParamInfo<RunCase>& info) { return std::string(info.param.label); });

}  // namespace
}  // namespace ash::test
