/*
 * Checks ray casts, sphere casts and overlaps against scenes whose answers can be worked out by
 * hand, and against each other on random clutter. A small fixture lines up three colliders on
 * different layers for the mask and trigger cases, while a larger one fills a lane with thousands
 * of static spheres to test the broadphase's results and its cost. Other tests feed in bad shapes,
 * from a scene file and from code, and check both the messages and the fallback shapes. Most
 * expected distances come straight from positions and sizes, so moving an object means working
 * them out again.
 */
#include "PhysicsFixture.h"

#include "TestEngine.h"
#include "TestSupport.h"
#include "engine/io/AssetCatalogue.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace physics_test {
namespace {

using engine::Physics;
using engine::QueryTriggers;
using engine::RaycastHit;

// Along +Z from the origin: a trigger at z 2, a box on layer 3 at z 4, a sphere on layer 5 at z 6.
class Queries : public PhysicsTest {
protected:
    // From the origin the near faces are at z 1.5, 3.5 and 5.5, the distances the ray tests
    // expect. No frame is run here, so the queries have to find colliders that were only just
    // added.
    void SetUp() override {
        Box(Object("Zone", Vec3(0, 0, 2)), Vec3(1, 1, 1), true);
        Box(Object("Crate", Vec3(0, 0, 4), nullptr, 3), Vec3(1, 1, 1));
        Sphere(Object("Ball", Vec3(0, 0, 6), nullptr, 5), 0.5f);
    }
    // Keeps the order of the hits, so comparing the result checks the sorting as well as the set.
    static std::vector<std::string> Names(const std::vector<RaycastHit>& hits) {
        std::vector<std::string> out;
        for (auto& h : hits) out.push_back(h.collider->Owner().Name());
        return out;
    }
};

// Each row removes colliders by layer or by trigger choice until the expected one is the nearest
// left.
TEST_F(Queries, RaycastReportsTheClosestHitItsMaskAndTriggerChoiceAllow) {
    struct Case {
        // Bit n lets layer n through: ~(1 << 3) drops the crate, and with triggers ignored too the
        // ball is the first hit, at 5.5.
        int32_t mask;
        QueryTriggers triggers;
        const char* expected; // null: no hit
        float distance;
    };
    const Case cases[] = {
        {Physics::AllLayers, QueryTriggers::Collide, "Zone", 1.5f},
        {Physics::AllLayers, QueryTriggers::Ignore, "Crate", 3.5f},
        {~(1 << 3), QueryTriggers::Ignore, "Ball", 5.5f},
        {1 << 5, QueryTriggers::Collide, "Ball", 5.5f},
        {1 << 7, QueryTriggers::Collide, nullptr, 0},
    };
    for (const Case& c : cases) {
        RaycastHit hit;
        const bool any = Physics::Raycast(Vec3(0), Vec3(0, 0, 1), 100, hit, c.mask, c.triggers);
        ASSERT_EQ(any, c.expected != nullptr) << c.mask;
        // The fields of the hit are only compared when the ray reported one.
        if (!any) continue;
        EXPECT_EQ(hit.collider->Owner().Name(), c.expected);
        EXPECT_NEAR(hit.distance, c.distance, 1e-3f);
        EXPECT_NEAR(hit.point.z, c.distance, 1e-3f);
        // The normal faces back against the ray.
        EXPECT_NEAR(hit.normal.z, -1.0f, 1e-3f);
    }
    // A reach of 1 ends before the zone's face at 1.5, so nothing is hit although the zone lies on
    // the line.
    EXPECT_FALSE(Physics::Raycast(Vec3(0), Vec3(0, 0, 1), 1.0f));
    // Changes what a call without a trigger choice does: the ray below passes through the zone and
    // reports the crate.
    Physics::SetQueriesHitTriggers(false);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Vec3(0), Vec3(0, 0, 1), 100, hit));
    EXPECT_EQ(hit.collider->Owner().Name(), "Crate");
}

