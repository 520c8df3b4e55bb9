#include "Runtime/IntefaceSystem/LevelProgressController.h"
#include "../CharacterSystem/RunnerFixture.h"
#include "Game/GameManager.h"
#include "engine/core/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

using Bladeway::Runtime::IntefaceSystem::LevelProgressController;

namespace runner_test {
namespace {

// The runner on its 10 m course with a progress bar (width 40 to 600, height 30) following it.
struct ProgressBar : RunnerFixture {
    LevelProgressController* bar = nullptr;
    engine::RectTransform* fill = nullptr;

    ProgressBar() {
        auto& fillObject = engine.CreateObject("Fill");
        fill = &fillObject.AddComponent<engine::RectTransform>();
        fill->sizeDelta = {123, 30};
        bar = &engine.CreateObject("ProgressBar").AddComponent<LevelProgressController>();
        bar->progresValue = &fillObject.AddComponent<engine::Image>();
        bar->minWidth = 40;
        bar->maxWidth = 600;
        level->characterController = character;
        Activate();
        engine.RunFrames(1);
        GameManager::LevelStarted().Raise(0);
    }
    // One physics step of the runner from a position, then of the bar.
    void StepFrom(float z) {
        character->Teleport({0, 0, z});
        engine::Time::SetFixedDeltaTime(0.25f);
        character->PhysicsTick(0.25f);
        bar->PhysicsTick(0.25f);
    }
};

TEST_F(ProgressBar, StartsAtMinWidthForTheLevelAlreadyRegistered) {
    EXPECT_EQ(bar->Character(), character);
    EXPECT_EQ(fill->sizeDelta, engine::Vec2(40, 30)) << "written at once, before any step";
}

TEST_F(ProgressBar, WidthFollowsTheProgressClampedAndKeepsTheHeight) {
    struct Case {
        float z;
        bool clamped; // the progress lies outside 0..1
        float width;  // when clamped
    } cases[] = {{-5, true, 40}, {2, false, 0}, {7.5f, false, 0}, {25, true, 600}};
    for (const Case& c : cases) {
        StepFrom(c.z);
        const float p = character->CurrentPosition01();
        SCOPED_TRACE(testing::Message() << "z " << c.z << " progress " << p);
        ASSERT_EQ(c.clamped, p < 0 || p > 1);
        const float expected = c.clamped ? c.width : 40 + 560 * p;
        EXPECT_NEAR(fill->sizeDelta.x, expected, 1e-3);
        EXPECT_EQ(fill->sizeDelta.y, 30);
    }
}

TEST_F(ProgressBar, FollowsTheRunEveryPhysicsStepAndRestsOnceTheRunnerIsGone) {
    engine.RunFrames(30);
    const float p = character->CurrentPosition01();
    ASSERT_GT(p, 0.0f);
    // The bar may read the runner before or after the runner's own step: at most one step behind
    // (at most 6 m/s over 10 m, 1/60 s a step: 0.01 of the course).
    EXPECT_LE(fill->sizeDelta.x, 40 + 560 * p + 1e-3);
    EXPECT_GE(fill->sizeDelta.x, 40 + 560 * (p - 0.01f));

    engine.Destroy(*runnerObject);
    engine.RunFrames(5);
    const float width = fill->sizeDelta.x;
    EXPECT_EQ(bar->Character(), nullptr);
    engine.RunFrames(5);
    EXPECT_EQ(fill->sizeDelta.x, width);
}

} // namespace
} // namespace runner_test
