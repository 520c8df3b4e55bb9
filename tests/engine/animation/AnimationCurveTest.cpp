/*
 * Checks curve evaluation against a table of hand-computed values, from a curve without keys to
 * times outside the keyed range.
 */
#include <gtest/gtest.h>

#include "engine/animation/AnimationCurve.h"

using engine::AnimationCurve;
using engine::Keyframe;

TEST(AnimationCurve, EvaluatesHermiteSegmentsAndHoldsTheEnds) {
    struct Case {
        const char* what;
        AnimationCurve curve;
        float time, expected;
    };
    // Both tangents are zero, so the value eases as 3s² - 2s³: at s = 0.1 that is 0.03 - 0.002 =
    // 0.028, giving 2 + 8 * 0.028 = 2.224.
    const AnimationCurve flat({{0, 2, 0, 0}, {1, 10, 0, 0}});
    const Case cases[] = {
        {"no keys", AnimationCurve{}, 0.5f, 0},
        {"one key is constant", AnimationCurve({{0.3f, 4, 0, 0}}), 9, 4},
        {"linear midpoint", AnimationCurve::Linear(0, 0, 2, 10), 1, 5},
        {"linear quarter", AnimationCurve::Linear(0, 0, 2, 10), 0.5f, 2.5f},
        {"flat tangents ease: midpoint", flat, 0.5f, 6},
        {"flat tangents ease: slow start", flat, 0.1f, 2 + 8 * 0.028f},
        {"before the first key", flat, -3, 2},
        {"after the last key", flat, 7, 10},
        {"at a key", flat, 1, 10},
        {"unsorted keys", AnimationCurve({{1, 10, 10, 10}, {0, 0, 10, 10}}), 0.5f, 5},
    };
    for (const Case& c : cases) EXPECT_NEAR(c.curve.Evaluate(c.time), c.expected, 1e-4f) << c.what;
}
