/*
 * Checks Gradient::Evaluate against a table in which each row holds a gradient, a time and the
 * expected colour, with one loop comparing the four channels. The rows cover both modes, times
 * outside the keys, unsorted or absent keys, and colour and alpha keys that differ in number.
 */
#include <gtest/gtest.h>

#include "engine/render/Gradient.h"

using namespace engine;

namespace {

struct GradientCase {
    const char* what;
    Gradient gradient;
    float t;
    Color expected;
};

// Each key is a value followed by its time, so red at 0 turns to blue at 1 while alpha falls from
// 1 to 0. Half way, Blend gives (0.5, 0, 0.5, 0.5), whereas Fixed already gives the end key, (0,
// 0, 1, 0).
Gradient TwoKeys(GradientMode mode) {
    return Gradient({{Color(1, 0, 0), 0.0f}, {Color(0, 0, 1), 1.0f}}, {{1.0f, 0.0f}, {0.0f, 1.0f}}, mode);
}

TEST(GradientTest, EvaluatesKeysAsTheModeSays) {
    // In the last row 0.75 lies half way between the keys at 0.5 and 1, so green is half of 1.
    const GradientCase cases[] = {
        {"blend at the start", TwoKeys(GradientMode::Blend), 0.0f, {1, 0, 0, 1}},
        {"blend half way", TwoKeys(GradientMode::Blend), 0.5f, {0.5f, 0, 0.5f, 0.5f}},
        {"blend at the end", TwoKeys(GradientMode::Blend), 1.0f, {0, 0, 1, 0}},
        {"below 0 clamps", TwoKeys(GradientMode::Blend), -3.0f, {1, 0, 0, 1}},
        {"above 1 clamps", TwoKeys(GradientMode::Blend), 7.0f, {0, 0, 1, 0}},
        {"fixed holds the next key", TwoKeys(GradientMode::Fixed), 0.5f, {0, 0, 1, 0}},
        {"fixed on the first key", TwoKeys(GradientMode::Fixed), 0.0f, {1, 0, 0, 1}},
        {"no keys: opaque white", Gradient(), 0.3f, {1, 1, 1, 1}},
        {"one colour", Gradient(Color(0.2f, 0.4f, 0.6f, 0.8f)), 0.9f, {0.2f, 0.4f, 0.6f, 0.8f}},
        {"before the first key holds it",
         Gradient({{Color(0, 1, 0), 0.25f}, {Color(1, 1, 1), 0.75f}}, {{1, 0}}),
         0.1f,
         {0, 1, 0, 1}},
        {"after the last key holds it",
         Gradient({{Color(0, 1, 0), 0.25f}, {Color(1, 1, 1), 0.75f}}, {{1, 0}}),
         0.9f,
         {1, 1, 1, 1}},
        {"unsorted keys",
         Gradient({{Color(0, 0, 1), 1.0f}, {Color(1, 0, 0), 0.0f}}, {{1, 0}}),
         0.25f,
         {0.75f, 0, 0.25f, 1}},
        {"alpha keys apart from colour keys",
         Gradient({{Color(1, 1, 1), 0.0f}}, {{0.0f, 0.0f}, {1.0f, 0.5f}, {0.0f, 1.0f}}),
         0.75f,
         {1, 1, 1, 0.5f}},
        {"three colour keys, second span",
         Gradient({{Color(0, 0, 0), 0.0f}, {Color(1, 0, 0), 0.5f}, {Color(1, 1, 0), 1.0f}}, {{1, 0}}),
         0.75f,
         {1, 0.5f, 0, 1}},
    };
    for (const GradientCase& c : cases) {
        const Color got = c.gradient.Evaluate(c.t);
        // These checks do not stop at a failure, so the row's text is what tells which case went
        // wrong.
        EXPECT_NEAR(got.r, c.expected.r, 1e-5f) << c.what;
        EXPECT_NEAR(got.g, c.expected.g, 1e-5f) << c.what;
        EXPECT_NEAR(got.b, c.expected.b, 1e-5f) << c.what;
        EXPECT_NEAR(got.a, c.expected.a, 1e-5f) << c.what;
    }
}

} // namespace
