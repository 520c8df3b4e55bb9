/*
 * Steps a small physics world and compares the enter, stay and exit lines written by logged
 * objects with the lines expected. A test builds its objects through the fixture's helpers,
 * advances the world with Steps and reads the log with Take, which also empties it, so that the
 * next Take holds only what came after. The tests cover which pairs of colliders report, volumes
 * carried along by a moving character, and the ways in which an overlap ends, including changes
 * made from inside a handler. In the expected lines the object created first is also logged first.
 */
#include "PhysicsFixture.h"

namespace physics_test {
namespace {

// What carries the collider: None leaves it bare and so static, Dynamic and Kinematic add a body
// to it, and Mover puts a character mover in place of the sphere.
enum class Owner { None, Dynamic, Kinematic, Mover };

struct PairCase {
    // Becomes the suffix of the test's name, so it must be unique in the table and made of letters
    // and digits.
    const char* name;
    bool aTrigger;
    Owner aOwner;
    bool bTrigger;
    Owner bOwner;
    // Holds for both sides together: true expects lines from A and from B, false expects none from
    // either.
    bool reports;
};

class TriggerPairs : public PhysicsTest, public ::testing::WithParamInterface<PairCase> {};

// A stands at the origin; B starts 5 m away, is moved into A, stays a step, and is moved out.
TEST_P(TriggerPairs, EnterStayExitOnBothSidesOnlyWhenATriggerMeetsABodyOrMover) {
    const PairCase& c = GetParam();
    auto make = [&](const char* name, bool trigger, Owner owner, const Vec3& at) -> engine::SceneObject& {
        engine::SceneObject& o = Object(name, at);
        // A mover gets no sphere, so the trigger flag of a case has no effect on this branch.
        if (owner == Owner::Mover) Mover(o, 0.5f, 2.0f);
        else Sphere(o, 0.5f, trigger);
        if (owner == Owner::Dynamic) Body(o);
        if (owner == Owner::Kinematic) Body(o, true);
        Logged(o);
        return o;
    };
    make("A", c.aTrigger, c.aOwner, Vec3(0));
    engine::SceneObject& b = make("B", c.bTrigger, c.bOwner, Vec3(5, 0, 0));
    // Two spheres of radius 0.5 m at a distance of 5 m leave a gap of 4 m, so a line at this point
    // would be a false report.
    Steps(2);
    EXPECT_TRUE(Take().empty());
    // The centres are now 0.3 m apart, less than the 1 m that the two radii add up to, so the
    // shapes overlap from the next step on.
    b.SetPosition(Vec3(0.3f, 0, 0));
    // The step that finds the overlap logs only the enter; stay starts one step later. Reading the
    // log after each single step keeps the three phases apart.
    Steps(1);
    std::vector<std::string> entered = Take();
    Steps(1);
    std::vector<std::string> stayed = Take();
    b.SetPosition(Vec3(5, 0, 0));
    Steps(1);
    std::vector<std::string> exited = Take();
    if (c.reports) {
        EXPECT_EQ(entered, (std::vector<std::string>{"A enter B", "B enter A"}));
        EXPECT_EQ(stayed, (std::vector<std::string>{"A stay B", "B stay A"}));
        EXPECT_EQ(exited, (std::vector<std::string>{"A exit B", "B exit A"}));
    } else {
        EXPECT_TRUE(entered.empty() && stayed.empty() && exited.empty()) << ::testing::PrintToString(entered);
    }
}

// A pair reports when at least one side is a trigger and at least one side has a body or is a
// mover. Two bare triggers stay silent, while two triggers report once one of them has a body. A
// solid pair stays silent even with a body or mover in it.
INSTANTIATE_TEST_SUITE_P(
    Cases, TriggerPairs,
    ::testing::Values(PairCase{"TriggerVsStaticSolid", true, Owner::None, false, Owner::None, false},
                      PairCase{"TwoStaticTriggers", true, Owner::None, true, Owner::None, false},
                      PairCase{"SolidVsSolidBody", false, Owner::None, false, Owner::Dynamic, false},
                      PairCase{"TriggerVsDynamicBody", true, Owner::None, false, Owner::Dynamic, true},
                      PairCase{"TriggerVsKinematicBody", true, Owner::None, false, Owner::Kinematic, true},
                      PairCase{"TriggerOnBodyVsStaticSolid", false, Owner::None, true, Owner::Dynamic, true},
                      PairCase{"TriggerOnBodyVsStaticTrigger", true, Owner::None, true, Owner::Kinematic, true},
                      PairCase{"TriggerVsMover", true, Owner::None, false, Owner::Mover, true},
                      PairCase{"SolidVsMover", false, Owner::None, false, Owner::Mover, false}),
    [](const ::testing::TestParamInfo<PairCase>& p) { return std::string(p.param.name); });

// The runner: trigger volumes on children of the mover's object, enemies standing as static solid
// colliders on a layer the mover does not collide with.
class RunnerTriggers : public PhysicsTest {
protected:
    // Only the player and enemy layers are set to ignore each other in SetUp. The blades have a
    // layer of their own so that they still meet the enemies which the mover runs through.
    static constexpr int kPlayer = 8, kBlade = 9, kEnemy = 10;
    engine::SceneObject* runner = nullptr;
    engine::CharacterController* mover = nullptr;

