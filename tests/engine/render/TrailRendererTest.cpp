/*
 * Moves an object frame by frame and counts the trail points that are recorded, expire or are
 * cleared. The width and colour ramps are checked on a bare TrailRenderer, with no engine or
 * frames involved.
 */
#include <gtest/gtest.h>

#include "TestEngine.h"
#include "engine/core/Engine.h"
#include "engine/render/Renderer.h"
#include "engine/render/TrailRenderer.h"

using namespace engine;

namespace {

TEST(TrailRendererTest, RecordsMovementAndForgetsOldPoints) {
    TestEngine engine({}, {render::Module()});
    SceneObject& blade = engine.CreateObject("Blade");
    TrailRenderer& trail = blade.AddComponent<TrailRenderer>();
    trail.time = 0.5f;
    trail.minVertexDistance = 0.1f;
    for (int i = 0; i < 30; ++i) {
        blade.Translate({0.06f, 0, 0}); // a little over half the minimum distance per frame
        engine.RunFrames(1);
    }
    // A point every other frame, each kept for half a second (30 frames).
    EXPECT_NEAR(trail.PositionCount(), 15, 1);
    const auto first = trail.Points().front();
    EXPECT_LE(trail.AgeOf(first), 0.5f + 1e-4f);
    // Stops new points only; those already recorded must age out. After 10 + 40 frames all are
    // past the 30 frames they may live.
    trail.emitting = false;
    engine.RunFrames(10);
    EXPECT_LT(trail.PositionCount(), 15) << "no new points, old ones fall away";
    engine.RunFrames(40);
    EXPECT_EQ(trail.PositionCount(), 0);

    // The trail is empty here. Each step of 0.2 exceeds the minimum distance, and 10 frames are
    // too few for a point to expire, so the count is exact.
    trail.emitting = true;
    for (int i = 0; i < 10; ++i) {
        blade.Translate({0, 0.2f, 0});
        engine.RunFrames(1);
    }
    EXPECT_EQ(trail.PositionCount(), 10);
    trail.Clear();
    EXPECT_EQ(trail.PositionCount(), 0);
}

TEST(TrailRendererTest, WidthCurveAndColours) {
    TrailRenderer trail;
    trail.widthMultiplier = 2;
    EXPECT_FLOAT_EQ(trail.WidthAt(0.3f), 2) << "no keys: constant";
    trail.widthCurve = {{0, 1}, {1, 0}};
    // The curve falls from 1 to 0, so it is 0.75 here, times the multiplier 2.
    EXPECT_FLOAT_EQ(trail.WidthAt(0.25f), 1.5f);
    EXPECT_FLOAT_EQ(trail.WidthAt(1), 0);
    trail.startColor = Color(1, 0, 0, 1);
    trail.endColor = Color(0, 0, 1, 0);
    EXPECT_EQ(trail.ColorAt(0.5f), Color(0.5f, 0, 0.5f, 0.5f));
}

} // namespace
