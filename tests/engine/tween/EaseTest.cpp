/*
 * Checks the easing functions and the validation of ease and loop kinds read from content. A table
 * pairs each curve with its value at half time, and one loop runs every row through EvaluateEase
 * at 0, 0.5 and 1. The other tests pin the enum numbers, the handling of kinds and times outside
 * the range, and how the validators repair a bad value and report it through the log.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "TestEngine.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/io/ValidationContext.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenValidation.h"

using namespace engine;

namespace {

struct EaseCase {
    Ease ease;
    float mid; // value at t = 0.5
};

// Mid points of the standard curves, worked out by hand from their definitions.
const EaseCase kCases[] = {
    {Ease::Linear, 0.5f},       {Ease::InSine, 0.2928932f},    {Ease::OutSine, 0.7071068f},
    {Ease::InOutSine, 0.5f},    {Ease::InQuad, 0.25f},         {Ease::OutQuad, 0.75f},
    {Ease::InOutQuad, 0.5f},    {Ease::InCubic, 0.125f},       {Ease::OutCubic, 0.875f},
    {Ease::InOutCubic, 0.5f},   {Ease::InQuart, 0.0625f},      {Ease::OutQuart, 0.9375f},
    {Ease::InOutQuart, 0.5f},   {Ease::InQuint, 0.03125f},     {Ease::OutQuint, 0.96875f},
    {Ease::InOutQuint, 0.5f},   {Ease::InExpo, 0.03125f},      {Ease::OutExpo, 0.96875f},
    {Ease::InOutExpo, 0.5f},    {Ease::InCirc, 0.1339746f},    {Ease::OutCirc, 0.8660254f},
    {Ease::InOutCirc, 0.5f},    {Ease::InElastic, -0.015625f}, {Ease::OutElastic, 1.015625f},
    {Ease::InOutElastic, 0.5f}, {Ease::InBack, -0.0876975f},   {Ease::OutBack, 1.0876975f},
    {Ease::InOutBack, 0.5f},    {Ease::InBounce, 0.234375f},   {Ease::OutBounce, 0.765625f},
    {Ease::InOutBounce, 0.5f},  {Ease::Unset, 0.75f}, // the default ease is OutQuad
};

} // namespace

TEST(EaseTest, EndPointsAndMidPointsOfEveryKind) {
    for (const auto& c : kCases) {
        SCOPED_TRACE(std::string(EaseName(c.ease)));
        EXPECT_NEAR(EvaluateEase(c.ease, 0.0f), 0.0f, 1e-5f);
        EXPECT_NEAR(EvaluateEase(c.ease, 1.0f), 1.0f, 1e-5f);
        // The tolerance covers the rounded table values. InBack, for instance, gives 0.25 *
        // (2.70158 * 0.5 - 1.70158) = -0.0876975, which is below zero because that curve first
        // swings backwards.
        EXPECT_NEAR(EvaluateEase(c.ease, 0.5f), c.mid, 1e-5f);
    }
    // In and out curves of one family mirror each other: out(t) = 1 - in(1 - t).
    EXPECT_NEAR(EvaluateEase(Ease::OutCubic, 0.3f), 1.0f - EvaluateEase(Ease::InCubic, 0.7f), 1e-6f);
    // Bounce is built from several arcs, so the mirror rule is also tried away from the middle, at
    // 0.2 against 0.8.
    EXPECT_NEAR(EvaluateEase(Ease::OutBounce, 0.2f), 1.0f - EvaluateEase(Ease::InBounce, 0.8f), 1e-6f);
}

TEST(EaseTest, KindsKeepTheirNumbersAndOutOfRangeIsLinear) {
    // Declarations in content store these numbers; they must never move.
    EXPECT_EQ(static_cast<int>(Ease::Unset), 0);
    EXPECT_EQ(static_cast<int>(Ease::Linear), 1);
    EXPECT_EQ(static_cast<int>(Ease::OutQuad), 6);
    EXPECT_EQ(static_cast<int>(Ease::InOutBounce), 31);
    EXPECT_EQ(static_cast<int>(Ease::Custom), 32);
    EXPECT_EQ(static_cast<int>(LoopType::Restart), 0);
    EXPECT_EQ(static_cast<int>(LoopType::Yoyo), 1);
    EXPECT_EQ(static_cast<int>(LoopType::Incremental), 2);
    // 99 lies past Custom (32), so the time itself comes back: 0.3 in, 0.3 out.
    EXPECT_FLOAT_EQ(EvaluateEase(static_cast<Ease>(99), 0.3f), 0.3f);
    // Without the clamp InQuad would give 2 * 2 = 4 here.
    EXPECT_FLOAT_EQ(EvaluateEase(Ease::InQuad, 2.0f), 1.0f); // time is clamped
}

TEST(EaseTest, DeclarationWithKindsOutOfRangeWarnsOnceAndFallsBack) {
    TestEngine engine;
    LogCapture log;
    Ease ease = static_cast<Ease>(57);
    LoopType loop = static_cast<LoopType>(9);
    // Minus one means endless. The loop validator must also reset this count, or a declaration
    // with a bad loop kind would repeat for ever instead of playing once.
    int32_t loops = -1;
    ValidationContext asset("AnimationSettings_0.asset.json", "", "AnimationSettingsObject");
    EXPECT_FALSE(ValidateEase(ease, asset, "Ease"));
    EXPECT_FALSE(ValidateLoopType(loop, loops, asset, "loopType"));
    // Both validators take the value by reference and write the fallback into it, so a caller can
    // go on with the same variable after a false result.
    EXPECT_EQ(ease, Ease::Linear);
    EXPECT_EQ(loop, LoopType::Restart);
    EXPECT_EQ(loops, 1);
    // One warning per bad field. This is an ASSERT because the lines below index the first two
    // entries.
    ASSERT_EQ(log.Count(LogLevel::Warning), 2u);
    EXPECT_EQ(log.Lines(LogLevel::Warning)[0], "AnimationSettings_0.asset.json: AnimationSettingsObject.Ease: ease 57 "
                                               "is not an ease kind (0..32); Linear is used");
    EXPECT_EQ(log.Lines(LogLevel::Warning)[1], "AnimationSettings_0.asset.json: AnimationSettingsObject.loopType: loop "
                                               "kind 9 is not a loop kind (0..2); the tween plays once");

    // Drops the two warnings from above, so the count below covers only this second declaration.
    log.Clear();
    ValidationContext ctx("content/ui/Start.scene.json", "Canvas/Button", "TweenAppendSequence");
    Ease good = Ease::OutBack;
    EXPECT_TRUE(ValidateEase(good, ctx, "Ease"));
    // Negative numbers are outside the range as well. The single warning counted below also shows
    // that the valid OutBack above logged nothing.
    Ease bad = static_cast<Ease>(-3);
    EXPECT_FALSE(ValidateEase(bad, ctx, "Ease"));
    ASSERT_EQ(log.Count(LogLevel::Warning), 1u);
    EXPECT_TRUE(log.Contains("content/ui/Start.scene.json"));
    EXPECT_TRUE(log.Contains("ease -3 is not an ease kind"));
}
