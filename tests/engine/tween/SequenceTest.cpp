#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "TestEngine.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/tween/TweenSystem.h"
#include "engine/tween/Tweens.h"
#include "tween/TweenImpl.h"

using namespace engine;

namespace {

class SequenceTest : public ::testing::Test {
protected:
    void SetUp() override { Tweens::Init(true, true); }
    void Play(float seconds) { engine.RunFrames(static_cast<int>(std::lround(seconds * 60.0f))); }
    void Begin() { engine.RunFrames(1); }
    Tween MoveX(SceneObject& o, float x, float duration) {
        return Tweens::LocalMove(o, Vec3(x, 0, 0), duration).SetEase(Ease::Linear);
    }

    TestEngine engine{{}, {tween::Module()}};
    SceneObject& a = engine.CreateObject("A");
    SceneObject& b = engine.CreateObject("B");
    SceneObject& owner = engine.CreateObject("Owner");
};

TEST_F(SequenceTest, AppendJoinInsertIntervalAndCallbacksPlaceElementsOnTheTimeline) {
    std::string log;
    SceneObject& c = engine.CreateObject("C");
    Sequence s = Tweens::Sequence();
    s.Append(MoveX(a, 10, 1.0f));            // 0..1
    s.Join(MoveX(b, 10, 0.5f));              // 0..0.5, with the element before it
    s.AppendInterval(0.5f);                  // gap 1..1.5
    s.AppendCallback([&] { log += "cb "; }); // at 1.5
    s.Append(MoveX(c, 10, 1.0f));            // 1.5..2.5
    s.InsertCallback(0.25f, [&] { log += "early "; });
    s.OnComplete([&] { log += "done"; });
    EXPECT_NEAR(s.Duration(), 2.5f, 1e-5f);
    Begin();
    Play(0.5f);
    EXPECT_NEAR(a.LocalPosition().x, 5.0f, 1e-3f);
    EXPECT_NEAR(b.LocalPosition().x, 10.0f, 1e-3f);
    EXPECT_EQ(log, "early ");
    Play(1.0f);
    EXPECT_EQ(log, "early cb ");
    EXPECT_NEAR(c.LocalPosition().x, 0.0f, 1e-3f);
    Play(0.5f);
    EXPECT_NEAR(c.LocalPosition().x, 5.0f, 1e-3f);
    Play(0.5f);
    EXPECT_EQ(log, "early cb done");
    EXPECT_FALSE(s.IsActive()); // a free sequence is killed when it completes
}

TEST_F(SequenceTest, NestedSequencesAndSequenceLoops) {
    Sequence inner = Tweens::Sequence();
    inner.Append(MoveX(a, 10, 0.5f)).Append(MoveX(b, 10, 0.5f));
    Sequence outer = Tweens::Sequence();
    outer.AppendInterval(0.5f).Append(inner).SetLoops(2, LoopType::Yoyo);
    EXPECT_NEAR(outer.Duration(), 1.5f, 1e-5f);
    Begin();
    Play(0.75f);
    EXPECT_NEAR(a.LocalPosition().x, 5.0f, 1e-3f);
    EXPECT_NEAR(b.LocalPosition().x, 0.0f, 1e-3f);
    Play(0.75f); // end of the first loop
    EXPECT_NEAR(b.LocalPosition().x, 10.0f, 1e-3f);
    Play(0.25f); // going back: b first
    EXPECT_NEAR(b.LocalPosition().x, 5.0f, 1e-3f);
    EXPECT_NEAR(a.LocalPosition().x, 10.0f, 1e-3f);
    Play(1.25f);
    EXPECT_NEAR(a.LocalPosition().x, 0.0f, 1e-3f);
    EXPECT_NEAR(b.LocalPosition().x, 0.0f, 1e-3f);
    EXPECT_FALSE(outer.IsActive());
    EXPECT_FALSE(inner.IsActive()); // killed with its sequence
}

TEST_F(SequenceTest, RestartLoopsReplayTheElementsFromTheirStart) {
    int starts = 0;
    Sequence s = Tweens::Sequence();
    s.Append(MoveX(a, 10, 1.0f).OnStart([&] { ++starts; })).SetLoops(3, LoopType::Restart);
    Begin();
    Play(1.5f);
    EXPECT_NEAR(a.LocalPosition().x, 5.0f, 1e-3f);
    Play(1.5f);
    EXPECT_NEAR(a.LocalPosition().x, 10.0f, 1e-3f);
    EXPECT_EQ(starts, 1); // the start value is read once
    EXPECT_FALSE(s.IsActive());
}

TEST_F(SequenceTest, ATweenJoinedLaterPlaysFromTheMomentItWasJoined) {
    // The way a component keeps one sequence and joins steps into it whenever it plays: the
    // sequence is never started explicitly.
    Sequence s = Tweens::Sequence(owner);
    s.Join(MoveX(a, 10, 1.0f));
    Begin();
    Play(0.5f);
    EXPECT_NEAR(a.LocalPosition().x, 5.0f, 1e-3f);
    // Joined while the sequence runs: the element before it started at 0, but it starts now.
    s.Join(MoveX(b, 10, 1.0f).SetDelay(0.25f));
    Begin();
    Play(0.25f);
    EXPECT_NEAR(b.LocalPosition().x, 0.0f, 1e-3f);
    Play(0.5f);
    EXPECT_NEAR(b.LocalPosition().x, 5.0f, 1e-3f);
    EXPECT_NEAR(a.LocalPosition().x, 10.0f, 1e-3f);
    Play(0.5f);
    EXPECT_NEAR(b.LocalPosition().x, 10.0f, 1e-3f);
    EXPECT_TRUE(s.IsActive());
    EXPECT_TRUE(s.IsComplete());
}

TEST_F(SequenceTest, JoinsAfterTheSequenceCompletedOrWasCompletedPlayAgain) {
    Sequence s = Tweens::Sequence(owner);
    s.Join(MoveX(a, 10, 0.5f));
    Begin();
    Play(2.0f); // long after it completed
    ASSERT_TRUE(s.IsActive());
    EXPECT_TRUE(s.IsComplete());
    EXPECT_NEAR(a.LocalPosition().x, 10.0f, 1e-3f);

    // Two steps joined in one build start together, each after its own delay.
    s.Join(MoveX(a, 20, 1.0f));
    s.Join(MoveX(b, 10, 1.0f).SetDelay(0.5f));
    EXPECT_FALSE(s.IsComplete());
    Begin();
    Play(0.5f);
    EXPECT_NEAR(a.LocalPosition().x, 15.0f, 1e-3f);
    EXPECT_NEAR(b.LocalPosition().x, 0.0f, 1e-3f);
    Play(0.5f);
    EXPECT_NEAR(a.LocalPosition().x, 20.0f, 1e-3f);
    EXPECT_NEAR(b.LocalPosition().x, 5.0f, 1e-3f);

    // Completed at once (as a component does when it is disabled): values jump to the ends and
    // the sequence stays valid for the next joins.
    s.Complete();
    EXPECT_NEAR(b.LocalPosition().x, 10.0f, 1e-3f);
    ASSERT_TRUE(s.IsActive());
    a.SetLocalPosition(Vec3(0));
    s.Join(MoveX(a, 4, 1.0f).SetDelay(0.5f));
    Begin();
    Play(0.5f);
    EXPECT_NEAR(a.LocalPosition().x, 0.0f, 1e-3f);
    Play(0.5f);
    EXPECT_NEAR(a.LocalPosition().x, 2.0f, 1e-3f);
    // The finished elements of a kept sequence are released, it does not grow.
    Play(1.0f);
    EXPECT_EQ(Tweens::ActiveCount(), 1);
}

TEST_F(SequenceTest, CompletingASequenceWithEndlessElementsFinishesTheirLoop) {
    Sequence s = Tweens::Sequence(owner);
    s.Join(Tweens::LocalRotate(a, Vec3(0, 0, 360), 1.0f, RotateMode::FastBeyond360).SetLoops(-1));
    s.Join(MoveX(b, 10, 2.0f));
    Begin();
    Play(3.5f);
    EXPECT_TRUE(s.IsPlaying());
    s.Complete();
    EXPECT_TRUE(s.IsComplete());
    EXPECT_NEAR(b.LocalPosition().x, 10.0f, 1e-3f);
    EXPECT_EQ(Tweens::ActiveCount(), 1);
}

TEST_F(SequenceTest, AnEndlessElementLoopsInItsSequenceAndTheElementsBesideItPlay) {
    Sequence s = Tweens::Sequence(owner);
    s.Join(Tweens::LocalMove(a, Vec3(0, 4, 0), 1.0f).SetEase(Ease::Linear).SetLoops(-1, LoopType::Yoyo));
    s.Join(MoveX(b, 10, 2.0f));
    Begin();
    const struct { float at, ay, bx; } expected[] = {{0.5f, 2, 2.5f}, {1.25f, 3, 6.25f}, {2.5f, 2, 10}, {3.75f, 1, 10}};
    float now = 0;
    for (const auto& e : expected) {
        Play(e.at - now);
        now = e.at;
        EXPECT_NEAR(a.LocalPosition().y, e.ay, 0.05f) << e.at << " s";
        EXPECT_NEAR(b.LocalPosition().x, e.bx, 0.05f) << e.at << " s";
    }
    EXPECT_TRUE(s.IsPlaying());
    s.Complete(); // the endless element finishes the loop it plays: back down at 4 s
    EXPECT_TRUE(s.IsComplete());
    EXPECT_NEAR(a.LocalPosition().y, 0, 1e-3f);
    // Joined again after completing, it plays from that moment.
    s.Join(MoveX(b, 20, 1.0f));
    Play(0.5f);
    EXPECT_NEAR(b.LocalPosition().x, 15, 0.2f);
}

// A component that joins many steps into its kept sequence at once (a long declaration) pays for
// each step once, not for every step before it too.
TEST_F(SequenceTest, JoiningManyElementsLooksAtEachAFewTimes) {
    constexpr int kSteps = 5000;
    auto& impl = engine.System<TweenSystem>().Internals();
    Sequence s = Tweens::Sequence(owner);
    Begin();
    const uint64_t before = impl.elementVisits;
    for (int i = 0; i < kSteps; ++i) s.Join(MoveX(a, static_cast<float>(i), 1.0f).SetDelay(0.001f * i));
    EXPECT_LT(impl.elementVisits - before, 4u * kSteps) << "joining looked the elements over again and again";
    EXPECT_NEAR(s.Duration(), 1 + 0.001f * (kSteps - 1), 1e-3f);
    Play(0.5f);
    EXPECT_LT(impl.elementVisits - before, 4u * kSteps + 40u * kSteps) << "each frame looks at each once or so";
    Play(6);
    EXPECT_NEAR(a.LocalPosition().x, kSteps - 1, 1e-3f);
}

TEST_F(SequenceTest, AFreeSequenceDiesWhenItCompletesAndRefusesLaterJoins) {
    Sequence s = Tweens::Sequence();
    s.Join(MoveX(a, 1, 0.1f));
    Begin();
    Play(0.2f);
    EXPECT_FALSE(s.IsActive());
    LogCapture log;
    Tween t = MoveX(b, 1, 0.1f);
    s.Join(t);
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);
    EXPECT_TRUE(log.Contains("Sequence::Join: the sequence was killed"));
    EXPECT_TRUE(t.IsPlaying()); // it plays as a free tween instead
}

