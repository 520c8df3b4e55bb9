/*
 * Checks how anchors, pivot, size and offsets become rectangles in canvas units and then in screen
 * pixels. A test sets the screen size on Input, builds elements through Element, and compares the
 * rectangles read back with numbers worked out by hand. The canvas supplies the scale between the
 * two spaces, so a screen size or scaling mode has to be set before a rectangle is read.
 * Rectangles are given by their lower-left corner, with y growing upwards.
 */
#include <gtest/gtest.h>

#include "TestEngine.h"
#include "engine/core/Engine.h"
#include "engine/platform/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

using namespace engine;

namespace {

struct LayoutCase {
    const char* name;
    Vec2 screen;
    // Sizes and positions are in canvas units. sizeDelta is added to the span between the anchors,
    // so a negative value leaves margins: anchors 0 to 1 across 1080 units with -80 give a width
    // of 1000.
    Vec2 anchorMin, anchorMax, pivot, sizeDelta, anchoredPosition;
    Rect expectedScreen; // pixels
};

class RectTransformTest : public ::testing::Test {
protected:
    // Declared first because the members below are initialised from it in order. The ui module is
    // not loaded: these rectangles need just the components and Input's screen size.
    TestEngine engine{{}, {platform::Module()}};
    Input& input = engine.System<Input>();
    SceneObject& canvasObject = engine.CreateObject("Canvas");
    Canvas& canvas = canvasObject.AddComponent<Canvas>();

