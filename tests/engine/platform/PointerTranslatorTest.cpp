/*
 * Feeds finger and mouse reports straight to a PointerTranslator and checks the pointer events it
 * hands back, with no window or event queue involved. Positions come out in pixels from the bottom
 * left, so SetScreenSize comes before every check of a position. Finger ids, held buttons and the
 * last mouse position are kept between calls, which makes the order of calls within a test matter.
 * The last test turns to Input and checks how a key press becomes the Cancel button and ages over
 * a frame.
 */
#include <gtest/gtest.h>

#include "engine/platform/Input.h"
#include "platform/PointerTranslator.h"

using namespace engine;

namespace {

using Type = RawPointerEvent::Type;
using Finger = PointerTranslator::FingerAction;

TEST(PointerTranslatorTest, TouchGivesTouchEventsOnlyAndNoMouseEvent) {
    PointerTranslator t;
    t.SetScreenSize(1080, 1920);
    // Finger coordinates are fractions: 0.5 x 1080 = 540, and (1 - 0.25) x 1920 = 1440.
    auto down = t.Finger(77, Finger::Down, 0.5f, 0.25f);
    ASSERT_TRUE(down);
    EXPECT_EQ(down->pointerId, 0);
    EXPECT_EQ(down->type, Type::Down);
    EXPECT_EQ(down->position, Vec2(540, 1440)); // flipped: origin at the bottom-left
    // The platform's mouse reports made from that touch are dropped.
    EXPECT_FALSE(t.MouseButtonEvent(PointerTranslator::MouseButton::Left, true, 540, 480, true));
    EXPECT_TRUE(t.MouseMotion(540, 480, true).empty());
    EXPECT_FALSE(t.MouseWheel(0, 1, true));
    EXPECT_FALSE(t.MouseButtonEvent(PointerTranslator::MouseButton::Left, false, 540, 480, true));
    auto up = t.Finger(77, Finger::Up, 0.5f, 0.25f);
    ASSERT_TRUE(up);
    EXPECT_EQ(up->type, Type::Up);
    EXPECT_EQ(up->pointerId, 0);
}

TEST(PointerTranslatorTest, FingersKeepTheirIdsAndFreedIdsAreReused) {
    // No screen size is set, since this test looks only at ids.
    PointerTranslator t;
    EXPECT_EQ(t.Finger(1001, Finger::Down, 0.1f, 0.1f)->pointerId, 0);
    EXPECT_EQ(t.Finger(2002, Finger::Down, 0.9f, 0.9f)->pointerId, 1);
    EXPECT_EQ(t.Finger(1001, Finger::Move, 0.2f, 0.1f)->pointerId, 0);
    EXPECT_EQ(t.Finger(2002, Finger::Move, 0.8f, 0.9f)->pointerId, 1);
    EXPECT_EQ(t.Finger(1001, Finger::Up, 0.2f, 0.1f)->pointerId, 0);
    EXPECT_EQ(t.Finger(3003, Finger::Down, 0.5f, 0.5f)->pointerId, 0); // the lowest free id
    EXPECT_EQ(t.Finger(2002, Finger::Up, 0.8f, 0.9f)->pointerId, 1);
    EXPECT_FALSE(t.Finger(4004, Finger::Move, 0.5f, 0.5f)); // never went down
}

TEST(PointerTranslatorTest, MouseButtonsMapToNegativeIds) {
    PointerTranslator t;
    t.SetScreenSize(800, 600);
    EXPECT_EQ(t.MouseButtonEvent(PointerTranslator::MouseButton::Left, true, 10, 20, false)->pointerId, kMouseLeft);
    EXPECT_EQ(t.MouseButtonEvent(PointerTranslator::MouseButton::Right, true, 10, 20, false)->pointerId, kMouseRight);
    auto middle = t.MouseButtonEvent(PointerTranslator::MouseButton::Middle, false, 10, 20, false);
    EXPECT_EQ(middle->pointerId, kMouseMiddle);
    EXPECT_EQ(middle->position, Vec2(10, 580));
    // A move reports the hover pointer and each other held button.
    auto moves = t.MouseMotion(30, 40, false);
    // Left and Right went down above and are still held; Middle was only released, so it adds no
    // third event.
    ASSERT_EQ(moves.size(), 2u);
    EXPECT_EQ(moves[0].pointerId, kMouseLeft);
    EXPECT_EQ(moves[1].pointerId, kMouseRight);
    auto wheel = t.MouseWheel(0, -2, false);
    EXPECT_EQ(wheel->type, Type::Scroll);
    // The wheel call carries no position, so the event takes that of the last motion: (30, 600 -
    // 40).
    EXPECT_EQ(wheel->position, Vec2(30, 560));
    EXPECT_EQ(wheel->scroll, Vec2(0, -2));
}

TEST(InputTest, CancelIsEscapeOrBack) {
    for (Key k : {Key::Escape, Key::Back}) {
        Input input;
        input.KeyEvent(k, true);
        EXPECT_TRUE(input.ButtonDown("Cancel"));
        // The end of the frame clears the press but not the hold, so ButtonDown turns false while
        // Button stays true.
        input.Run(FramePhase::EndOfFrame, 0);
        EXPECT_FALSE(input.ButtonDown("Cancel"));
        EXPECT_TRUE(input.Button("Cancel"));
    }
}

} // namespace
