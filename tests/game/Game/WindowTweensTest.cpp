// The windows' declared tweens as the gameplay scene wires them.
#include "Game/GameManager.h"
#include "Game/Window_Menu.h"
#include "Game/Window_Result.h"
#include "GameTestEngine.h"
#include "Tarn/Animations/TweenAppendSequence.h"
#include "TestEngine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"

using Tarn::Animations::TweenAppendSequence;

namespace {

// Searches only objects that carry a TweenAppendSequence and returns the first with that name, or
// null if there is none.
engine::SceneObject* Find(engine::Engine& e, const std::string& name) {
    for (auto* t : e.FindAll<TweenAppendSequence>())
        if (t->Owner().Name() == name) return &t->Owner();
    return nullptr;
}

struct GameplayScene : ::testing::Test {
    GameTestEngine e{GameTestSettings(), {engine::physics::Module(), engine::ui::Module()}};
    // Declared after the engine, so it captures from just before the constructor loads the scene.
    // Messages from building the engine itself are not in it.
    engine::LogCapture log;
    GameplayScene() {
        e.Scenes().LoadScene("Gameplay");
        e.RunFrames(3);
    }
    // The smallest and largest x scale an object reaches over some frames.
    std::pair<float, float> ScaleRange(engine::SceneObject& o, int frames) {
        // Starts from the scale before the first step, so the range covers the current value as
        // well as the one after each frame.
        std::pair<float, float> range{o.LocalScale().x, o.LocalScale().x};
        for (int i = 0; i < frames; ++i) {
            e.RunFrames(1);
            range.first = std::min(range.first, o.LocalScale().x);
            range.second = std::max(range.second, o.LocalScale().x);
        }
        return range;
    }
};

TEST_F(GameplayScene, TheStartWindowsHintsPulseOverAndOver) {
    EXPECT_FALSE(log.Contains("Tween")) << "the declarations load and play cleanly";
    auto* tap = Find(e, "TapHint");
    auto* hand = Find(e, "Hand");
    ASSERT_TRUE(tap && hand);
    // Each cycle begins where the last one ended, so a pulse that stopped or drifted would fail in
    // a later cycle.
    for (int cycle = 0; cycle < 3; ++cycle) {
        SCOPED_TRACE(cycle);
        auto [small, large] = ScaleRange(*tap, 60); // one pulse a second
        EXPECT_FLOAT_EQ(small, 1);
        EXPECT_NEAR(large, 1.15f, 0.01f);
    }
    // 100 frames are about 1.67 s at 60 a second, just enough to hold one whole slide wherever it
    // starts.
    auto [pressed, rest] = ScaleRange(*hand, 100); // one press each slide of 1.6 s
    EXPECT_NEAR(pressed, 0.82f, 0.01f);
    EXPECT_FLOAT_EQ(rest, 1);
}

TEST_F(GameplayScene, TheResultCardEntersEachTimeAndTheButtonAnswersAPress) {
    auto* game = GameManager::Instance();
    auto* result = e.FindFirst<Window_Result>();
    ASSERT_TRUE(game && result);
    // The second showing must begin from the start scale and zero alpha again, although the first
    // left the card at full size and opaque.
    for (int showing = 0; showing < 2; ++showing) {
        SCOPED_TRACE(showing);
        game->GoToResult(true, 1);
        auto* card = result->_winHolder.Get();
        ASSERT_NE(card, nullptr);
        auto* image = card->GetComponent<engine::Image>();
        // Read before any frame runs, so the start values have to be applied within GoToResult
        // itself; otherwise the card would show at full size for a moment.
        EXPECT_FLOAT_EQ(card->LocalScale().x, 0.6f) << "from the declared start scale";
        EXPECT_FLOAT_EQ(image->color.a, 0) << "faded out at first";
        e.RunFrames(9);
        EXPECT_GT(card->LocalScale().x, 0.6f);
        EXPECT_GT(image->color.a, 0.1f);
        EXPECT_LT(image->color.a, 0.9f) << "mid-fade";
        e.RunFrames(30);
        EXPECT_FLOAT_EQ(card->LocalScale().x, 1);
        EXPECT_FLOAT_EQ(image->color.a, 1) << "opaque: nothing of the level shows through the card";

        engine::Button* button = result->ContinueButton();
        ASSERT_NE(button, nullptr);
        button->Press();
        // Four frames land inside the click animation, and the twenty that follow let it return to
        // full scale.
        e.RunFrames(4);
        EXPECT_LT(button->Owner().LocalScale().x, 1) << "the click group plays on the press";
        e.RunFrames(20);
        EXPECT_FLOAT_EQ(button->Owner().LocalScale().x, 1);
    }
}

} // namespace
