/*
 * Presses Escape and Back in turn: each counts as Cancel, newly pressed only until the frame ends
 * but held beyond it.
 */
#include <gtest/gtest.h>

#include "engine/platform/Input.h"

using namespace engine;

namespace {

TEST(InputTest, CancelIsEscapeOrBack) {
    for (Key k : {Key::Escape, Key::Back}) {
        Input input;
        input.KeyEvent(k, true);
        EXPECT_TRUE(input.ButtonDown("Cancel"));
        input.Run(FramePhase::EndOfFrame, 0);
        EXPECT_FALSE(input.ButtonDown("Cancel"));
        EXPECT_TRUE(input.Button("Cancel"));
    }
}

} // namespace