// Of colliders hit at the same distance, Raycast reports the one made first, as RaycastAll lists
// them, whatever order the broadphase finds them in.
TEST_F(PhysicsTest, RaycastOfEquallyNearCollidersReportsTheOneMadeFirst) {
    // Clutter for the tree only: the posts reach up to y 0.5, while the rays below run at y 3.
    for (int i = 0; i < 40; ++i) Box(Object("Post" + std::to_string(i), Vec3(static_cast<float>(i), 0, 5)), Vec3(1));
    // Twins made one after the other at places spread over the tree, each pair hit at one distance.
    for (int i = 0; i < 8; ++i)
        for (const char* twin : {"First", "Second"})
            Box(Object(twin + std::to_string(i), Vec3(static_cast<float>(i) * 5, 3, 5)), Vec3(1));
    Steps(1);
    for (int i = 0; i < 8; ++i) {
        const Vec3 from(static_cast<float>(i) * 5, 3, 0);
        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast(from, Vec3(0, 0, 1), 100, hit)) << i;
        EXPECT_EQ(hit.collider->Owner().Name(), "First" + std::to_string(i));
        // The tie has to be broken the same way in both queries, not just by the same rule in the
        // names.
        EXPECT_EQ(Physics::RaycastAll(from, Vec3(0, 0, 1), 100)[0].collider, hit.collider);
    }
}

// Raycast walks the broadphase nearest first and stops short of its nearest hit: whatever the
// clutter, mask and trigger choice, it reports exactly the hit RaycastAll lists first.
TEST_F(PhysicsTest, RaycastReportsTheHitRaycastAllListsFirst) {
    // The fixed seed makes a failing ray repeatable, so its index in the message is enough to find
    // it again.
    uint32_t s = 99;
    auto next = [&](float lo, float hi) {
        // Unsigned arithmetic wraps, which the generator relies on. The upper 24 bits divided by
        // 2^24 give a fraction from 0 to just under 1, and a float holds each 24-bit value
        // exactly.
        s = s * 1664525u + 1013904223u;
        return lo + (hi - lo) * static_cast<float>(s >> 8) / 16777216.0f;
    };
    // Shape, layer and trigger repeat every 3, 4 and 5 objects. These share no factor, so each
    // combination of the three turns up within any 60 objects in a row.
    for (int i = 0; i < 300; ++i) {
        engine::SceneObject& o =
            Object("C" + std::to_string(i), Vec3(next(-20, 20), next(-5, 5), next(-20, 20)), nullptr, i % 4);
        o.SetRotation(engine::QuatFromEuler(Vec3(next(0, 90), next(0, 90), 0)));
        if (i % 3 == 0) Sphere(o, next(0.2f, 1.5f), i % 5 == 0);
        else Box(o, Vec3(next(0.2f, 3), next(0.2f, 3), next(0.2f, 3)), i % 5 == 0);
        // Puts 18 of the 300 colliders on kinematic bodies, so the rays meet moving-type colliders
        // as well as static ones, yet nothing drifts.
        if (i % 17 == 0) Body(o, true);
    }
    Steps(1);
    int hits = 0;
    for (int k = 0; k < 300; ++k) {
        const Vec3 from(next(-25, 25), next(-6, 6), next(-25, 25));
        // Left unnormalised on purpose of coverage: both queries have to treat a direction of
        // arbitrary length alike.
        const Vec3 dir(next(-1, 1), next(-1, 1), next(-1, 1));
        // Two rays in three see just two neighbouring layers, wrapping at the end: k = 7 gives (1
        // << 3) | (1 << 0), which is 9.
        const int32_t mask = k % 3 == 0 ? Physics::AllLayers : (1 << (k % 4)) | (1 << ((k + 1) % 4));
        const QueryTriggers triggers = k % 2 ? QueryTriggers::Collide : QueryTriggers::Ignore;
        const auto all = Physics::RaycastAll(from, dir, 60, mask, triggers);
        RaycastHit hit;
        ASSERT_EQ(Physics::Raycast(from, dir, 60, hit, mask, triggers), !all.empty()) << "ray " << k;
        if (all.empty()) continue;
        ++hits;
        EXPECT_EQ(hit.collider, all[0].collider) << "ray " << k;
        // Compared exactly, without a tolerance: both queries must arrive at the very same numbers
        // for the same collider.
        EXPECT_EQ(hit.distance, all[0].distance) << "ray " << k;
        EXPECT_EQ(hit.point, all[0].point) << "ray " << k;
    }
    // Two queries that both find nothing agree as well, so the test needs enough real hits to mean
    // something.
    EXPECT_GT(hits, 50);
}