    void SetUp() override {
        engine::Physics::IgnoreLayerCollision(kPlayer, kEnemy);
        // The box is 1 m high and centred at -0.5, so its top lies at y = 0. Its 40 m of length
        // reach from z = -10 to z = 30, which leaves floor under the whole run.
        engine::SceneObject& floor = Object("Floor", Vec3(0, -0.5f, 10));
        Box(floor, Vec3(10, 1, 40));
        runner = &Object("Runner", Vec3(0, 0.92f, 0), nullptr, kPlayer);
        mover = &Mover(*runner);
        Logged(*runner);
        auto& drive = runner->AddComponent<Driver>();
        // The downward part is a constant speed, not an accumulated fall. It presses the mover
        // onto the floor in each step, which is what lets the test find it grounded at the end.
        drive.step = [this](float dt) { mover->Move(Vec3(0, -9.81f, 10) * dt); };
    }
    // The position is local to the runner, so the volume travels with it. Neither the blade nor an
    // enemy has a body, and the pair reports because of the mover on the parent.
    engine::SceneObject& Blade(const char* name, const Vec3& local) {
        engine::SceneObject& o = Object(name, local, runner, kBlade);
        Box(o, Vec3(0.6f, 1, 0.6f), true);
        Logged(o);
        return o;
    }
    engine::SceneObject& Enemy(const char* name, const Vec3& at) {
        engine::SceneObject& o = Object(name, at, nullptr, kEnemy);
        Sphere(o, 0.5f);
        Logged(o);
        return o;
    }
};

TEST_F(RunnerTriggers, ChildVolumeReportsTheStandingEnemyOnBothSidesWhileTheMoverPassesThrough) {
    Blade("Centre", Vec3(0, 0, 1));
    Enemy("Enemy", Vec3(0, 0.5f, 5));
    // The blade is 0.6 m deep and 1 m ahead, the enemy has a radius of 0.5 m and stands at z = 5.
    // They touch while the runner is between z = 3.2 and z = 4.8, so a run of 10 m holds both the
    // enter and the exit.
    Steps(60);
    const auto lines = Take();
    EXPECT_EQ(Count(lines, "Centre enter Enemy"), 1);
    EXPECT_EQ(Count(lines, "Enemy enter Centre"), 1);
    EXPECT_EQ(Count(lines, "Centre exit Enemy"), 1);
    EXPECT_EQ(Count(lines, "Enemy exit Centre"), 1);
    // The runner is logged too, so a contact of its child that was also passed to the parent would
    // show here.
    for (auto& l : lines) EXPECT_EQ(l.find("Runner"), std::string::npos) << l;
    // Through the enemy, nearly the full distance (10 m/s for one second).
    EXPECT_NEAR(runner->Position().z, 10.0f, 0.2f);
    EXPECT_TRUE(mover->IsGrounded());
}

TEST_F(RunnerTriggers, AnEnemyEnteringTwoVolumesInOneStepIsCutOnce) {
    int cuts = 0;
    // Receives the enemy's collider and switches it off while the step's events are still being
    // handed out. That ends the overlap with the second volume before its enter is delivered, so
    // the count stays at one.
    auto cutter = [&](engine::Collider& other) {
        ++cuts;
        other.SetEnabled(false);
    };
    // The volumes are 0.6 m wide and centred at -0.3 and 0.3, so they meet at x = 0, where the
    // enemy stands, and both reach it in the same step.
    Blade("Left", Vec3(-0.3f, 0, 1)).GetComponent<TriggerLog>()->onEnter = cutter;
    Blade("Centre", Vec3(0.3f, 0, 1)).GetComponent<TriggerLog>()->onEnter = cutter;
    Enemy("Enemy", Vec3(0, 0.5f, 4));
    Steps(60);
    EXPECT_EQ(cuts, 1);
    const auto lines = Take();
    // The first volume's enter reached both sides, then the switched-off collider left it.
    EXPECT_EQ(lines,
              (std::vector<std::string>{"Left enter Enemy", "Enemy enter Left", "Left exit Enemy", "Enemy exit Left"}));
}

TEST_F(RunnerTriggers, LayerMatrixFiltersTriggerContacts) {
    engine::Physics::IgnoreLayerCollision(kBlade, kEnemy);
    Blade("Centre", Vec3(0, 0, 1));
    Enemy("Enemy", Vec3(0, 0.5f, 5));
    Steps(60);
    EXPECT_TRUE(Take().empty());
    // Asks with the two layers in the other order from the call above, since the setting counts
    // for the pair and not for a direction.
    EXPECT_TRUE(engine::Physics::GetIgnoreLayerCollision(kEnemy, kBlade));
}

// A body resting inside a static trigger, and the ways the overlap can end early.
class OverlapEnds : public PhysicsTest {
protected:
    engine::SceneObject* zone = nullptr;
    engine::SceneObject* ball = nullptr;
    void SetUp() override {
        zone = &Object("Zone", Vec3(0));
        Box(*zone, Vec3(2, 2, 2), true);
        Logged(*zone);
        ball = &Object("Ball", Vec3(0));
        Sphere(*ball, 0.25f);
        Body(*ball);
        Logged(*ball);
        Steps(2);
        // Leaves each test with one open overlap and an empty log. A fatal failure here keeps the
        // test body from running on a wrong start.
        ASSERT_EQ(Take(),
                  (std::vector<std::string>{"Zone enter Ball", "Ball enter Zone", "Zone stay Ball", "Ball stay Zone"}));
    }
    // Takes the log before it steps, so the exits must already have been written by the change
    // itself. The steps after it then show that the pair is neither reported again nor kept in the
    // world's count.
    void ExpectExitThenSilence(const std::vector<std::string>& exits) {
        EXPECT_EQ(Take(), exits);
        Steps(3);
        EXPECT_TRUE(Take().empty());
        EXPECT_EQ(world.OverlapCount(), 0u);
    }
};

TEST_F(PhysicsTest, AStaticTriggerMovedOntoARestingBodyReportsIt) {
    engine::SceneObject& ball = Object("Ball", Vec3(0));
    Sphere(ball, 0.25f);
    Body(ball);
    Logged(ball);
    engine::SceneObject& zone = Object("Zone", Vec3(20, 0, 0));
    Box(zone, Vec3(2, 2, 2), true);
    Logged(zone);
    Steps(3);
    EXPECT_TRUE(Take().empty());
    // The zone now spans x from -0.5 to 1.5 around a ball that has not been moved, so the pair
    // must be found from the trigger's side.
    zone.SetPosition(Vec3(0.5f, 0, 0));
    Steps(1);
    EXPECT_EQ(Take(), (std::vector<std::string>{"Ball enter Zone", "Zone enter Ball"}));
    // Moved away, disabled and moved back: nothing more, and nothing held on to.
    zone.SetPosition(Vec3(20, 0, 0));
    Steps(1);
    EXPECT_EQ(Take(), (std::vector<std::string>{"Ball exit Zone", "Zone exit Ball"}));
    zone.GetComponent<engine::BoxCollider>()->SetEnabled(false);
    zone.SetPosition(Vec3(0, 0, 0));
    Steps(2);
    EXPECT_TRUE(Take().empty());
    engine.Destroy(zone);
    Steps(1);
    // Moving the ball after the zone is gone gives a leftover overlap or collider entry a chance
    // to show itself as a line.
    ball.SetPosition(Vec3(1, 0, 0));
    Steps(1);
    EXPECT_TRUE(Take().empty());
}

TEST_F(OverlapEnds, DisablingTheTriggerExitsAtOnce) {
    zone->GetComponent<engine::BoxCollider>()->SetEnabled(false);
    ExpectExitThenSilence({"Zone exit Ball", "Ball exit Zone"});
}

TEST_F(OverlapEnds, DestroyingTheTriggerObjectExitsOnTheOtherSide) {
    engine.Destroy(*zone);
    Steps(1); // the destroy completes at the end of the frame
    ExpectExitThenSilence({"Ball exit Zone"});
}

TEST_F(OverlapEnds, DeactivatingTheBodysObjectExitsOnTheOtherSide) {
    // The ball's own log goes inactive together with its collider, so only the zone's line is
    // expected.
    ball->SetActive(false);
    ExpectExitThenSilence({"Zone exit Ball"});
}

TEST_F(OverlapEnds, DisablingTheBodyExits) {
    // The ball keeps its collider, which is now static like the zone, and such a pair does not
    // report. Both objects are still active, so both hear the exit.
    ball->GetComponent<engine::Rigidbody>()->SetEnabled(false);
    ExpectExitThenSilence({"Zone exit Ball", "Ball exit Zone"});
}

TEST_F(OverlapEnds, ExitHandlersMayQueryTheWorldWhileABodyLeaves) {
    // The ball's shape sits on a child; the exit handler casts a ray through where it was.
    engine::SceneObject& part = Object("Part", Vec3(0), ball);
    // Half the box's height equals the ball's radius of 0.25 m, so a ray from straight above
    // reaches both shapes at the same distance.
    Box(part, Vec3(0.5f, 0.5f, 0.5f));
    Steps(1);
    // Drops the lines about the part entering the zone, so that the later counts see only the
    // exits.
    Take();
    std::vector<std::string> hits;
    zone->GetComponent<TriggerLog>()->onExit = [&](engine::Collider&) {
        // The ray runs down through the zone as well; ignoring triggers keeps the zone itself out
        // of the hits.
        for (auto& h : engine::Physics::RaycastAll(Vec3(0, 5, 0), Vec3(0, -1, 0), 10, engine::Physics::AllLayers,
                                                   engine::QueryTriggers::Ignore))
            hits.push_back(h.collider->Owner().Name());
    };
    ball->GetComponent<engine::Rigidbody>()->SetEnabled(false);
    const auto lines = Take();
    EXPECT_EQ(Count(lines, "Zone exit Ball"), 1);
    EXPECT_EQ(Count(lines, "Zone exit Part"), 1);
    // Without their body the ball's colliders are static and still there to hit (tied in distance,
    // so in creation order), in both exits.
    EXPECT_EQ(hits, (std::vector<std::string>{"Ball", "Part", "Ball", "Part"}));
}

TEST_F(OverlapEnds, DestroyingTheColliderInAnEnterHandlerDropsItsQueuedEvents) {
    // A second ball arrives; the zone's handler destroys it, so no stay follows.
    engine::SceneObject& other = Object("Other", Vec3(5, 0, 0));
    Sphere(other, 0.25f);
    Body(other, true);
    Logged(other);
    zone->GetComponent<TriggerLog>()->onEnter = [&](engine::Collider& c) {
        // Destroys only the collider component. The object and its log remain, and the pair still
        // has to end with one exit.
        if (c.Owner().Name() == "Other") engine.Destroy(c);
    };
    Steps(1);
    Take();
    other.SetPosition(Vec3(0.5f, 0, 0));
    // Three steps leave room for two stays after the enter, so a pair that survived its collider
    // would be counted below.
    Steps(3);
    const auto lines = Take();
    EXPECT_EQ(Count(lines, "Zone enter Other"), 1);
    EXPECT_EQ(Count(lines, "Zone stay Other"), 0);
    EXPECT_EQ(Count(lines, "Zone exit Other"), 1);
}

} // namespace
} // namespace physics_test
