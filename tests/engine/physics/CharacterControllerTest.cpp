#include "PhysicsFixture.h"
#include "TestEngine.h"

namespace physics_test {
namespace {

using engine::CollisionFlags;

class MoverTest : public PhysicsTest {
protected:
    engine::SceneObject* runner = nullptr;
    engine::CharacterController* mover = nullptr;
    void SetUp() override {
        Box(Object("Floor", Vec3(0, -0.5f, 0)), Vec3(40, 1, 40));
        // The capsule reaches 0.9 below its centre, so it starts 0.05 above the floor; the first
        // fall of 9.81 / 60 = 0.16 closes that gap.
        runner = &Object("Runner", Vec3(0, 0.95f, 0));
        mover = &Mover(*runner, 0.4f, 1.8f);
    }
    // Moves like the runner: a velocity plus gravity as a constant fall speed, n steps of 1/60 s.
    uint32_t Walk(const Vec3& velocity, int steps) {
        uint32_t all = 0;
        // Move takes a displacement, hence the division. The flags are ORed together, so a touch
        // in an early step still shows after the last one.
        for (int i = 0; i < steps; ++i) all |= mover->Move((velocity + Vec3(0, -9.81f, 0)) / 60.0f);
        return all;
    }
};

TEST_F(MoverTest, StandsOnTheFloorAndIsGrounded) {
    Walk(Vec3(0), 30);
    EXPECT_TRUE(mover->IsGrounded());
    EXPECT_EQ(mover->LastCollisionFlags(), CollisionFlags::Below);
    // Capsule bottom on the floor top (y = 0), kept off it by the skin width.
    EXPECT_NEAR(runner->Position().y, 0.9f + mover->skinWidth, 0.01f);
}

TEST_F(MoverTest, FallsWhenNothingIsBelow) {
    runner->SetPosition(Vec3(0, 5, 0));
    EXPECT_EQ(mover->Move(Vec3(0, -0.1f, 0)), CollisionFlags::None);
    EXPECT_FALSE(mover->IsGrounded());
    EXPECT_NEAR(runner->Position().y, 4.9f, 1e-4f);
}

TEST_F(MoverTest, SlidesAlongAWall) {
    Box(Object("Wall", Vec3(1.5f, 1, 0)), Vec3(1, 2, 40));
    // Diagonally into the wall: stopped on X, the Z part carries on.
    const uint32_t flags = Walk(Vec3(3, 0, 3), 60);
    EXPECT_TRUE(flags & CollisionFlags::Sides);
    EXPECT_NEAR(runner->Position().x, 1.0f - 0.4f - mover->skinWidth, 0.03f);
    EXPECT_GT(runner->Position().z, 2.5f);
    EXPECT_TRUE(mover->IsGrounded());
}

TEST_F(MoverTest, HitsTheCeilingAbove) {
    Box(Object("Ceiling", Vec3(0, 2.5f, 0)), Vec3(4, 1, 4));
    // The underside is at y = 2.0 and the capsule's top at 0.95 + 0.9 = 1.85, so only 0.15 of the
    // 1.5 asked for is free.
    EXPECT_TRUE(mover->Move(Vec3(0, 1.5f, 0)) & CollisionFlags::Above);
    EXPECT_LT(runner->Position().y + 0.9f, 2.0f + 1e-3f);
}

struct StepCase {
    const char* name;
    float stepHeight;
    bool climbs;
};

// The mover keeps its default stepOffset here, so the cases hold only while that default lies
// between 0.2 and 0.6.
class MoverSteps : public MoverTest, public ::testing::WithParamInterface<StepCase> {};

TEST_P(MoverSteps, ClimbsStepsUpToTheStepOffset) {
    const StepCase& c = GetParam();
    // The front face is at z = 7 - 5 = 2. The walk asks for 3 × 1.5 s = 4.5 units, enough to pass
    // it, so a blocked runner stops with its centre near 2 - 0.4 = 1.6.
    Box(Object("Step", Vec3(0, c.stepHeight / 2, 7)), Vec3(4, c.stepHeight, 10));
    Walk(Vec3(0, 0, 3), 90);
    if (c.climbs) {
        EXPECT_GT(runner->Position().z, 3.0f);
        EXPECT_NEAR(runner->Position().y, c.stepHeight + 0.9f + mover->skinWidth, 0.02f);
    } else {
        EXPECT_LT(runner->Position().z, 2.0f - 0.4f + 1e-3f);
        EXPECT_NEAR(runner->Position().y, 0.9f + mover->skinWidth, 0.02f);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, MoverSteps,
                         ::testing::Values(StepCase{"Low", 0.2f, true}, StepCase{"High", 0.6f, false}),
                         [](const ::testing::TestParamInfo<StepCase>& p) { return std::string(p.param.name); });

struct SlopeCase {
    const char* name;
    float degrees;
    bool climbs;
};

class MoverSlopes : public MoverTest, public ::testing::WithParamInterface<SlopeCase> {};

TEST_P(MoverSlopes, WalksUpGentleSlopesAndRefusesSteepOnes) {
    const SlopeCase& c = GetParam();
    mover->stepOffset = 0.1f;
    // A ramp rising along +Z from z = 2.
    engine::SceneObject& ramp = Object("Ramp", Vec3(0));
    const float a = glm::radians(c.degrees);
    ramp.SetRotation(engine::QuatFromEuler(Vec3(-c.degrees, 0, 0)));
    // From the foot of the ramp (y 0, z 2) the centre lies 5 up the slope and 0.5 below the
    // surface, half the box's length and thickness. This keeps the lower top edge on the floor at
    // any angle, so no lip blocks the runner.
    ramp.SetPosition(Vec3(0, std::sin(a) * 5.0f - std::cos(a) * 0.5f, 2 + std::cos(a) * 5.0f + std::sin(a) * 0.5f));
    Box(ramp, Vec3(4, 1, 10));
    Walk(Vec3(0, 0, 3), 120);
    if (c.climbs) EXPECT_GT(runner->Position().y, 1.5f);
    else EXPECT_LT(runner->Position().y, 1.2f);
}

INSTANTIATE_TEST_SUITE_P(Cases, MoverSlopes,
                         ::testing::Values(SlopeCase{"Gentle", 20.0f, true}, SlopeCase{"Steep", 60.0f, false}),
                         [](const ::testing::TestParamInfo<SlopeCase>& p) { return std::string(p.param.name); });

// Moves of every length and direction through a yard of blocks, steps, a low roof and a slanted
// block: whatever a move reaches (after slides and steps, falling or rising fast) stops it, so no
// move ends with the capsule inside a solid.
TEST_F(MoverTest, NoMoveEndsInsideASolidWhateverItsLengthOrDirection) {
    Box(Object("Block", Vec3(2, 1, 0)), Vec3(1, 2, 1));
    Box(Object("Step", Vec3(-2, 0.1f, 1)), Vec3(2, 0.2f, 2));
    Box(Object("Roof", Vec3(0, 3.2f, 2)), Vec3(3, 0.4f, 3));
    Box(Object("Wall", Vec3(0, 1, -3)), Vec3(6, 2, 0.3f));
    engine::SceneObject& slant = Object("Slant", Vec3(-1, 0.5f, -1.5f));
    slant.SetRotation(engine::QuatFromEuler(Vec3(0, 30, 40)));
    Box(slant, Vec3(1, 1, 1));
    uint32_t s = 12345;
    auto next = [&](float lo, float hi) {
        s = s * 1664525u + 1013904223u;
        return lo + (hi - lo) * static_cast<float>(s >> 8) / 16777216.0f;
    };
    for (int i = 0; i < 600; ++i) {
        const float length = i % 3 == 0 ? next(0.5f, 2.5f) : next(0.0f, 0.3f);
        const Vec3 d = glm::normalize(Vec3(next(-1, 1), next(-1, 1), next(-1, 1)) + Vec3(0, 1e-3f, 0)) * length;
        mover->Move(d);
        // Steer back towards the yard now and then so the walk stays among the obstacles.
        if (glm::length(runner->Position()) > 4) mover->Move(-runner->Position() * 0.5f);
        const Vec3 p = runner->Position();
        for (const Vec3& ball : {p + Vec3(0, -0.5f, 0), p, p + Vec3(0, 0.5f, 0)})
            for (engine::Collider* c : engine::Physics::OverlapSphere(ball, 0.4f - 0.01f))
                EXPECT_EQ(c->Owner().Name(), "Runner")
                    << "move " << i << " by (" << d.x << ", " << d.y << ", " << d.z << ") ended in "
                    << c->Owner().Name() << " at (" << p.x << ", " << p.y << ", " << p.z << ")";
        if (HasFailure()) break;
    }
}

// What can stop the mover changes while it walks: a wall moved into its way, a trigger made solid,
// a wall destroyed, a kinematic body, a body dropped onto the floor. Each stops it (or no longer does) from
// the next sync on.
enum class Change { MovedIntoTheWay, TriggerMadeSolid, Destroyed, MadeKinematic, DroppedBody };

class MoverObstacles : public MoverTest, public ::testing::WithParamInterface<Change> {};

TEST_P(MoverObstacles, StopTheMoverFromTheNextSyncOn) {
    const Change change = GetParam();
    engine::SceneObject& wall = Object("Wall", Vec3(change == Change::MovedIntoTheWay ? 20.0f : 0.0f, 1, 3));
    auto& box = Box(wall, Vec3(4, 2, 0.5f), change == Change::TriggerMadeSolid);
    Walk(Vec3(0), 10);
    switch (change) {
    case Change::MovedIntoTheWay: wall.SetPosition(Vec3(0, 1, 3)); break;
    case Change::TriggerMadeSolid:
        box.isTrigger = false;
        box.SetEnabled(false);
        box.SetEnabled(true);
        break;
    case Change::Destroyed: engine.Destroy(wall); break;
    case Change::MadeKinematic: Body(wall, true); break;
    case Change::DroppedBody:
        // Dropped onto the floor, it lies there when the walk begins.
        wall.SetPosition(Vec3(0, 1.05f, 3));
        Body(wall, false, true);
        Steps(300);
        break;
    }
    engine::Physics::SyncTransforms(); // moves see the world as of the last sync
    Walk(Vec3(0, 0, 3), 90);
    if (change == Change::Destroyed) EXPECT_GT(runner->Position().z, 4.0f);
    else EXPECT_NEAR(runner->Position().z, 2.75f - 0.4f - mover->skinWidth, 0.03f);
}

std::string ChangeName(const ::testing::TestParamInfo<Change>& info) {
    static const char* const kNames[] = {"MovedIntoTheWay", "TriggerMadeSolid", "Destroyed", "MadeKinematic",
                                         "DroppedBody"};
    return kNames[static_cast<int>(info.param)];
}

INSTANTIATE_TEST_SUITE_P(Cases, MoverObstacles,
                         ::testing::Values(Change::MovedIntoTheWay, Change::TriggerMadeSolid, Change::Destroyed,
                                           Change::MadeKinematic, Change::DroppedBody),
                         ChangeName);

// A floor box kilometres long carries the mover far from its middle as a short one does: the same
// heights step by step.
TEST(MoverOnALongFloor, WalksAsOnAShortOneFarFromTheFloorsMiddle) {
    engine::RegisterModules(engine::AllModules());
    auto walk = [](float floorLength) {
        TestEngine e({}, {engine::physics::Module()});
        engine::SceneObject& floor = e.CreateObject("Floor");
        floor.SetPosition(Vec3(0, -0.5f, floorLength / 2 - 10));
        floor.AddComponent<engine::BoxCollider>().size = Vec3(20, 1, floorLength);
        engine::SceneObject& runner = e.CreateObject("Runner");
        runner.SetPosition(Vec3(0, 0.92f, 0));
        auto& mover = runner.AddComponent<engine::CharacterController>();
        std::vector<float> heights;
        float fall = 0;
        for (int i = 0; i < 60; ++i) {
            fall -= 9.8f / 60;
            if (mover.Move(Vec3(0.05f, fall / 60, 10.0f / 60)) & CollisionFlags::Below) fall = 0;
            heights.push_back(runner.Position().y);
        }
        return heights;
    };
    const std::vector<float> onShort = walk(30), onLong = walk(10000);
    for (size_t i = 0; i < onShort.size(); ++i) EXPECT_NEAR(onLong[i], onShort[i], 2e-5f) << "step " << i;
}

TEST_F(MoverTest, TriggersDoNotStopIt) {
    Box(Object("Zone", Vec3(0, 1, 2)), Vec3(4, 2, 1), true);
    Walk(Vec3(0, 0, 6), 60);
    EXPECT_GT(runner->Position().z, 5.5f);
}

TEST_F(MoverTest, PlacingItWhileDisabledSkipsTheSweep) {
    Box(Object("Wall", Vec3(0, 1, 2)), Vec3(4, 2, 0.5f));
    // The order matters: the new place is set while the mover is off and must be taken as it is
    // when it comes back on. A sweep from the old place would stop at the wall, near z = 1.75 -
    // 0.4 = 1.35.
    mover->SetEnabled(false);
    runner->SetPosition(Vec3(0, 0.95f, 4));
    mover->SetEnabled(true);
    Walk(Vec3(0), 5);
    EXPECT_NEAR(runner->Position().z, 4.0f, 1e-4f);
    // And it is blocked by the wall when walking back.
    Walk(Vec3(0, 0, -6), 60);
    EXPECT_NEAR(runner->Position().z, 2.25f + 0.4f + mover->skinWidth, 0.03f);
}

TEST_F(MoverTest, ItsChildCollidersStayInTheWorldWhileItIsDisabled) {
    engine::SceneObject& blade = Object("Blade", Vec3(0, 0, 1), runner);
    Box(blade, Vec3(0.5f, 0.5f, 0.5f), true);
    EXPECT_EQ(blade.GetComponent<engine::BoxCollider>()->AttachedMover(), mover);
    mover->SetEnabled(false);
    EXPECT_EQ(blade.GetComponent<engine::BoxCollider>()->AttachedMover(), nullptr);
    engine::RaycastHit hit;
    // The ray passes z = 1, outside the runner's radius. Without the blade it would go on to the
    // floor and report that name instead.
    ASSERT_TRUE(engine::Physics::Raycast(Vec3(0, 5, 1), Vec3(0, -1, 0), 10, hit));
    EXPECT_EQ(hit.collider->Owner().Name(), "Blade");
}

TEST_F(MoverTest, ADisplacementThatIsNotANumberIsIgnoredWithAWarning) {
    engine::LogCapture capture;
    const Vec3 before = runner->Position();
    EXPECT_EQ(mover->Move(Vec3(std::nanf(""), 0, 0)), CollisionFlags::None);
    EXPECT_EQ(runner->Position(), before);
    EXPECT_TRUE(capture.Contains("CharacterController 'Runner'"));
}

} // namespace
} // namespace physics_test