TEST_F(Queries, RaycastAllReportsEveryColliderNearestFirst) {
    // The direction has length 2 and no reach is given, yet all three are listed, triggers
    // included.
    EXPECT_EQ(Names(Physics::RaycastAll(Vec3(0), Vec3(0, 0, 2))), (std::vector<std::string>{"Zone", "Crate", "Ball"}));
    // Coming from the far side the order turns round, and ignoring triggers leaves out the zone.
    EXPECT_EQ(
        Names(Physics::RaycastAll(Vec3(0, 0, 10), Vec3(0, 0, -1), 100, Physics::AllLayers, QueryTriggers::Ignore)),
        (std::vector<std::string>{"Ball", "Crate"}));
}

TEST_F(Queries, SphereCastAndOverlaps) {
    RaycastHit hit;
    // Beside the crate and the ball by more than the radius; the zone and the crate's edge when wider.
    EXPECT_FALSE(Physics::SphereCast(Vec3(0.75f, 0, 0), 0.2f, Vec3(0, 0, 1), hit, 10));
    // At x 0.75 a radius of 0.3 reaches in to x 0.45, past the boxes' side at 0.5; the 0.2 above
    // stopped at 0.55.
    ASSERT_TRUE(Physics::SphereCast(Vec3(0.75f, 0, 0), 0.3f, Vec3(0, 0, 1), hit, 10));
    EXPECT_EQ(hit.collider->Owner().Name(), "Zone");
    ASSERT_TRUE(Physics::SphereCast(Vec3(0.75f, 0, 0), 0.3f, Vec3(0, 0, 1), hit, 10, Physics::AllLayers,
                                    QueryTriggers::Ignore));
    EXPECT_EQ(hit.collider->Owner().Name(), "Crate");
    // The crate's front edge is 0.25 to the side of the path, so contact comes sqrt(0.3² - 0.25²),
    // about 0.166, before z 3.5. That is roughly 3.334, inside the tolerance around 3.35.
    EXPECT_NEAR(hit.distance, 3.35f, 0.04f);
    // A sphere that starts inside a collider does not report it.
    ASSERT_TRUE(Physics::SphereCast(Vec3(0, 0, 4), 0.3f, Vec3(0, 0, 1), hit, 10));
    EXPECT_EQ(hit.collider->Owner().Name(), "Ball");

    auto names = [](const std::vector<engine::Collider*>& cs) {
        std::vector<std::string> out;
        for (auto* c : cs) out.push_back(c->Owner().Name());
        return out;
    };
    // The sphere spans z 3.8 to 6.2: it meets the crate, which ends at 4.5, and the ball, which
    // starts at 5.5, but not the zone, which ends at 2.5. The lists are compared in order, here
    // the order the colliders were made in.
    EXPECT_EQ(names(Physics::OverlapSphere(Vec3(0, 0, 5), 1.2f)), (std::vector<std::string>{"Crate", "Ball"}));
    EXPECT_EQ(names(Physics::OverlapSphere(Vec3(0, 0, 5), 1.2f, 1 << 5)), (std::vector<std::string>{"Ball"}));
    EXPECT_EQ(names(Physics::OverlapBox(Vec3(0, 0, 3), Vec3(0.2f, 0.2f, 1.2f))),
              (std::vector<std::string>{"Zone", "Crate"}));
    // The rotation is spelled out because the mask and the trigger choice come after it.
    EXPECT_EQ(names(Physics::OverlapBox(Vec3(0, 0, 3), Vec3(0.2f, 0.2f, 1.2f), engine::Quat(1, 0, 0, 0),
                                        Physics::AllLayers, QueryTriggers::Ignore)),
              (std::vector<std::string>{"Crate"}));
}

