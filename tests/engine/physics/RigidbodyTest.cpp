/*
 * Checks how rigid bodies move by building small scenes, advancing them a counted number of steps
 * and comparing positions, velocities or log lines with values worked out by hand. The usual order
 * is object, collider and body first, then the change under test, then the steps, then the reads.
 * Step counts carry the arithmetic: 60 steps are one second, so a changed count needs new expected
 * numbers. The determinism test stands apart, as it builds an engine of its own for each run.
 */
#include "PhysicsFixture.h"

#include "TestEngine.h"
#include <cmath>

namespace physics_test {
namespace {

using engine::ForceMode;

constexpr float kDt = 1.0f / 60.0f;

// One row of the table below. With torque set, the vector goes to AddTorque and the answer is read
// from the angular velocity; otherwise AddForce and the linear velocity are paired.
struct ForceCase {
    const char* name;
    ForceMode mode;
    bool torque;
    Vec3 expectedChange; // for a 2 kg body, vector (6, 0, 0), one step
};

class Forces : public PhysicsTest, public ::testing::WithParamInterface<ForceCase> {};

TEST_P(Forces, EachModeChangesTheVelocityAsItSays) {
    const ForceCase& c = GetParam();
    engine::SceneObject& o = Object("Ball", Vec3(0, 5, 0));
    Sphere(o, 0.5f);
    engine::Rigidbody& body = Body(o);
    body.mass = 2.0f;
    // The torque rows expect the full change after a step, so damping of the spin has to be off or
    // their numbers would come out low.
    body.angularDrag = 0.0f;
    Steps(1);
    if (c.torque) body.AddTorque(Vec3(6, 0, 0), c.mode);
    else body.AddForce(Vec3(6, 0, 0), c.mode);
    // Force and Acceleration act over time, so exactly one step may pass: a force of 6 on 2 kg
    // gives 6 / 2 / 60 = 0.05, and a torque of 6 on inertia 0.2 gives 6 / 0.2 / 60 = 0.5. Impulse
    // and VelocityChange carry no step length in their expected values.
    Steps(1);
    const Vec3 v = c.torque ? body.AngularVelocity() : body.Velocity();
    EXPECT_NEAR(v.x, c.expectedChange.x, 1e-4f);
    EXPECT_NEAR(v.y, 0.0f, 1e-5f);
    EXPECT_NEAR(v.z, 0.0f, 1e-5f);
}

// Solid ball of 2 kg, radius 0.5: inertia 0.4 × m × r² = 0.2.
INSTANTIATE_TEST_SUITE_P(
    Cases, Forces,
    ::testing::Values(ForceCase{"Force", ForceMode::Force, false, Vec3(6.0f / 2 * kDt, 0, 0)},
                      ForceCase{"Acceleration", ForceMode::Acceleration, false, Vec3(6.0f * kDt, 0, 0)},
                      ForceCase{"Impulse", ForceMode::Impulse, false, Vec3(6.0f / 2, 0, 0)},
                      ForceCase{"VelocityChange", ForceMode::VelocityChange, false, Vec3(6, 0, 0)},
                      ForceCase{"TorqueForce", ForceMode::Force, true, Vec3(6.0f / 0.2f * kDt, 0, 0)},
                      ForceCase{"TorqueAcceleration", ForceMode::Acceleration, true, Vec3(6.0f * kDt, 0, 0)},
                      ForceCase{"TorqueImpulse", ForceMode::Impulse, true, Vec3(6.0f / 0.2f, 0, 0)},
                      ForceCase{"TorqueVelocityChange", ForceMode::VelocityChange, true, Vec3(6, 0, 0)}),
    [](const ::testing::TestParamInfo<ForceCase>& p) { return std::string(p.param.name); });

TEST_F(PhysicsTest, ImmediateModesShowAtOnceAndLockedAxesStayStill) {
    engine::SceneObject& o = Object("Ball", Vec3(0, 5, 0));
    Sphere(o, 0.5f);
    engine::Rigidbody& body = Body(o);
    body.constraints = engine::RigidbodyConstraints::FreezePositionY | engine::RigidbodyConstraints::FreezeRotation;
    Steps(1);
    body.AddForce(Vec3(1, 4, 0), ForceMode::VelocityChange);
    body.AddTorque(Vec3(0, 3, 0), ForceMode::VelocityChange);
    // Read with no step in between, so the change must already be visible. The y part of (1, 4, 0)
    // is dropped by the frozen axis and the whole spin by FreezeRotation.
    EXPECT_EQ(body.Velocity(), Vec3(1, 0, 0));
    EXPECT_EQ(body.AngularVelocity(), Vec3(0));
    Steps(30);
    EXPECT_NEAR(o.Position().y, 5.0f, 1e-5f);
    // 1 m/s for 30 steps of 1/60 s is 0.5 m.
    EXPECT_NEAR(o.Position().x, 0.5f, 1e-3f);
}

TEST_F(PhysicsTest, GravityAndDrag) {
    engine::SceneObject& a = Object("Falling", Vec3(0, 100, 0));
    Sphere(a, 0.5f);
    engine::Rigidbody& falling = Body(a, false, true);
    // The three bodies stand 10 m apart so that none touches another and each shows one effect
    // alone.
    engine::SceneObject& b = Object("Floating", Vec3(10, 100, 0));
    Sphere(b, 0.5f);
    Body(b, false, false);
    engine::SceneObject& c = Object("Damped", Vec3(20, 100, 0));
    Sphere(c, 0.5f);
    engine::Rigidbody& damped = Body(c, false, false);
    damped.drag = 6.0f;
    damped.SetVelocity(Vec3(0, 0, 10));
    Steps(60);
    EXPECT_NEAR(falling.Velocity().y, -9.81f, 1e-2f);
    // The velocity is advanced before the position, so step n moves the body by n × g × dt². Over
    // 60 steps this sums to 0.5 × 9.81 × 61/60, about 4.99 m, slightly more than the 4.905 m of
    // the continuous formula.
    EXPECT_NEAR(a.Position().y, 100 - 0.5f * 9.81f * (1 + kDt), 0.05f);
    EXPECT_EQ(b.Position(), Vec3(10, 100, 0));
    // v × (1 - 6 / 60) per step.
    EXPECT_NEAR(damped.Velocity().z, 10.0f * std::pow(0.9f, 60.0f), 1e-3f);
    // Without gravity the falling body must keep the speed it has reached, neither gaining nor
    // losing any over ten more steps.
    engine::Physics::SetGravity(Vec3(0, 0, 0));
    const Vec3 v = falling.Velocity();
    Steps(10);
    EXPECT_NEAR(falling.Velocity().y, v.y, 1e-4f);
}

TEST_F(PhysicsTest, BodiesRestOnTheFloorAndChildCollidersAreTheirShape) {
    Box(Object("Floor", Vec3(0, -0.5f, 0)), Vec3(20, 1, 20));
    engine::SceneObject& crate = Object("Crate", Vec3(0, 3, 0));
    Body(crate, false, true);
    // The shape sits on a child: the body rests on it, 0.5 m above the child's centre.
    engine::SceneObject& part = Object("Part", Vec3(0, -1, 0), &crate);
    Box(part, Vec3(1, 1, 1));
    Steps(180);
    // The floor's top is at y = 0, the child's half height is 0.5 and its centre hangs 1 m below
    // the crate, so the crate comes to rest at 0 + 0.5 + 1 = 1.5.
    EXPECT_NEAR(crate.Position().y, 1.5f, 0.05f);
    EXPECT_NEAR(part.Position().y, 0.5f, 0.05f);
    EXPECT_EQ(part.GetComponent<engine::BoxCollider>()->AttachedRigidbody(), crate.GetComponent<engine::Rigidbody>());
}

// Steps of a world with no simulated body leave out the solver; the first body that becomes
// dynamic is simulated from its next step, and lands and rests as any other.
TEST_F(PhysicsTest, ABodyMadeDynamicInAWorldOfKinematicOnesLandsOnTheFloor) {
    Box(Object("Floor", Vec3(0, -0.5f, 0)), Vec3(20, 1, 20));
    engine::SceneObject& crate = Object("Crate", Vec3(0, 3, 0));
    Box(crate, Vec3(1, 1, 1));
    engine::Rigidbody& body = Body(crate, true, true);
    Steps(30);
    // Gravity is switched on for this body, yet it must not fall while it is kinematic.
    EXPECT_NEAR(crate.Position().y, 3.0f, 1e-5f);
    body.isKinematic = false;
    Steps(180);
    EXPECT_NEAR(crate.Position().y, 0.5f, 0.05f);
    EXPECT_NEAR(body.Velocity().y, 0.0f, 0.05f);
}

TEST_F(PhysicsTest, AColliderPutUnderABodyBecomesPartOfIt) {
    engine::SceneObject& crate = Object("Crate", Vec3(0, 10, 0));
    engine::Rigidbody& body = Body(crate, false, true);
    engine::SceneObject& lid = Object("Lid", Vec3(5, 0, 0));
    Box(lid, Vec3(1, 0.2f, 1));
    // One step runs with the lid still on its own, so the test covers a collider that changes its
    // body and not one that had it from the start.
    Steps(1);
    lid.SetParent(&crate, false);
    Steps(30);
    EXPECT_EQ(lid.GetComponent<engine::BoxCollider>()->AttachedRigidbody(), &body);
    // It falls with the body, so the ray finds it below its start.
    engine::RaycastHit hit;
    ASSERT_TRUE(engine::Physics::Raycast(Vec3(5, 20, 0), Vec3(0, -1, 0), 40, hit));
    EXPECT_EQ(hit.collider->Owner().Name(), "Lid");
    // A lid level with the crate at y = 10 would be hit at 10.1, its top face. Half a second of
    // falling takes off about 1.27 m, which is well past the 9.5 asked for.
    EXPECT_LT(hit.point.y, 9.5f);
}

TEST_F(PhysicsTest, KinematicBodiesFollowTheirTransformAndPushDynamicOnes) {
    Box(Object("Floor", Vec3(0, -0.5f, 0)), Vec3(40, 1, 40));
    engine::SceneObject& pusher = Object("Pusher", Vec3(-3, 1, 0));
    Box(pusher, Vec3(1, 2, 2));
    Body(pusher, true);
    engine::SceneObject& ball = Object("Ball", Vec3(0, 0.5f, 0));
    Sphere(ball, 0.5f);
    Body(ball, false, true);
    for (int i = 0; i < 120; ++i) {
        // The transform is moved a little before each step and not in one jump: 120 moves of 4/60
        // m make 8 m, from x = -3 to x = 5. The pusher meets the ball after about 2 m.
        pusher.Translate(Vec3(4.0f / 60.0f, 0, 0));
        Steps(1);
    }
    EXPECT_NEAR(pusher.Position().x, 5.0f, 1e-3f);
    EXPECT_GT(ball.Position().x, 5.4f);
}

// Same set-up, same steps: the same poses, bit for bit.
TEST_F(PhysicsTest, StepsAreDeterministic) {
    auto run = [] {
        TestEngine e({}, {engine::physics::Module()});
        std::vector<engine::SceneObject*> bodies;
        engine::SceneObject& floor = e.CreateObject("Floor");
        floor.SetPosition(Vec3(0, -0.5f, 0));
        floor.AddComponent<engine::BoxCollider>().size = Vec3(20, 1, 20);
        for (int i = 0; i < 12; ++i) {
            engine::SceneObject& o = e.CreateObject("Box" + std::to_string(i));
            // The small sideways offsets and growing tilts make the boxes collide unevenly, which
            // gives any difference in order or rounding a chance to grow. Box 4, for example,
            // starts at (0.3, 5.4, 0), tilted by 40 degrees.
            o.SetPosition(Vec3(0.3f * static_cast<float>(i % 3), 1.0f + 1.1f * static_cast<float>(i),
                               0.2f * static_cast<float>(i % 2)));
            o.SetEulerAngles(Vec3(10.0f * static_cast<float>(i), 0, 5));
            o.AddComponent<engine::BoxCollider>();
            o.AddComponent<engine::Rigidbody>();
            bodies.push_back(&o);
        }
        e.RunFrames(240);
        std::vector<float> out;
        for (auto* b : bodies)
            for (float v : {b->Position().x, b->Position().y, b->Position().z, b->Rotation().w}) out.push_back(v);
        return out;
    };
    // Vectors of 48 floats, four for each of 12 boxes, are compared exactly. A tolerance would
    // hide the very drift this looks for, and a NaN would fail too, as it equals nothing.
    EXPECT_EQ(run(), run());
}

TEST_F(PhysicsTest, BadBodyDataIsClampedOrFrozenWithAWarning) {
    engine::LogCapture capture;
    engine::SceneObject& light = Object("Weightless", Vec3(0, 10, 0));
    Sphere(light, 0.5f);
    engine::Rigidbody& weightless = Body(light, false, true);
    weightless.mass = 0.0f;
    engine::SceneObject& nan = Object("Broken", Vec3(5, 10, 0));
    Sphere(nan, 0.5f);
    engine::Rigidbody& broken = Body(nan, false, true);
    Steps(1);
    // The two bad values take different paths: the velocity is refused inside this call and logged
    // as an error, while the position goes in through the object and is met by the steps that
    // follow.
    broken.SetVelocity(Vec3(std::nanf(""), 0, 0));
    nan.SetPosition(Vec3(std::nanf(""), 0, 0));
    Steps(30);
    EXPECT_TRUE(capture.Contains("Rigidbody 'Weightless': mass 0"));
    EXPECT_TRUE(capture.Contains("Rigidbody 'Broken': velocity (nan, 0, 0) is not a number; ignored"));
    EXPECT_TRUE(capture.Contains("Rigidbody 'Broken': position"));
    // The clamped body still falls; nothing else went wrong.
    EXPECT_LT(light.Position().y, 9.0f);
    EXPECT_TRUE(std::isfinite(weightless.Velocity().y));
    // Thirty steps run with the bad data in place, so these exact counts also prove that the
    // warnings are not repeated on each step.
    EXPECT_EQ(capture.Count(engine::LogLevel::Warning), 2u) << "the mass and the frozen body";
    EXPECT_EQ(capture.Count(engine::LogLevel::Error), 1u) << "the velocity, refused at the call";
}

} // namespace
} // namespace physics_test
