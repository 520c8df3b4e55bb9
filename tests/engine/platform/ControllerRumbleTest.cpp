/*
 * Plays timed patterns by calling Tick with elapsed seconds, and checks when playing ends, that
 * bad patterns are refused and that nothing is printed.
 */
#include <gtest/gtest.h>

#include "engine/platform/ControllerRumble.h"

using engine::ControllerRumble;

namespace {

// The rumble pattern without a controller: it runs its course and stops, silently.
TEST(ControllerRumbleTest, PlaysAPatternThroughAndLoopsFromTheRepeatIndex) {
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    {
        // Lives in an inner scope so that output from its destructor is captured as well.
        ControllerRumble rumble;
        EXPECT_FALSE(rumble.Play({}, -1));
        EXPECT_FALSE(rumble.Play({{0.1f, 0xFFFF}}, 1)) << "repeat index outside the pattern";
        EXPECT_FALSE(rumble.Play({{0.1f, 0xFFFF}, {0.0f, 0}}, 1)) << "a loop without time never ends a step";

        ASSERT_TRUE(rumble.Play({{0.0f, 0}, {0.05f, 0xFFFF}}, -1));
        rumble.Tick(0.03f);
        EXPECT_TRUE(rumble.IsPlaying());
        // The two ticks add up to 0.06 s, just past the pattern's 0.05 s.
        rumble.Tick(0.03f);
        EXPECT_FALSE(rumble.IsPlaying()) << "played once";

        ASSERT_TRUE(rumble.Play({{0.0f, 0}, {0.05f, 0xFFFF}}, 0));
        // About 1.67 s in all, more than thirty rounds of the 0.05 s pattern.
        for (int i = 0; i < 100; ++i) rumble.Tick(1.0f / 60);
        EXPECT_TRUE(rumble.IsPlaying()) << "a repeated pattern loops until stopped";
        rumble.Stop();
        EXPECT_FALSE(rumble.IsPlaying());
    }
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

} // namespace