TEST_F(Queries, ShapesFollowTheirTransformAndParents) {
    engine::SceneObject& parent = Object("Parent", Vec3(10, 0, 0));
    engine::SceneObject& child = Object("Child", Vec3(0, 0, 2), &parent);
    auto& capsule = child.AddComponent<engine::CapsuleCollider>();
    capsule.radius = 0.25f;
    capsule.height = 2.0f;
    capsule.direction = 0; // along X
    RaycastHit hit;
    // The height counts the rounded ends, so the right end's centre is at 10 + 1 - 0.25 = 10.75.
    // The ray at 10.9 is 0.15 beside it and meets the surface at sqrt(0.25² - 0.15²) = 0.2.
    ASSERT_TRUE(Physics::Raycast(Vec3(10.9f, 5, 2), Vec3(0, -1, 0), 10, hit));
    EXPECT_NEAR(hit.point.y, 0.2f, 3e-3f); // on the rounded end
    // Only the parent moves and no frame runs in between, so the next queries must pick up the
    // child's new world position themselves.
    parent.SetPosition(Vec3(20, 0, 0));
    EXPECT_FALSE(Physics::Raycast(Vec3(10.9f, 5, 2), Vec3(0, -1, 0), 10));
    ASSERT_TRUE(Physics::Raycast(Vec3(20, 5, 2), Vec3(0, -1, 0), 10, hit));
    // Now the ray hits the middle of the capsule, where the top is one full radius up.
    EXPECT_NEAR(hit.point.y, 0.25f, 3e-3f);
    EXPECT_EQ(hit.collider, &capsule);
}

TEST_F(Queries, TwoDimensionalBoxesAndMeshesAreHitByRays) {
    engine::SceneObject& panel = Object("Panel", Vec3(0, 10, 0));
    auto& box2d = panel.AddComponent<engine::BoxCollider2D>();
    box2d.size = engine::Vec2(2, 1);
    // With the offset the panel covers x 0 to 2 instead of -1 to 1, so the ray at 1.9 hits and the
    // one at -0.1 misses. Were the offset ignored, both results would flip.
    box2d.offset = engine::Vec2(1, 0);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Vec3(1.9f, 10, -5), Vec3(0, 0, 1), 10, hit));
    EXPECT_EQ(hit.collider, &box2d);
    EXPECT_NEAR(hit.distance, 5.0f, 1e-3f);
    EXPECT_FALSE(Physics::Raycast(Vec3(-0.1f, 10, -5), Vec3(0, 0, 1), 10));

    auto mesh = std::make_shared<engine::Mesh>();
    mesh->positions = {Vec3(-5, 0, -5), Vec3(5, 0, -5), Vec3(5, 0, 5), Vec3(-5, 0, 5)};
    // Two triangles sharing the diagonal from corner 0 to corner 2.
    mesh->submeshes = {engine::SubMesh{{0, 2, 1, 0, 3, 2}}};
    engine::SceneObject& ground = Object("Ground", Vec3(0, -3, 0));
    ground.AddComponent<engine::MeshCollider>().mesh = engine::AssetRef<engine::Mesh>(mesh);
    // At x 2, z 2 the ray comes down exactly on that shared diagonal, so a gap between the
    // triangles would let it through.
    ASSERT_TRUE(Physics::Raycast(Vec3(2, 0, 2), Vec3(0, -1, 0), 10, hit));
    EXPECT_EQ(hit.collider->Owner().Name(), "Ground");
    EXPECT_NEAR(hit.point.y, -3.0f, 1e-4f);
    // Only the axis of the normal is checked, not which side of the triangle it points to.
    EXPECT_NEAR(std::abs(hit.normal.y), 1.0f, 1e-4f);
}

