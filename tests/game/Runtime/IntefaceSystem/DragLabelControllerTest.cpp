/*
 * Checks a component that slides a finger hint between two points: its motion over a loop, its tie
 * to the start window and its behaviour when there is no such window. The fixture builds the
 * window with the hint beneath it and compares the finger's anchored position with a straight-line
 * blend of the two end points. The tests drive the motion through hand-given ticks, whole engine
 * frames or a direct Evaluate call.
 */
#include "Runtime/IntefaceSystem/DragLabelController.h"
#include "Game/Window_Menu.h"
#include "GameTestEngine.h"
#include "TestEngine.h"
#include "engine/core/Log.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

using Bladeway::Runtime::IntefaceSystem::DragLabelController;

namespace {

// A start window (shown, no tap arming) with the finger hint under its canvas, started.
struct FingerHint : ::testing::Test {
    GameTestEngine e{GameTestSettings()};
    Window_Menu* menu = nullptr;
    DragLabelController* hint = nullptr;
    engine::RectTransform* finger = nullptr;
    const engine::Vec2 minPosition{-100, 20};
    const engine::Vec2 maxPosition{300, 60};

    FingerHint() {
        auto& window = e.CreateObject("Window_Menu");
        // The window stays inactive while its parts are wired, so the hint first becomes active
        // with its finger, loop time and end points already set.
        window.SetActive(false);
        auto& canvas = e.CreateObject("Canvas", &window);
        menu = &window.AddComponent<Window_Menu>();
        menu->_hideByTap = false;
        menu->windowCanvas = &canvas.AddComponent<engine::Canvas>();
        auto& fingerObject = e.CreateObject("FingerHint", &canvas);
        finger = &fingerObject.AddComponent<engine::RectTransform>();
        hint = &fingerObject.AddComponent<DragLabelController>();
        hint->finger = finger;
        hint->loopDuration = 2;
        hint->minPosition = minPosition;
        hint->maxPosition = maxPosition;
        window.SetActive(true);
        e.RunFrames(1);
    }
    // The expected point on the straight line, with no clamping here: At(0.5) is (100, 40).
    engine::Vec2 At(float progress) const { return minPosition + (maxPosition - minPosition) * progress; }
};

TEST_F(FingerHint, SlidesThereAndBackOverTheLoopAndWraps) {
    // Each tick places the finger for the time reached so far, then adds the tick's time.
    hint->SetEnabled(false);
    hint->SetEnabled(true); // time back to 0
    struct Case {
        float time; // since the loop began, unwrapped
        float progress;
    } cases[] = {{0, 0}, {0.5f, 0.5f}, {1, 1}, {1.5f, 0.5f}, {2, 0}, {2.5f, 0.5f}};
    for (const Case& c : cases) {
        hint->Tick(0.5f);
        EXPECT_EQ(finger->anchoredPosition, At(c.progress)) << "at " << c.time << " s";
    }
    // Six ticks of 0.5 s add up to 3 s; taking off the 2 s loop leaves 1 s.
    EXPECT_FLOAT_EQ(hint->Time(), 1.0f) << "the time wrapped to 0 at 2 s";
}

TEST_F(FingerHint, RunsOnlyWhileTheStartWindowShowsAndRestartsFromTheStart) {
    ASSERT_TRUE(hint->IsEnabled());
    e.RunFrames(20);
    EXPECT_NE(finger->anchoredPosition, At(0)) << "moving while shown";

    menu->Hide();
    EXPECT_FALSE(hint->IsEnabled());
    const engine::Vec2 frozen = finger->anchoredPosition;
    e.RunFrames(10);
    EXPECT_EQ(finger->anchoredPosition, frozen);

    menu->Show();
    EXPECT_TRUE(hint->IsEnabled());
    // Exactly one frame: the first tick places the finger for time 0 before adding its own time,
    // so a second frame would already have moved it.
    e.RunFrames(1);
    EXPECT_EQ(finger->anchoredPosition, At(0)) << "a new showing starts from minPosition";
}

TEST_F(FingerHint, EvaluateClampsTheProgress) {
    struct Case {
        float progress;
        float expected;
    } cases[] = {{-1, 0}, {0.25f, 0.25f}, {2, 1}};
    for (const Case& c : cases) {
        // No frame runs between Evaluate and the check, so no tick can overwrite the position. A
        // progress of 2 counts as 1 and gives (300, 60).
        hint->Evaluate(c.progress);
        EXPECT_EQ(finger->anchoredPosition, At(c.expected)) << c.progress;
    }
}

TEST(FingerHintPlacement, WithoutAStartWindowAboveItSaysSoAndStaysSafe) {
    GameTestEngine e{GameTestSettings()};
    engine::LogCapture log;
    auto& lost = e.CreateObject("Lost");
    auto& hint = lost.AddComponent<DragLabelController>();
    e.RunFrames(3);
    EXPECT_TRUE(log.Contains("DragLabelController 'Lost': no Window_Menu among its parents"));
    // Three frames passed but one error was logged, so the missing window is not reported per
    // frame.
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1u);
    hint.Evaluate(0.5f); // no finger: nothing to move
}

} // namespace
