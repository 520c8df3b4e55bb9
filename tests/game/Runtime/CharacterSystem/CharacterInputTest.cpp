/*
 * Feeds pointer events through the input manager and reads the steering value that results. A
 * press fixes the origin, drags of the same finger set the raw value, and a release lets it decay
 * as frames run. RawInput is the unbounded value and Input the same one held within the threshold,
 * 0.5 either way here.
 */
#include "RunnerFixture.h"
#include "engine/platform/Screen.h"

namespace runner_test {
namespace {

using Tarn::InputSystem::PointerEventRecord;
using Tarn::InputSystem::PointerEventTriggerType;

struct InputTest : RunnerFixture {
    InputTest() { Activate(); }
    // Picks the manager's entry for the event type and dispatches to its subscribers at once, with
    // no frame needed. The height is fixed at 500 because the tests vary only x.
    void Send(PointerEventTriggerType type, int id, float x) {
        (*inputManager)[type].Dispatch(PointerEventRecord{id, engine::Vec2(x, 500)});
    }
    void Down(int id, float x) { Send(PointerEventTriggerType::PointerDown, id, x); }
    void Drag(int id, float x) { Send(PointerEventTriggerType::Drag, id, x); }
    void Up(int id, float x) { Send(PointerEventTriggerType::PointerUp, id, x); }
    // Half the screen width in pixels: one unit of raw input at sensitivity 1.
    float Half() const { return static_cast<float>(engine::Screen::Width()) * 0.5f; }
};

TEST_F(InputTest, DistanceFromThePressPointInHalfScreenWidthsBoundedByTheThreshold) {
    struct Case {
        float offsetInHalfWidths, raw, read;
    };
    // Raw is three times the offset: 0.1 of a half width gives 0.3. An offset of 0.5 gives 1.5 raw
    // but reads 0.5, and -1 gives -3 but reads -0.5.
    const Case cases[] = {
        {0.1f, 0.3f, 0.3f},    {1.0f / 6, 0.5f, 0.5f}, {0.5f, 1.5f, 0.5f},
        {-0.1f, -0.3f, -0.3f}, {-1, -3, -0.5f},        {0, 0, 0},
    };
    Down(0, 300);
    for (const Case& c : cases) {
        Drag(0, 300 + c.offsetInHalfWidths * Half());
        EXPECT_NEAR(input->RawInput(), c.raw, 1e-4f) << c.offsetInHalfWidths;
        EXPECT_NEAR(input->Input(), c.read, 1e-4f) << c.offsetInHalfWidths;
    }
}

TEST_F(InputTest, TheWorkedExampleOnA1080PixelScreen) {
    ASSERT_EQ(engine::Screen::Width(), 1080);
    Down(0, 500);
    // 90 pixels over a half width of 540 is 1/6, and three times that is 0.5, exactly the
    // threshold.
    Drag(0, 590);
    EXPECT_NEAR(input->Input(), 0.5f, 1e-5f);
}

TEST_F(InputTest, ASecondFingerIsIgnoredUntilTheFirstIsReleased) {
    Down(0, 300);
    Drag(0, 300 + 0.1f * Half());
    Down(1, 900);
    Drag(1, 100);
    Up(1, 100);
    EXPECT_TRUE(input->IsPressed());
    EXPECT_NEAR(input->RawInput(), 0.3f, 1e-4f);
    Drag(0, 300 + 0.05f * Half());
    EXPECT_NEAR(input->RawInput(), 0.15f, 1e-4f) << "still measured from the first finger's press point";
    Up(0, 0);
    EXPECT_FALSE(input->IsPressed());
    // No frame runs between the release and the check, so the decay has had no step and 0.15 must
    // still stand.
    Drag(0, 900);
    EXPECT_NEAR(input->RawInput(), 0.15f, 1e-4f) << "a drag after release is ignored";
    Down(1, 900);
    Drag(1, 900 - 0.1f * Half());
    EXPECT_NEAR(input->RawInput(), -0.3f, 1e-4f) << "the next press sets its own point";
}

TEST_F(InputTest, AfterReleaseTheValueReturnsToZeroFromTheBoundWithoutCrossingIt) {
    input->gravity = 6; // 0.1 a step at 60 steps a second
    Down(0, 300);
    Drag(0, 300 + Half()); // raw 3, read 0.5
    engine.RunFrames(3);
    EXPECT_NEAR(input->RawInput(), 3.0f, 1e-4f) << "held: no decay";
    Up(0, 0);
    engine.RunFrames(1);
    EXPECT_NEAR(input->RawInput(), 0.4f, 1e-4f) << "the decay starts from the clamped value";
    engine.RunFrames(3);
    EXPECT_NEAR(input->RawInput(), 0.1f, 1e-4f);
    // The first of these steps takes 0.1 to zero; the second would go below it if the decay did
    // not stop there.
    engine.RunFrames(2);
    EXPECT_EQ(input->RawInput(), 0.0f) << "stops exactly at zero";
    engine.RunFrames(2);
    EXPECT_EQ(input->RawInput(), 0.0f);

    // Smaller than one step of 0.1, so an unbounded step would overshoot to 0.05.
    input->SetInput(-0.05f);
    engine.RunFrames(1);
    EXPECT_EQ(input->RawInput(), 0.0f) << "a negative value decays upward and stops at zero";

    input->gravity = 0;
    input->SetInput(0.2f);
    engine.RunFrames(5);
    EXPECT_NEAR(input->RawInput(), 0.2f, 1e-6f) << "no gravity, no return";
}

} // namespace
} // namespace runner_test
