#include <gtest/gtest.h>

#include <cmath>

#include "TestEngine.h"
#include "engine/core/Engine.h"
#include "engine/tween/Tweens.h"

using namespace engine;

namespace {

// "When done, join the next step": a kept sequence whose completion callback joins its next step
// plays that step, and the chain goes on step by step.
TEST(SequenceChainTest, ATweenJoinedFromTheKeptSequencesOwnCompletionCallbackPlays) {
    TestEngine engine{{}, {tween::Module()}};
    Tweens::Init(true, true);
    SceneObject& mover = engine.CreateObject("Mover");
    SceneObject& owner = engine.CreateObject("Owner");
    Sequence s = Tweens::Sequence(owner);
    int steps = 0;
    s.OnComplete([&] {
        if (++steps < 3)
            s.Join(Tweens::LocalMove(mover, Vec3(10.0f * static_cast<float>(steps + 1), 0, 0), 0.5f)
                       .SetEase(Ease::Linear));
    });
    s.Join(Tweens::LocalMove(mover, Vec3(10, 0, 0), 0.5f).SetEase(Ease::Linear));
    engine.RunFrames(1 + 30);
    EXPECT_EQ(steps, 1);
    EXPECT_NEAR(mover.LocalPosition().x, 10.0f, 1e-3f);
    engine.RunFrames(16);
    EXPECT_NEAR(mover.LocalPosition().x, 15.0f, 0.5f) << "the step joined on completion plays";
    engine.RunFrames(60);
    EXPECT_EQ(steps, 3);
    EXPECT_NEAR(mover.LocalPosition().x, 30.0f, 1e-3f);
    EXPECT_TRUE(s.IsActive());
    EXPECT_TRUE(s.IsComplete());
}

} // namespace