TEST_F(SequenceTest, KillingTheTargetOfAJoinedTweenLeavesTheSequencePlaying) {
    Sequence s = Tweens::Sequence(owner);
    s.Join(MoveX(a, 10, 1.0f)).Join(MoveX(b, 10, 1.0f));
    Begin();
    Play(0.5f);
    EXPECT_EQ(Tweens::Kill(a), 1);
    Play(0.5f);
    EXPECT_NEAR(a.LocalPosition().x, 5.0f, 1e-3f);
    EXPECT_NEAR(b.LocalPosition().x, 10.0f, 1e-3f);
    engine.Destroy(b); // safe mode: the other one goes silently
    s.Join(MoveX(b, 0, 1.0f));
    Play(0.5f);
    EXPECT_TRUE(s.IsActive());
}

TEST_F(SequenceTest, AKeptSequenceDiesWithItsOwner) {
    Sequence s = Tweens::Sequence(owner);
    s.Join(MoveX(a, 10, 1.0f));
    Begin();
    engine.Destroy(owner);
    Begin();
    EXPECT_FALSE(s.IsActive());
    EXPECT_EQ(Tweens::ActiveCount(), 0);
}

TEST_F(SequenceTest, RewindAndRestartASequence) {
    Tween inner = MoveX(a, 10, 1.0f);
    Sequence s = Tweens::Sequence(owner);
    s.Append(inner).Append(MoveX(b, 10, 1.0f));
    Begin();
    Play(1.5f);
    s.Rewind();
    EXPECT_NEAR(a.LocalPosition().x, 0.0f, 1e-3f);
    EXPECT_NEAR(b.LocalPosition().x, 0.0f, 1e-3f);
    EXPECT_FALSE(s.IsPlaying());
    s.Restart();
    Play(0.5f);
    EXPECT_NEAR(a.LocalPosition().x, 5.0f, 1e-3f);
    LogCapture log;
    Sequence other = Tweens::Sequence(owner);
    other.Append(inner); // already nested
    EXPECT_TRUE(log.Contains("already in a sequence"));
}

} // namespace