    // Fields are written straight after the component is added, and the rectangle is worked out
    // from them when a test asks. A null parent means the canvas itself.
    RectTransform& Element(SceneObject* parent, Vec2 aMin, Vec2 aMax, Vec2 pivot, Vec2 size, Vec2 pos) {
        SceneObject& o = engine.CreateObject("Element", parent ? parent : &canvasObject);
        auto& rt = o.AddComponent<RectTransform>();
        rt.anchorMin = aMin;
        rt.anchorMax = aMax;
        rt.pivot = pivot;
        rt.sizeDelta = size;
        rt.anchoredPosition = pos;
        return rt;
    }
};

// The tolerance lets expected values be rounded to two decimals, such as 586.67 for 1760/3.
void ExpectRect(const Rect& r, const Rect& e, const char* what) {
    EXPECT_NEAR(r.x, e.x, 0.01f) << what;
    EXPECT_NEAR(r.y, e.y, 0.01f) << what;
    EXPECT_NEAR(r.width, e.width, 0.01f) << what;
    EXPECT_NEAR(r.height, e.height, 0.01f) << what;
}

TEST_F(RectTransformTest, AnchoredRectsAtTwoResolutions) {
    // 1440x2560 is the reference 1080x1920 scaled by 4/3: every rectangle scales by 4/3.
    const LayoutCase cases[] = {
        {"centred 200x100 at reference",
         {1080, 1920},
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {200, 100},
         {0, 0},
         {440, 910, 200, 100}},
        {"centred 200x100 scaled",
         {1440, 2560},
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {200, 100},
         {0, 0},
         {586.67f, 1213.33f, 266.67f, 133.33f}},
        {"top bar stretched, 40 margins, 120 high",
         {1080, 1920},
         {0, 1},
         {1, 1},
         {0.5f, 1},
         {-80, 120},
         {0, -40},
         {40, 1760, 1000, 120}},
        {"top bar stretched scaled",
         {1440, 2560},
         {0, 1},
         {1, 1},
         {0.5f, 1},
         {-80, 120},
         {0, -40},
         {53.33f, 2346.67f, 1333.33f, 160}},
        {"bottom-right corner button",
         {1080, 1920},
         {1, 0},
         {1, 0},
         {1, 0},
         {300, 150},
         {-20, 20},
         {760, 20, 300, 150}},
        // A wide screen: scale = sqrt(1920/1080 * 1080/1920) = 1, the canvas is 1920x1080 units.
        {"bottom-right corner on a landscape screen",
         {1920, 1080},
         {1, 0},
         {1, 0},
         {1, 0},
         {300, 150},
         {-20, 20},
         {1600, 20, 300, 150}},
        {"full stretch", {720, 1280}, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {0, 0, 720, 1280}},
    };
    // The screen changes before the element is made and measured. Elements of earlier cases stay
    // on the canvas, but as siblings they do not affect the new one. For the corner button, 1080 -
    // 20 - 300 gives x = 760.
    for (const auto& c : cases) {
        input.SetScreenSize(c.screen);
        auto& rt = Element(nullptr, c.anchorMin, c.anchorMax, c.pivot, c.sizeDelta, c.anchoredPosition);
        ExpectRect(rt.ScreenRect(), c.expectedScreen, c.name);
    }
}

TEST_F(RectTransformTest, NestedElementsFollowTheirParentAndScale) {
    input.SetScreenSize({1080, 1920});
    auto& panel = Element(nullptr, {0, 0}, {1, 0.5f}, {0.5f, 0.5f}, {-100, -100}, {0, 0}); // 980x860 at (50,50)
    // Anchor and pivot are both the top-left corner. The panel's is (50,910), the offset moves it
    // to (60,900), and a height of 50 puts the lower edge at 850.
    auto& child = Element(&panel.Owner(), {0, 1}, {0, 1}, {0, 1}, {100, 50}, {10, -10});
    ExpectRect(child.CanvasRect(), {60, 850, 100, 50}, "child at the panel's top-left");
    // Scaling the panel about its pivot (its centre, 540,480) moves and sizes the child with it.
    panel.Owner().SetLocalScale({0.5f, 0.5f, 1});
    ExpectRect(panel.CanvasRect(), {295, 265, 490, 430}, "scaled panel");
    // Distances from the panel's pivot halve: x = 540 + (60 - 540) / 2 = 300 and y = 480 + (850 -
    // 480) / 2 = 665.
    ExpectRect(child.CanvasRect(), {300, 665, 50, 25}, "child of the scaled panel");
    // The local rectangle stays unscaled and around the pivot.
    ExpectRect(child.Rect(), {0, -50, 100, 50}, "local rect");
}

TEST_F(RectTransformTest, OffsetsAndSizeWrittenAtRunTimeMoveTheRect) {
    input.SetScreenSize({1080, 1920});
    auto& rt = Element(nullptr, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    // With full-stretch anchors the offsets are the distances of the rectangle's corners from the
    // canvas's corners, so the right edge lands at 1080 - 30 = 1050 and the width is 1040.
    rt.SetOffsetMin({10, 20});
    rt.SetOffsetMax({-30, -40});
    ExpectRect(rt.CanvasRect(), {10, 20, 1040, 1860}, "offsets");
    EXPECT_NEAR(rt.OffsetMin().x, 10, 1e-4);
    EXPECT_NEAR(rt.OffsetMax().y, -40, 1e-4);
    // The pivot is at half the width, so 50 of the 100 units go to each side and x drops from 10
    // to -40.
    rt.sizeDelta.x += 100; // a tween growing the width keeps the pivot where it is
    ExpectRect(rt.CanvasRect(), {-40, 20, 1140, 1860}, "grown");
    rt.anchoredPosition.x += 5;
    ExpectRect(rt.CanvasRect(), {-35, 20, 1140, 1860}, "moved");
}

TEST_F(RectTransformTest, MatchWidthOrHeightChoosesTheScale) {
    input.SetScreenSize({1080, 2400}); // a taller phone
    // At 0 the width alone decides, 1080/1080 = 1; at 1 the height alone does, 2400/1920 = 1.25,
    // which leaves 1080/1.25 = 864 units across.
    canvas.matchWidthOrHeight = 0;
    EXPECT_NEAR(canvas.ScaleFactor(), 1.0f, 1e-5);
    EXPECT_NEAR(canvas.CanvasSize().y, 2400, 0.01);
    canvas.matchWidthOrHeight = 1;
    EXPECT_NEAR(canvas.ScaleFactor(), 1.25f, 1e-5);
    EXPECT_NEAR(canvas.CanvasSize().x, 864, 0.01);
}

} // namespace

namespace {
// Expand: the whole reference resolution fits on every screen, scaled by the side that is shortest
// relative to it; an element anchored to the canvas's top edge follows the screen's edge.
TEST_F(RectTransformTest, ExpandFitsTheWholeReferenceOnAnyScreen) {
    canvas.screenMatchMode = engine::Canvas::ScreenMatchMode::Expand;
    canvas.referenceResolution = {1080, 1440};
    struct Case {
        float w, h, scale, canvasW, canvasH;
    };
    // The scale is the smaller of w/1080 and h/1440. For 1000x600 that is min(0.926, 0.41667), so
    // the canvas is 2400x1440 units and the spare room goes to the width.
    for (const Case& c :
         {Case{1080, 1920, 1, 1080, 1920}, Case{720, 1680, 0.6667f, 1080, 2520}, Case{1536, 2048, 1.4222f, 1080, 1440},
          Case{1920, 1080, 0.75f, 2560, 1440}, Case{1000, 600, 0.41667f, 2400, 1440}}) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        input.SetScreenSize({c.w, c.h});
        EXPECT_NEAR(canvas.ScaleFactor(), c.scale, 1e-3);
        EXPECT_NEAR(canvas.CanvasSize().x, c.canvasW, 1);
        EXPECT_NEAR(canvas.CanvasSize().y, c.canvasH, 1);
        auto& top = Element(nullptr, {0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {600, 100}, {0, -40});
        const engine::Rect r = top.ScreenRect();
        // The offset is in canvas units and shrinks with the scale: on 720x1680 the top edge is at
        // 1680 - 40 * 0.6667, about 1653.3 pixels.
        EXPECT_NEAR(r.y + r.height, c.h - 40 * c.scale, 0.5) << "40 units below the screen's top edge";
        EXPECT_NEAR(r.width, 600 * c.scale, 0.5);
    }
}
} // namespace