// Designer data is judged at load: each bad field is one error naming the file, the object and
// the field, the field falls back, and the world then builds and steps it without another word.
TEST_F(PhysicsTest, BadDesignerFieldsAreReportedAtLoadAndTheWorldTakesTheFallback) {
    test::TempDir dir;
    // Crate and Post both have mass 0 and differ in isKinematic, so only the dynamic one may be
    // reported. Objects stand 5 apart to keep them from touching.
    test::WriteFile(dir.File("BadPhysics.scene.json"), R"({"objects": [
        {"name": "Flat", "components": [{"type": "BoxCollider", "fields": {"size": [2, 0, 2]}}]},
        {"name": "Dot", "position": [5, 0, 0], "components": [{"type": "SphereCollider", "fields": {"radius": -1}}]},
        {"name": "Pill", "position": [10, 0, 0], "components": [{"type": "CapsuleCollider",
            "fields": {"radius": 0, "height": -2, "direction": 4}}]},
        {"name": "Card", "position": [15, 0, 0], "components": [{"type": "BoxCollider2D", "fields": {"size": [0, 1]}}]},
        {"name": "Mover", "position": [20, 0, 0], "components": [{"type": "CharacterController",
            "fields": {"radius": -0.5}}]},
        {"name": "Crate", "position": [25, 0, 0], "components": [{"type": "Rigidbody", "fields": {"mass": 0}},
            {"type": "BoxCollider"}]},
        {"name": "Post", "position": [30, 0, 0], "components": [{"type": "Rigidbody",
            "fields": {"mass": 0, "isKinematic": true}}, {"type": "BoxCollider"}]}]})");
    // The folder has to be a root before the load, since the scene is asked for by name alone.
    engine.System<engine::AssetCatalogue>().AddRoot(dir.Path());
    engine::LogCapture capture;
    ASSERT_NE(engine.Scenes().LoadScene("BadPhysics"), nullptr);
    const std::string file = dir.File("BadPhysics.scene.json") + ": object ";
    // Compared as a whole list, so an extra message, a missing one or another order fails. Pill
    // has three bad fields and gets three errors.
    EXPECT_EQ(capture.Lines(engine::LogLevel::Error),
              (std::vector<std::string>{
                  file + "'Flat': BoxCollider.size: (2, 0, 2) must be > 0 on every axis; clamped to (2, 0.001, 2)",
                  file + "'Dot': SphereCollider.radius: -1 must be > 0; clamped to 0.001",
                  file + "'Pill': CapsuleCollider.radius: 0 must be > 0; clamped to 0.001",
                  file + "'Pill': CapsuleCollider.height: -2 must be >= 0; using 0",
                  file + "'Pill': CapsuleCollider.direction: 4 must be 0 (X), 1 (Y) or 2 (Z); using 1",
                  file + "'Card': BoxCollider2D.size: (0, 1) must be > 0; clamped to (0.001, 1)",
                  file + "'Mover': CharacterController.radius: -0.5 must be > 0; clamped to 0.001",
                  file + "'Crate': Rigidbody.mass: 0 must be > 0 on a dynamic body; clamped to 0.001"}))
        << "a kinematic body's mass is not judged";
    Steps(3);
    EXPECT_EQ(capture.Count(engine::LogLevel::Warning), 0u) << "the world takes the fallbacks without a word";
    // Still the eight from the load: stepping must not report the same fields again.
    EXPECT_EQ(capture.Count(engine::LogLevel::Error), 8u);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Vec3(0.5f, 5, 0), Vec3(0, -1, 0), 10, hit));
    EXPECT_EQ(hit.collider->Owner().Name(), "Flat");
}

// Values set from code do not pass through the scene loader, so here the warnings come from using
// the shapes. Running three frames shows that each is given once and not per frame.
TEST_F(PhysicsTest, BadShapesAreClampedWithOneWarningNamingTheObject) {
    engine::LogCapture capture;
    Box(Object("Flat", Vec3(0)), Vec3(2, 0, 2));
    Sphere(Object("Dot", Vec3(5, 0, 0)), -1.0f);
    Object("Empty", Vec3(9, 0, 0)).AddComponent<engine::MeshCollider>();
    Steps(3);
    EXPECT_TRUE(capture.Contains("BoxCollider 'Flat': size (2, 0, 2) must be > 0 on every axis"));
    EXPECT_TRUE(capture.Contains("SphereCollider 'Dot': radius -1 must be > 0; clamped to 0.001"));
    EXPECT_TRUE(capture.Contains("MeshCollider 'Empty': no mesh"));
    EXPECT_EQ(capture.Count(engine::LogLevel::Warning), 3u);
    // The clamped box is still there to hit.
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Vec3(0.5f, 5, 0), Vec3(0, -1, 0), 10, hit));
    EXPECT_EQ(hit.collider->Owner().Name(), "Flat");
}

TEST(PhysicsWithoutWorld, ACollierLogsOneErrorAndQueriesFindNothing) {
    engine::RegisterModules(engine::AllModules());
    // Built without the physics module, so the collider type is registered but there is no world
    // for it to join.
    TestEngine engine;
    engine::LogCapture capture;
    engine::SceneObject& o = engine.CreateObject("Lonely");
    auto& box = o.AddComponent<engine::BoxCollider>();
    // Switching it off and on gives the collider a second chance to complain; the count below
    // still allows one error.
    box.SetEnabled(false);
    box.SetEnabled(true);
    engine.RunFrames(2);
    EXPECT_EQ(capture.Count(engine::LogLevel::Error), 1u);
    EXPECT_TRUE(capture.Contains("BoxCollider 'Lonely': there is no PhysicsWorld system"));
    // Without a world a query answers that nothing was hit instead of failing.
    EXPECT_FALSE(Physics::Raycast(Vec3(0, 5, 0), Vec3(0, -1, 0)));
}

