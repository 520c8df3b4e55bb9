/*
 * Checks the runner's speed, steering, progress, finish, fury, camera hookup and handling of bad
 * data. Start activates the scene, subscribes to the finish and raises the global LevelStarted
 * event, without which the runner stands still. After that, Step advances the runner alone by a
 * chosen time, while RunFrames advances the whole engine. Cuts enter through a side volume and
 * reach the runner by way of the attack driver.
 */
#include <glm/gtc/quaternion.hpp>

#include "Game/GameManager.h"
#include "RunnerFixture.h"
#include "Tarn/CameraSystem/CameraManager.h"
#include "engine/camerarig/Transposer.h"
#include "engine/camerarig/VirtualCamera.h"
#include "engine/core/Time.h"
#include "engine/io/ValidationContext.h"

namespace runner_test {
namespace {

struct CharacterTest : RunnerFixture {
    std::vector<std::string> journal;
    int finishes = 0;

    // The runner must be active before LevelStarted is raised, or it would not be there to hear
    // it. The frame in between moves nothing because the run has not begun.
    void Start() {
        Activate();
        character->onFinishReached.Add(this, [this](Character&) { ++finishes; });
        engine.RunFrames(1);
        GameManager::LevelStarted().Raise(0);
    }
    // One physics step of the runner alone, at a step length that floats hold exactly.
    void Step(float dt = 0.25f) {
        // The global step length and the argument are set to the same value, so code reading
        // either one agrees.
        engine::Time::SetFixedDeltaTime(dt);
        character->PhysicsTick(dt);
    }
    // Each call makes a new cut object and sends it through the center volume, which outside fury
    // adds one fury point.
    void Cut() { sides[1]->onCut.Raise(MakeCutable("Target", &journal)); }
    // Blade vertices hold linear colours while the gradient gives the authored ones, so expected
    // vertex values are converted first.
    static engine::Color Linear(const engine::Color& c) { return engine::ToLinear(c); }
};

TEST_F(CharacterTest, SpeedFollowsTheCurveOverTheDurationThenHoldsTheTopSpeed) {
    Start();
    // Linear(0, 2, 1, 6) over 1 s at 0.25 s a step: the step at exactly the duration still reads
    // the curve (at 1), the steps after it the top speed.
    const float expected[] = {2, 3, 4, 5, 6, 6, 6};
    for (float speed : expected) {
        Step();
        EXPECT_FLOAT_EQ(character->CurrentSpeed(), speed);
    }
    // Replaced after the curve's time is over. A runner that still read the curve would report
    // 100.
    character->acceleration = engine::AnimationCurve::Linear(0, 0, 1, 100);
    Step();
    EXPECT_FLOAT_EQ(character->CurrentSpeed(), 6) << "past the duration the top speed taken at creation holds";
}

TEST_F(CharacterTest, BeforeTheStartTheRunnerStandsAndReportsNoProgress) {
    Activate();
    engine.RunFrames(10);
    EXPECT_EQ(runnerObject->Position().z, 0.0f);
    EXPECT_EQ(character->CurrentPosition01(), 0.0f);
    EXPECT_EQ(character->CurrentSpeed(), 0.0f);
    EXPECT_EQ(TargetState(), Hash("Stand")) << "the default state until the run starts";
    // The switch to Run happens inside the event itself; no frame runs before the next check.
    GameManager::LevelStarted().Raise(0);
    EXPECT_EQ(TargetState(), Hash("Run"));
}

TEST_F(CharacterTest, TheModelLeansBySteeringAndTheRunnerSlidesSideways) {
    Start();
    struct Case {
        float input, yawDegrees;
    };
    // The lean is 90 degrees per unit of input, so 0.5 gives 45. An input of 2 is held to 0.5 and
    // leans no further.
    const Case cases[] = {{0, 0}, {0.5f, 45}, {-0.5f, -45}, {0.25f, 22.5f}, {2.0f, 45}};
    for (const Case& c : cases) {
        input->SetInput(c.input);
        // Taken anew for each case because the runner keeps its sideways offset from one step to
        // the next.
        const engine::Vec3 before = runnerObject->Position();
        Step();
        const engine::Quat expected = glm::angleAxis(glm::radians(c.yawDegrees), engine::Vec3(0, 1, 0));
        const engine::Quat actual = driver->Owner().LocalRotation();
        // A quaternion and its negative are the same rotation, so the sign of the dot product is
        // dropped.
        EXPECT_NEAR(std::abs(glm::dot(actual, expected)), 1.0f, 1e-5f) << c.input;
        const float sideways = runnerObject->Position().x - before.x;
        // With sideSpeed 4 and a step of 0.25, an input of 0.5 moves the runner 0.5 units.
        EXPECT_NEAR(sideways, std::clamp(c.input, -0.5f, 0.5f) * character->sideSpeed * 0.25f, 1e-3f) << c.input;
        EXPECT_EQ(character->cameraAnchor->Rotation(), engine::Quat(1, 0, 0, 0)) << "the camera never leans";
    }
}

TEST_F(CharacterTest, ProgressIsTheProjectionOnTheCourseAndTheFinishStepLandsOnItOnce) {
    Start();
    character->Teleport({1.5f, 0, 8.9f}); // 1.5 to the side does not count
    Step();                               // speed 2: predicted 9.4
    // 8.9 plus 2 * 0.25 is 9.4, which on a course of length 10 reads 0.94.
    EXPECT_NEAR(character->CurrentPosition01(), 0.94f, 1e-4f);
    EXPECT_EQ(finishes, 0);
    input->SetInput(0);
    Step(); // speed 3: predicted 10.15, the finish
    EXPECT_EQ(finishes, 1);
    EXPECT_FALSE(character->IsEnabled());
    // The runner is put on the finish point itself: the 1.5 sideways offset and the 0.15 overshoot
    // are both gone.
    EXPECT_NEAR(runnerObject->Position().x, 0, 1e-3f);
    EXPECT_NEAR(runnerObject->Position().z, 10, 1e-3f);
    EXPECT_EQ(driver->Owner().Rotation(), engine::Quat(1, 0, 0, 0));
    // Back to an ordinary step length, so the frames below run at 60 steps a second.
    engine::Time::SetFixedDeltaTime(1.0f / 60);
    engine.RunFrames(20);
    EXPECT_EQ(finishes, 1) << "disabled: no further steps";
    EXPECT_NEAR(runnerObject->Position().z, 10, 1e-3f);
}

TEST_F(CharacterTest, APositionBehindTheStartReadsNegative) {
    Start();
    character->Teleport({0, 0, -3});
    Step(); // speed 2: predicted -2.5
    // -2.5 over a length of 10; progress is not held at zero.
    EXPECT_NEAR(character->CurrentPosition01(), -0.25f, 1e-4f);
}

TEST_F(CharacterTest, FuryCountsCutsRecoloursBladesAndLastsItsDurationInSteps) {
    Start();
    Cut();
    Cut();
    EXPECT_EQ(character->FuryPoints(), 2);
    EXPECT_FALSE(character->FuryMode());
    for (auto* t : trails) EXPECT_TRUE(t->emitting);
    // Two points of the fixture's threshold of 3.
    const engine::Color twoThirds = character->furyGradient.Evaluate(2.0f / 3.0f);
    for (auto* b : blades) {
        EXPECT_EQ(b->colors[1].baseColor, twoThirds);
        // Vertex 3 is the first vertex of submesh 1 in the fixture's blade mesh.
        EXPECT_EQ(b->VertexStreamsMesh()->colors[3], Linear(twoThirds)) << "the blade submesh's vertices";
    }
    EXPECT_EQ(trails[0]->endColor, engine::Color(twoThirds.r, twoThirds.g, twoThirds.b, 0));

    Cut(); // the third: the gradient's end colour, then fury
    for (auto* b : blades) EXPECT_EQ(b->colors[1].baseColor, engine::Color(1, 0, 0, 1));
    EXPECT_TRUE(character->FuryMode());
    EXPECT_EQ(character->FuryPoints(), 0);
    for (auto* t : trails) EXPECT_FALSE(t->emitting);
    EXPECT_EQ(TargetState(), Hash("Fury"));
    EXPECT_TRUE(fury->Collider()->IsEnabled());

    // Sent through the fury volume, the one whose collider is enabled during fury.
    fury->onCut.Raise(MakeCutable("InFury", &journal));
    EXPECT_EQ(character->FuryPoints(), 0) << "cuts in fury do not count";
    for (auto* t : trails) EXPECT_FALSE(t->emitting) << "trails stay off through fury";

    // 0.5 s at 0.25 s a step: fury ends in the first step whose time has reached the duration.
    Step();
    // The three steps see fury times of 0, 0.25 and 0.5, so fury outlasts the first two and ends
    // in the third.
    Step();
    EXPECT_TRUE(character->FuryMode());
    Step();
    EXPECT_FALSE(character->FuryMode());
    EXPECT_EQ(TargetState(), Hash("Run"));
    EXPECT_TRUE(sides[0]->Collider()->IsEnabled());
    EXPECT_FALSE(fury->Collider()->IsEnabled());
    // Counting begins again from zero after fury, so this cut gives 1.
    Cut();
    EXPECT_EQ(character->FuryPoints(), 1);
    for (auto* t : trails) EXPECT_TRUE(t->emitting);
}

TEST_F(CharacterTest, TheGameplayCameraFollowsTheAnchorAndStartsInPlace) {
    engine::SceneObject& cameraObject = engine.CreateObject("MainVirtualCamera");
    auto& camera = cameraObject.AddComponent<engine::VirtualCamera>();
    auto& body = cameraObject.AddComponent<engine::Transposer>();
    body.followOffset = {0, 7, -9};
    auto& cameras = engine.CreateObject("Cameras").AddComponent<Tarn::CameraSystem::CameraManager>();
    cameras.mainVirtualCamera = engine::Ref<engine::VirtualCamera>(&camera);
    cameras.mainCameraTransposer = engine::Ref<engine::Transposer>(&body);
    // Moved before activation, so the camera has to start from this place and not from the origin.
    runnerObject->SetPosition({1, 0, 3});
    Activate();
    engine.RunFrames(1);
    EXPECT_EQ(camera.follow.Get(), character->cameraAnchor.Get());
    EXPECT_EQ(camera.lookAt.Get(), character->cameraAnchor.Get());
    // The anchor at (1, 0, 3) plus the offset (0, 7, -9), reached within one frame with no visible
    // lag.
    EXPECT_EQ(cameraObject.Position(), engine::Vec3(1, 7, -6));
}

TEST_F(CharacterTest, BrokenDesignerDataIsReportedAndTheRunnerStaysSafe) {
    character->accelerationDuration = 0;
    character->furyModeThreshold = 0;
    // Leaves one trail for two blades.
    character->bladeTrails.pop_back();
    // The blade mesh has submeshes 0 and 1, so 2 is just past the end.
    character->bladeSubmeshIndex = 2;
    Activate();
    engine.RunFrames(1);
    {
        engine::LogCapture log;
        engine::ValidationContext ctx("Runner.template.json", "Runner", "Character");
        character->Validate(ctx);
        // Stops the test on a wrong count, since the loop below indexes four lines and expects
        // them in the order of the fields.
        ASSERT_EQ(log.Lines().size(), 4u) << testing::PrintToString(log.Lines());
        const char* fields[] = {"Character.accelerationDuration", "Character.furyModeThreshold",
                                "Character.bladeTrails", "Character.bladeSubmeshIndex"};
        for (size_t i = 0; i < 4; ++i) {
            EXPECT_NE(log.Lines()[i].find(fields[i]), std::string::npos) << log.Lines()[i];
            EXPECT_NE(log.Lines()[i].find("Runner.template.json"), std::string::npos) << log.Lines()[i];
        }
    }
    GameManager::LevelStarted().Raise(0);
    engine.RunFrames(30);
    EXPECT_EQ(runnerObject->Position().z, 0.0f) << "no duration: the runner stands";
    // With a threshold of 0, cuts neither gather points nor start fury.
    Cut();
    Cut();
    EXPECT_FALSE(character->FuryMode());
    EXPECT_EQ(character->FuryPoints(), 0);
}

TEST_F(CharacterTest, ACourseWithoutLengthLeavesTheRunnerStanding) {
    // Start and finish coincide, so a projection divided by the course length would be 0/0.
    // Progress must still be a finite number.
    level->finishPosition = level->startPosition;
    Start();
    engine.RunFrames(30);
    EXPECT_EQ(runnerObject->Position().z, 0.0f);
    EXPECT_EQ(finishes, 0);
    EXPECT_TRUE(std::isfinite(character->CurrentPosition01()));
}

} // namespace
} // namespace runner_test
