// Each cut of the runner's driver holds the game still for a blink of real time, then gives the
// time scale back; a cut inside a pause starts it again, and a pause never outlives its runner.
#include <gtest/gtest.h>

#include "Feedback/HitPause.h"
#include "GameTestEngine.h"
#include "Runtime/CharacterSystem/CharacterAnimatorController.h"
#include "Runtime/CutableSystem/ICutable.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace {

using Bladeway::Runtime::CharacterSystem::CharacterAnimatorController;
using Feedback::HitPause;

struct NothingToCut final : Bladeway::Runtime::CutableSystem::ICutable {
    void Cut(bool) override {}
};

struct HitPauseTest : ::testing::Test {
    engine::LogCapture quiet; // a bare driver reports the volumes it lacks
    GameTestEngine e{GameTestSettings()};
    engine::SceneObject& runner = e.CreateObject("Runner");
    CharacterAnimatorController* driver = nullptr;
    HitPause* pause = nullptr;
    NothingToCut enemy;
    HitPauseTest() {
        runner.SetActive(false);
        driver = &runner.AddComponent<CharacterAnimatorController>();
        pause = &runner.AddComponent<HitPause>();
        pause->animatorController = engine::Ref<CharacterAnimatorController>(driver);
        pause->duration = 0.05f; // three frames at 60 a second
        pause->timeScale = 0.1f;
        runner.SetActive(true);
        e.RunFrames(1);
    }
    void Cut() { driver->onCut.Raise(enemy); }
};

TEST_F(HitPauseTest, ACutSlowsTheGameForItsDurationOfRealTime) {
    Cut();
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 0.1f);
    e.RunFrames(2);
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 0.1f);
    EXPECT_NEAR(engine::Time::DeltaTime(), 0.1f / 60, 1e-6f) << "the frames in the pause run slowly";
    e.RunFrames(1);
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 1) << "over after three frames";
    EXPECT_FALSE(pause->Pausing());
}

TEST_F(HitPauseTest, ACutInAPauseStartsItAgainAndTheScaleBeforeComesBack) {
    engine::Time::SetTimeScale(0.5f); // slowed by someone else before the cut
    Cut();
    e.RunFrames(2);
    Cut();
    e.RunFrames(2);
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 0.1f) << "the second cut's pause still runs";
    e.RunFrames(1);
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 0.5f);
}

TEST_F(HitPauseTest, ARunnerGoneInAPauseGivesTheTimeBack) {
    Cut();
    e.Destroy(runner);
    e.RunFrames(1);
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 1);
}

} // namespace