// The broadphase's tree of static colliders, rebuilt once many have been made: queries on it find
// exactly what they touch, and on a long narrow lane a query visits a number of its nodes that
// grows with the logarithm of the statics, not with the lane's length.
// N trigger spheres of radius 0.5 made in order along a lane 8 m wide (as a level's enemies are),
// one every 2 m² of lane, over one floor box under the whole lane.
class LaneOfStatics : public PhysicsTest, public ::testing::WithParamInterface<int> {
protected:
    // centres[i] belongs to the object named "E" followed by i; the overlap test relies on this to
    // turn names back into indices.
    std::vector<Vec3> centres;
    float length = 0;

    void SetUp() override {
        const int n = GetParam();
        // Two square metres per sphere over a width of 8: 1000 spheres make a lane of 250 m, 8000
        // one of 2000 m.
        length = 2.0f * static_cast<float>(n) / 8.0f;
        // Reaches 10 m past both ends of the lane, with its top at y 0.
        Box(Object("Floor", Vec3(0, -0.5f, length / 2)), Vec3(20, 1, length + 20));
        uint32_t s = 7;
        auto next01 = [&] {
            s = s * 1664525u + 1013904223u;
            return static_cast<float>(s >> 8) / 16777216.0f;
        };
        centres.reserve(static_cast<size_t>(n));
        for (int i = 0; i < n; ++i) {
            // Sphere i gets a random place within its own slice of the lane, length / n = 0.25 m
            // long, so z grows with the order of creation.
            centres.emplace_back(-4 + 8 * next01(), 0.9f,
                                 length * (static_cast<float>(i) + next01()) / static_cast<float>(n));
            Sphere(Object("E" + std::to_string(i), centres.back()), 0.5f, true);
        }
    }
};

TEST_P(LaneOfStatics, OverlapsFindExactlyTheCollidersTheyTouch) {
    for (int k = 0; k < 40; ++k) {
        // Crosses the lane from x -4 to 3.8 while going down its length, taking the middle of each
        // of 40 equal parts.
        const Vec3 at(-4 + 0.2f * static_cast<float>(k), 0.9f, length * (static_cast<float>(k) + 0.5f) / 40.0f);
        std::set<size_t> found;
        // The sphere reaches down to y -0.1 and so touches the floor too, which has to be left out
        // before the name is read as a number.
        for (engine::Collider* c : Physics::OverlapSphere(at, 1.0f))
            if (c->Owner().Name() != "Floor") found.insert(std::stoul(c->Owner().Name().substr(1)));
        // Goes through all the centres and not just the found ones, so both a missed sphere and
        // one reported by mistake show up. Touching means a distance below 1.0 + 0.5.
        for (size_t i = 0; i < centres.size(); ++i) {
            // Spheres within a hair of touching may go either way.
            const float d = glm::length(centres[i] - at);
            if (std::fabs(d - 1.5f) > 1e-3f) {
                EXPECT_EQ(found.count(i), d < 1.5f ? 1u : 0u) << "E" << i << " at z " << at.z;
            }
        }
    }
}

TEST_P(LaneOfStatics, ABoxQueryVisitsALogarithmicNumberOfNodes) {
    // Keeps the worst of the 20 places, since an average could hide one costly stretch of the
    // lane.
    size_t most = 0;
    for (int k = 0; k < 20; ++k) {
        const Vec3 at(0, 0.9f, length * (static_cast<float>(k) + 0.5f) / 20.0f);
        most = std::max(most, world.StaticTreeNodesVisited(at - Vec3(1), at + Vec3(1)));
    }
    // Bullet's own rebuild visited 89, 303 and 505 nodes for 1,000, 4,000 and 16,000 statics.
    EXPECT_LE(static_cast<double>(most), 6 * std::log2(static_cast<double>(GetParam()))) << GetParam() << " statics";
}

// Two sizes are needed to tell logarithmic growth from a cost that rises with the lane's length.
INSTANTIATE_TEST_SUITE_P(Sizes, LaneOfStatics, ::testing::Values(1000, 8000));

} // namespace
} // namespace physics_test
