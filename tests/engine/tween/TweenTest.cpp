/*
 * Plays single tweens frame by frame in a test engine and compares the target's values with ones
 * worked out by hand. A test usually makes its tweens, calls Begin for the frame that starts them
 * at time zero, then Play for whole stretches of time, so the order of these calls decides the
 * expected numbers. Together the tests cover timing, loops, delays, rotation, value tweens,
 * playback control, and the lifetime of handles and targets. Most set a linear ease, since the
 * default curve would give other values halfway.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "TestEngine.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/tween/TweenSystem.h"
#include "engine/tween/Tweens.h"

using namespace engine;

namespace {

// Frames run at 60 Hz. A tween made between frames starts in the next frame's tween phase, so
// after 1 + n frames it has played n / 60 seconds.
class TweenTest : public ::testing::Test {
protected:
    // The first flag turns slot recycling on, the second safe mode. Tests that need another
    // setting call Init again before they make their tweens.
    void SetUp() override { Tweens::Init(true, true); }
    // Time passes in whole frames: 0.25 s is 15 frames. Rounding rather than truncating keeps a
    // product that lands just under a whole number from losing a frame.
    void Play(float seconds) { engine.RunFrames(static_cast<int>(std::lround(seconds * 60.0f))); }
    void Begin() { engine.RunFrames(1); }

    // Must stay declared before box, which refers to an object this engine creates; members are
    // initialised in the order of their declaration.
    TestEngine engine{{}, {tween::Module()}};
    SceneObject& box = engine.CreateObject("Box");
};

// Compares each component within eps, because the played time is a sum of many frame steps. A
// failure is reported at the lines in here, not at the caller.
void ExpectVec(const Vec3& a, const Vec3& b, float eps = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

TEST_F(TweenTest, TweenRunsAfterLateTickWithOrder100) {
    auto* sys = engine.FindSystem<TweenSystem>();
    ASSERT_NE(sys, nullptr);
    EXPECT_EQ(sys->Order(), 100);
    EXPECT_TRUE(sys->RunsIn(FramePhase::Late));
    EXPECT_FALSE(sys->RunsIn(FramePhase::Render));
}

TEST_F(TweenTest, MovesToTheEndOverItsDurationWithCallbacksAndIsKilledAfterwards) {
    int starts = 0, updates = 0, completes = 0, kills = 0;
    Tween t = Tweens::Move(box, Vec3(10, 0, 0), 1.0f).SetEase(Ease::Linear);
    t.OnStart([&] { ++starts; }).OnUpdate([&] { ++updates; }).OnComplete([&] { ++completes; }).OnKill([&] { ++kills; });
    Begin();
    EXPECT_EQ(starts, 1);
    ExpectVec(box.Position(), Vec3(0));
    Play(0.5f);
    ExpectVec(box.Position(), Vec3(5, 0, 0));
    EXPECT_TRUE(t.IsPlaying());
    Play(0.5f);
    ExpectVec(box.Position(), Vec3(10, 0, 0));
    EXPECT_EQ(completes, 1);
    EXPECT_EQ(kills, 1);
    // One update in the starting frame at time zero, then 30 and 30 from the two Play calls. The
    // frame that completes the tween therefore still reports its update.
    EXPECT_EQ(updates, 61);
    EXPECT_FALSE(t.IsActive());
    EXPECT_EQ(Tweens::ActiveCount(), 0);
}

TEST_F(TweenTest, LoopsRestartGoBackAndForthOrAddUp) {
    struct Case {
        LoopType type;
        int loops;
        float atHalfOfSecondLoop;
        float atEnd;
    };
    const Case cases[] = {
        {LoopType::Restart, 3, 5.0f, 10.0f},
        {LoopType::Yoyo, 2, 5.0f, 0.0f}, // the second loop comes back
        {LoopType::Yoyo, 3, 5.0f, 10.0f},
        {LoopType::Incremental, 3, 15.0f, 30.0f}, // each loop adds the change again
    };
    for (const auto& c : cases) {
        // Gives each case its own number in a failure message: 3, 12, 13 and 23, in the order of
        // the table.
        SCOPED_TRACE(static_cast<int>(c.type) * 10 + c.loops);
        SceneObject& o = engine.CreateObject("Looper");
        int steps = 0;
        Tween t = Tweens::LocalMove(o, Vec3(10, 0, 0), 1.0f).SetEase(Ease::Linear).SetLoops(c.loops, c.type);
        t.OnStepComplete([&] { ++steps; });
        Begin();
        // Half of the second loop. Restart is at 5 again, Yoyo passes 5 on its way back, and
        // Incremental stands at 10 + 5 = 15.
        Play(1.5f);
        EXPECT_NEAR(o.LocalPosition().x, c.atHalfOfSecondLoop, 1e-3f);
        EXPECT_EQ(steps, 1);
        // Plays exactly what is left, 0.5 s for two loops and 1.5 s for three. The last loop must
        // count as a step too, so steps ends equal to loops.
        Play(static_cast<float>(c.loops) - 1.5f);
        EXPECT_NEAR(o.LocalPosition().x, c.atEnd, 1e-3f);
        EXPECT_EQ(steps, c.loops);
        EXPECT_FALSE(t.IsActive());
    }
}

TEST_F(TweenTest, EndlessLoopsKeepPlayingAndCompleteFinishesTheCurrentLoop) {
    Tween t = Tweens::LocalMove(box, Vec3(0, 4, 0), 1.0f).SetEase(Ease::Linear).SetLoops(-1, LoopType::Yoyo);
    Begin();
    // Ten loops are five trips up and back, so y is 0 again at 10 s. A quarter of the eleventh
    // loop then lifts it to 4 * 0.25 = 1.
    Play(10.25f);
    EXPECT_TRUE(t.IsPlaying());
    EXPECT_EQ(t.CompletedLoops(), 10);
    EXPECT_NEAR(box.LocalPosition().y, 1.0f, 1e-3f);
    t.Complete(); // the eleventh loop goes forth: it ends at the end value
    EXPECT_FALSE(t.IsActive());
    EXPECT_NEAR(box.LocalPosition().y, 4.0f, 1e-3f);
}

TEST_F(TweenTest, DelayWaitsAndTheStartValueIsReadWhenTheDelayEnds) {
    Tween t = Tweens::Move(box, Vec3(10, 0, 0), 1.0f).SetEase(Ease::Linear).SetDelay(0.5f);
    Begin();
    Play(0.25f);
    box.SetPosition(Vec3(6, 0, 0)); // moved by someone else while the tween waits
    // The two quarters use up the delay of 0.5 s exactly, so the tween is at its start here and
    // has not yet moved the box from 6.
    Play(0.25f);
    ExpectVec(box.Position(), Vec3(6, 0, 0));
    Play(0.5f);
    // Halfway from 6 to 10 is 8. Had the start value been read when the tween was made, this would
    // be 5.
    ExpectVec(box.Position(), Vec3(8, 0, 0));
    Play(0.5f);
    ExpectVec(box.Position(), Vec3(10, 0, 0));
    EXPECT_FALSE(t.IsActive());
}

TEST_F(TweenTest, RelativeEndsAreOffsetsFromTheStart) {
    box.SetLocalScale(Vec3(2));
    box.SetPosition(Vec3(1, 2, 3));
    Tweens::Scale(box, Vec3(1), 0.5f).SetRelative();
    Tweens::Move(box, Vec3(0, 0, 10), 0.5f).SetRelative();
    // No ease is set because only the ends are compared. Scale ends at 2 + 1 = 3 and z at 3 + 10 =
    // 13; as absolute ends they would be 1 and 10.
    Begin();
    Play(0.5f);
    ExpectVec(box.LocalScale(), Vec3(3));
    ExpectVec(box.Position(), Vec3(1, 2, 13));
}

TEST_F(TweenTest, IgnoringTheTimeScale) {
    SceneObject& other = engine.CreateObject("Other");
    Time::SetTimeScale(0.0f);
    Tweens::LocalMove(box, Vec3(1, 0, 0), 0.5f).SetUpdate(true);
    Tweens::LocalMove(other, Vec3(1, 0, 0), 0.5f);
    Begin();
    Play(0.5f);
    EXPECT_NEAR(box.LocalPosition().x, 1.0f, 1e-4f);
    EXPECT_NEAR(other.LocalPosition().x, 0.0f, 1e-4f);
    // Puts the normal scale back so that zero is not left behind. The checks above are EXPECTs,
    // which let the test reach this line even when they fail.
    Time::SetTimeScale(1.0f);
}

TEST_F(TweenTest, RotationsByShortestPathBeyond360AndQuaternion) {
    SceneObject& spinner = engine.CreateObject("Spinner");
    SceneObject& shortWay = engine.CreateObject("Short");
    SceneObject& quat = engine.CreateObject("Quat");
    Tweens::LocalRotate(spinner, Vec3(0, 0, 360), 1.0f, RotateMode::FastBeyond360).SetEase(Ease::Linear);
    Tweens::Rotate(shortWay, Vec3(0, 0, 270), 1.0f).SetEase(Ease::Linear); // 270 is -90 the short way
    Tweens::RotateQuaternion(quat, glm::angleAxis(glm::radians(90.0f), Vec3(0, 1, 0)), 1.0f).SetEase(Ease::Linear);
    Begin();
    Play(0.5f);
    // Turns the x axis by the rotation and reads its direction, which gives an angle between -180
    // and 180 degrees.
    const auto angleZ = [](const SceneObject& o) {
        const Vec3 right = o.LocalRotation() * Vec3(1, 0, 0);
        return glm::degrees(std::atan2(right.y, right.x));
    };
    // Half a turn can read as 180 or -180 depending on rounding, hence the absolute value.
    EXPECT_NEAR(std::abs(angleZ(spinner)), 180.0f, 0.05f); // half of a full turn
    EXPECT_NEAR(angleZ(shortWay), -45.0f, 0.05f);
    // A turn about y takes the z axis to (sin, 0, cos), so atan2 of x and z gives back the angle:
    // 45, half of 90.
    const Vec3 fwd = quat.Rotation() * Vec3(0, 0, 1);
    EXPECT_NEAR(glm::degrees(std::atan2(fwd.x, fwd.z)), 45.0f, 0.05f);
    Play(0.5f);
    EXPECT_NEAR(angleZ(spinner), 0.0f, 0.05f); // back where it began, after one turn
    EXPECT_NEAR(angleZ(shortWay), -90.0f, 0.05f);
}

TEST_F(TweenTest, ColourAndAnyValueThroughGetterAndSetter) {
    Color colour = Color::Black();
    float value = 2.0f;
    Tweens::Color(
        box, [&] { return colour; }, [&](const Color& c) { colour = c; }, Color(1, 0.5f, 0, 0.5f), 1.0f)
        .SetEase(Ease::Linear);
    Tweens::To([&] { return value; }, [&](float v) { value = v; }, 4.0f, 1.0f).SetEase(Ease::InQuad);
    Begin();
    Play(0.5f);
    // Each channel is blended on its own. Green goes from 0 to 0.5 and is at 0.25, while alpha
    // goes from 1 down to 0.5 and is at 0.75.
    EXPECT_NEAR(colour.r, 0.5f, 1e-4f);
    EXPECT_NEAR(colour.g, 0.25f, 1e-4f);
    EXPECT_NEAR(colour.a, 0.75f, 1e-4f);
    // InQuad has covered 0.5 * 0.5 = 0.25 of the way from 2 to 4, which gives 2.5.
    EXPECT_NEAR(value, 2.5f, 1e-4f);
    // The colour lives in a local variable, yet the tween counts as the box's because the box was
    // passed as its target.
    EXPECT_TRUE(Tweens::IsTweening(box));
}

TEST_F(TweenTest, PauseRestartRewindAndComplete) {
    // Without this, Complete would kill the tween and the handle would no longer be active for the
    // checks at the end.
    Tween t = Tweens::LocalMove(box, Vec3(10, 0, 0), 1.0f).SetEase(Ease::Linear).SetAutoKill(false);
    Begin();
    Play(0.5f);
    t.Pause();
    // Time spent paused must not count. If it did, the tween would be at its end here instead of
    // still at 5.
    Play(0.5f);
    EXPECT_FALSE(t.IsPlaying());
    EXPECT_NEAR(box.LocalPosition().x, 5.0f, 1e-3f);
    t.Play();
    Play(0.25f);
    EXPECT_NEAR(box.LocalPosition().x, 7.5f, 1e-3f);
    t.Rewind();
    EXPECT_NEAR(box.LocalPosition().x, 0.0f, 1e-3f);
    EXPECT_FALSE(t.IsPlaying());
    t.Restart();
    // No Begin is needed after Restart: these 15 frames all count and bring x to 2.5.
    Play(0.25f);
    EXPECT_NEAR(box.LocalPosition().x, 2.5f, 1e-3f);
    int completes = 0;
    t.OnComplete([&] { ++completes; });
    t.Complete();
    EXPECT_NEAR(box.LocalPosition().x, 10.0f, 1e-3f);
    EXPECT_EQ(completes, 1);
    EXPECT_TRUE(t.IsActive()); // no auto-kill
    EXPECT_TRUE(t.IsComplete());
    t.Kill();
    EXPECT_FALSE(t.IsActive());
}

TEST_F(TweenTest, StaleHandleIsRefusedAfterItsSlotIsRecycled) {
    Tween old = Tweens::LocalMove(box, Vec3(1, 0, 0), 0.1f);
    old.Kill();
    Begin();
    SceneObject& other = engine.CreateObject("Other");
    Tween fresh = Tweens::LocalMove(other, Vec3(5, 0, 0), 1.0f).SetEase(Ease::Linear);
    ASSERT_EQ(fresh.Slot(), old.Slot()); // the slot was recycled ...
    // A handle is matched by slot and generation together. The slot number alone would let the old
    // handle steer the new tween.
    EXPECT_NE(fresh.Generation(), old.Generation());
    EXPECT_FALSE(old.IsActive()); // ... but the old handle does not reach the new tween
    // On a stale handle these two calls do nothing; the new tween in the same slot is still
    // playing further down.
    old.Kill();
    old.Pause();
    {
        // The capture is limited to the one setter call. Unlike an ordinary setter call, it
        // changes nothing and logs an error that names the method.
        LogCapture log;
        old.SetDelay(3.0f);
        EXPECT_EQ(log.Count(LogLevel::Error), 1u);
        EXPECT_TRUE(log.Contains("Tween::SetDelay: the tween was killed"));
    }
    EXPECT_TRUE(fresh.IsPlaying());
    Begin();
    Play(0.5f);
    // Halfway to 5 after half a second. Had the refused delay of 3 s reached this tween, it would
    // still be at 0.
    EXPECT_NEAR(other.LocalPosition().x, 2.5f, 1e-3f);
}

TEST_F(TweenTest, WithoutRecyclingTheSlotStillAnswersOnlyToItsNewHandle) {
    // Replaces the settings from SetUp. The test does not compare slots; it only requires that the
    // finished tween's handle stays dead once a new tween exists.
    Tweens::Init(false, true);
    Tween a = Tweens::LocalMove(box, Vec3(1, 0, 0), 0.1f);
    Begin();
    Play(0.2f);
    EXPECT_FALSE(a.IsActive());
    Tween b = Tweens::LocalMove(box, Vec3(2, 0, 0), 0.1f);
    EXPECT_TRUE(b.IsActive());
    EXPECT_FALSE(a.IsActive());
}

TEST_F(TweenTest, SafeModeKillsTweensOfADestroyedTargetSilently) {
    int completes = 0;
    float value = 0;
    Tween t = Tweens::LocalMove(box, Vec3(10, 0, 0), 1.0f).OnComplete([&] { ++completes; });
    // A tween made from a getter and a setter knows no object by itself. SetTarget ties it to the
    // box, so that it ends together with it.
    Tween v = Tweens::To([&] { return value; }, [&](float x) { value = x; }, 1.0f, 1.0f).SetTarget(box);
    Begin();
    Play(0.25f);
    LogCapture log;
    engine.Destroy(box);
    Play(1.0f);
    EXPECT_FALSE(t.IsActive());
    EXPECT_FALSE(v.IsActive());
    // A tween that ends because its target is gone was not completed, so OnComplete must stay
    // silent.
    EXPECT_EQ(completes, 0);
    EXPECT_EQ(log.Count(LogLevel::Warning), 0u);
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
}

TEST_F(TweenTest, WithoutSafeModeADestroyedTargetIsReported) {
    Tweens::Init(true, false);
    Tween t = Tweens::LocalMove(box, Vec3(10, 0, 0), 1.0f);
    Begin();
    LogCapture log;
    engine.Destroy(box);
    Play(0.5f);
    EXPECT_FALSE(t.IsActive());
    // Thirty frames run after the target is gone, but there is a single error, as the tween is
    // killed rather than reported again in each frame.
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);
    EXPECT_TRUE(log.Contains("target was destroyed"));
}

TEST_F(TweenTest, KillAllTweensOfATarget) {
    SceneObject& other = engine.CreateObject("Other");
    Tween a = Tweens::LocalMove(box, Vec3(10, 0, 0), 1.0f);
    Tween b = Tweens::Scale(box, 3.0f, 1.0f);
    Tween c = Tweens::LocalMove(other, Vec3(10, 0, 0), 1.0f);
    Begin();
    Play(0.5f);
    const Vec3 stoppedAt = box.LocalPosition();
    // Returns how many tweens were killed: the move and the scale of the box, but not the move of
    // the other object.
    EXPECT_EQ(Tweens::Kill(box), 2);
    EXPECT_FALSE(a.IsActive());
    EXPECT_FALSE(b.IsActive());
    EXPECT_TRUE(c.IsActive());
    Play(0.5f);
    ExpectVec(box.LocalPosition(), stoppedAt); // stopped where it stood, not completed
    EXPECT_FALSE(Tweens::IsTweening(box));
    Tweens::LocalMove(box, Vec3(-4, 0, 0), 1.0f);
    // With true the tween is completed before it is killed. No frame has run since it was made,
    // and the box still jumps to the end value.
    EXPECT_EQ(Tweens::Kill(box, true), 1);
    ExpectVec(box.LocalPosition(), Vec3(-4, 0, 0));
}

TEST_F(TweenTest, CallbacksMayKillTheirTweenAndMakeNewOnes) {
    Tween second;
    Tween first = Tweens::LocalMove(box, Vec3(1, 0, 0), 0.5f).SetLoops(-1);
    // Runs while the system is playing this very tween, so the kill and the new tween both happen
    // in the middle of its update. Both handles are captured by reference and must outlive the
    // callback.
    first.OnStepComplete([&] {
        first.Kill();
        second = Tweens::LocalMove(box, Vec3(0, 5, 0), 0.5f).SetEase(Ease::Linear);
    });
    Begin();
    Play(0.5f);
    EXPECT_FALSE(first.IsActive());
    EXPECT_TRUE(second.IsActive());
    // The second tween needs 30 frames and gets 36, so the check does not depend on the exact
    // frame in which a tween made inside a callback starts.
    Play(0.6f);
    EXPECT_NEAR(box.LocalPosition().y, 5.0f, 1e-3f);
}

// The fields of an interface element's rect transform that tweens drive.
struct FakeRect final : Component {
    Vec2 anchoredPosition{0, 0};
    Vec2 sizeDelta{100, 100};
};

TEST_F(TweenTest, AnchoredPositionAndSizeOfARectTransform) {
    auto& rect = box.AddComponent<FakeRect>();
    Tweens::AnchorPos(rect, Vec2(50, -20), 1.0f).SetEase(Ease::Linear);
    Tweens::SizeDelta(rect, Vec2(200, 100), 1.0f).SetEase(Ease::Linear);
    Begin();
    Play(0.5f);
    EXPECT_NEAR(rect.anchoredPosition.x, 25.0f, 1e-3f);
    EXPECT_NEAR(rect.anchoredPosition.y, -10.0f, 1e-3f);
    // Starts at 100, not zero, so halfway to 200 is 150.
    EXPECT_NEAR(rect.sizeDelta.x, 150.0f, 1e-3f);
    EXPECT_EQ(Tweens::Kill(rect), 2); // the rect transform is their target
}

} // namespace
