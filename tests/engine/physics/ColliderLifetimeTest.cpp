#include "PhysicsFixture.h"

#include "engine/physics/RaycastHit.h"

namespace physics_test {
namespace {

// A handler that destroys at once, inside a trigger dispatch, one of the colliders of the event or
// their objects: it behaves as Destroy (the sanitizer build sees any use of freed memory), no
// handler receives a destroyed collider as an enter, and the rest of the dispatch skips it.
struct ImmediateDestroyCase {
    const char* name;
    // What the first volume's enter handler destroys: given the volume's object and the other collider.
    std::function<engine::Object&(engine::SceneObject& self, engine::Collider& other)> target;
    std::vector<std::string> enters;
};

class DestroyNowInTriggerHandler : public PhysicsTest, public ::testing::WithParamInterface<ImmediateDestroyCase> {};

TEST_P(DestroyNowInTriggerHandler, BehavesAsDestroyAndTheRestOfTheDispatchSkipsIt) {
    const ImmediateDestroyCase& c = GetParam();
    engine::SceneObject& ball = Object("Ball", Vec3(0));
    Sphere(ball, 0.25f);
    Body(ball);
    Logged(ball);
    engine::SceneObject& left = Object("Left", Vec3(20, 0, 0));
    Box(left, Vec3(2, 2, 2), true);
    engine::SceneObject& right = Object("Right", Vec3(20, 0, 0));
    Box(right, Vec3(2, 2, 2), true);
    int handled = 0;
    Logged(left).onEnter = [&](engine::Collider& other) {
        ++handled;
        engine.DestroyNow(c.target(left, other));
    };
    Logged(right).onEnter = [&](engine::Collider& other) { EXPECT_FALSE(other.IsDestroyed()); };
    ball.GetComponent<TriggerLog>()->onEnter = [&](engine::Collider& other) { EXPECT_FALSE(other.IsDestroyed()); };
    Steps(2);
    // Both volumes reach the ball in one step: the left one's enter comes first, the ball's side
    // of each before the volume's.
    left.SetPosition(Vec3(0.5f, 0, 0));
    right.SetPosition(Vec3(-0.5f, 0, 0));
    Steps(3);
    EXPECT_EQ(handled, 1);
    std::vector<std::string> enters;
    for (const std::string& line : Take())
        if (line.find(" enter ") != std::string::npos) enters.push_back(line);
    EXPECT_EQ(enters, c.enters);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DestroyNowInTriggerHandler,
    ::testing::Values(
        ImmediateDestroyCase{"ItsOwnCollider",
                             [](engine::SceneObject& self, engine::Collider&) -> engine::Object& {
                                 return *self.GetComponent<engine::BoxCollider>();
                             },
                             {"Ball enter Left", "Left enter Ball", "Ball enter Right", "Right enter Ball"}},
        ImmediateDestroyCase{"ItsOwnObject",
                             [](engine::SceneObject& self, engine::Collider&) -> engine::Object& { return self; },
                             {"Ball enter Left", "Left enter Ball", "Ball enter Right", "Right enter Ball"}},
        ImmediateDestroyCase{"TheOtherCollider",
                             [](engine::SceneObject&, engine::Collider& other) -> engine::Object& { return other; },
                             {"Ball enter Left", "Left enter Ball"}},
        ImmediateDestroyCase{
            "TheOtherObject",
            [](engine::SceneObject&, engine::Collider& other) -> engine::Object& { return other.Owner(); },
            {"Ball enter Left", "Left enter Ball"}}),
    [](const ::testing::TestParamInfo<ImmediateDestroyCase>& p) { return std::string(p.param.name); });

// A collider belongs to its nearest body at once after a re-parent: here, a part taken off the
// sensor's body (or put on another body) stops being in the sensor's group, so the sensor reports it.
TEST_F(PhysicsTest, AColliderReParentedOffItsBodyBelongsToItsNewNearestBodyAtOnce) {
    for (bool toAnotherBody : {false, true}) {
        engine::SceneObject& carrier = Object("Carrier", Vec3(0));
        Body(carrier);
        engine::SceneObject& sensor = Object("Sensor", Vec3(0), &carrier);
        Box(sensor, Vec3(2, 2, 2), true);
        Logged(sensor);
        engine::SceneObject& part = Object("Part", Vec3(0), &carrier);
        Box(part, Vec3(0.5f, 0.5f, 0.5f));
        engine::SceneObject& other = Object("Other", Vec3(0));
        Body(other);
        Steps(3);
        EXPECT_TRUE(Take().empty()) << "parts of one body never pair";
        part.SetParent(toAnotherBody ? &other : nullptr);
        Steps(1);
        EXPECT_EQ(Take(), std::vector<std::string>{"Sensor enter Part"}) << toAnotherBody;
        engine.DestroyNow(carrier);
        engine.DestroyNow(part);
        engine.DestroyNow(other);
        Take();
    }
}

TEST_F(PhysicsTest, AStaticColliderWhoseLayerChangesIsFilteredByTheNewLayerFromTheNextStepAndQuery) {
    constexpr int kSensorLayer = 3, kHidden = 5;
    engine::Physics::IgnoreLayerCollision(kSensorLayer, kHidden);
    engine::SceneObject& ball = Object("Ball", Vec3(0), nullptr, kSensorLayer);
    Sphere(ball, 0.25f, true);
    Body(ball);
    Logged(ball);
    engine::SceneObject& wall = Object("Wall", Vec3(0, 0, 5));
    Box(wall, Vec3(4, 4, 0.5f));
    Steps(1);
    const Vec3 from(0, 0, 2);
    EXPECT_TRUE(engine::Physics::Raycast(from, Vec3(0, 0, 1), 10.0f, 1 << 0));
    wall.SetLayer(kHidden);
    EXPECT_FALSE(engine::Physics::Raycast(from, Vec3(0, 0, 1), 10.0f, 1 << 0)) << "the query sees the new layer";
    EXPECT_TRUE(engine::Physics::Raycast(from, Vec3(0, 0, 1), 10.0f, 1 << kHidden));
    // The pair filter too: a wall moved onto the sensor on a layer it ignores is never reported.
    ball.SetPosition(Vec3(0, 0, 5));
    Steps(2);
    EXPECT_TRUE(Take().empty());
    engine::Physics::IgnoreLayerCollision(kSensorLayer, kHidden, false);
}

} // namespace
} // namespace physics_test
