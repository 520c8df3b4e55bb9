/*
 * Runs a table of points and lines through InverseLerp and expects the fraction of the way from a
 * to b at which the point's projection falls, free to go below 0 or above 1.
 */
#include <gtest/gtest.h>

#include "Extensions/ExtentionMethods.h"

using engine::Vec3;

TEST(ExtentionMethods, InverseLerpProjectsOnTheLineUnclamped) {
    struct Case {
        Vec3 value, a, b;
        float expected;
    };
    const Vec3 start{0, 0, 0}, finish{0, 0, 100};
    // The diagonal row by dot products: (2*4 + 2*4) / (4*4 + 4*4) = 16 / 32 = 0.5.
    const Case cases[] = {
        {{0, 0, 0}, start, finish, 0.0f},
        {{0, 0, 100}, start, finish, 1.0f},
        {{0, 0, 25}, start, finish, 0.25f},
        {{7, 3, 25}, start, finish, 0.25f},      // offsets across the line do not count
        {{0, 0, -10}, start, finish, -0.1f},     // behind the start
        {{0, 0, 150}, start, finish, 1.5f},      // past the finish
        {{2, 0, 2}, {0, 0, 0}, {4, 0, 4}, 0.5f}, // a diagonal course
        {{10, 5, 3}, {10, 5, 0}, {10, 5, 6}, 0.5f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(ExtentionMethods::InverseLerp(c.value, c.a, c.b), c.expected, 1e-6f)
            << c.value.x << "," << c.value.y << "," << c.value.z;
}
