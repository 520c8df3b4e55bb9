// A whole run of the first level in process, steered by dragging on the input surface: the
// runner cuts the level's targets, each cut plays one vibration waveform, and the runner stops on
// the finish, which ends the run with a win.
#include <gtest/gtest.h>

#include "Additions/VibrateControllerStandIn.h"
#include "Game/GameManager.h"
#include "Game/LevelController.h"
#include "Game/Window_Result.h"
#include "GameTestEngine.h"
#include "Runtime/CharacterSystem/Character.h"
#include "Runtime/CutableSystem/CutableCharacter.h"
#include "Runtime/LevelSystem/Level.h"
#include "Tarn/InputSystem/InputManager.h"
#include "TestEngine.h"
#include "engine/core/Log.h"
#include "engine/platform/Screen.h"

using Bladeway::Runtime::CharacterSystem::Character;
using Bladeway::Runtime::CutableSystem::CutableCharacter;

namespace {
using Trigger = Tarn::InputSystem::PointerEventTrigger;

// The gameplay scene with its first level, and one finger on the input surface's receiver.
struct GameplayRun {
    engine::LogCapture log;
    GameTestEngine e{GameTestSettings(), GameplayModules()};
    GameplayRun() {
        EXPECT_NE(e.Scenes().LoadScene("Gameplay"), nullptr);
        e.RunFrames(5);
    }
    void Send(void (Trigger::*handler)(Tarn::InputSystem::PointerEventRecord&), engine::Vec2 at) {
        auto* input = Tarn::InputSystem::InputManager::Instance();
        ASSERT_TRUE(input && input->eventTrigger);
        Tarn::InputSystem::PointerEventRecord record{0, at};
        (input->eventTrigger.Get()->*handler)(record);
    }
    // The start window's tap, and a few frames of the run.
    void Start(int frames) {
        Send(&Trigger::OnPointerDown, engine::Vec2(540, 960));
        Send(&Trigger::OnPointerUp, engine::Vec2(540, 960));
        e.RunFrames(frames);
    }
};
} // namespace

TEST(RunnerRun, ADragRunCutsTheTargetsWithOneVibrationEachAndStopsOnTheFinish) {
    GameplayRun run;
    engine::Engine& e = run.e;
    const engine::Vec2 press(540, 960);
    auto send = [&run](void (Trigger::*handler)(Tarn::InputSystem::PointerEventRecord&), engine::Vec2 at) {
        run.Send(handler, at);
    };
    run.Start(2);

    Character* runner = e.FindFirst<Character>();
    ASSERT_TRUE(runner);
    ASSERT_TRUE(runner->LevelStarted());
    auto targets = e.FindAll<CutableCharacter>();
    ASSERT_GE(targets.size(), 5u);
    auto& plugin = Additions::VibrateControllerStandIn::Current();
    plugin.ClearCalls();

    int finishes = 0;
    runner->onFinishReached.Add(&finishes, [&finishes](Character&) { ++finishes; });
    send(&Trigger::OnPointerDown, press);
    bool pressed = true;
    for (int frame = 0; frame < 60 * 30 && finishes == 0; ++frame) {
        const engine::Vec3 at = runner->Owner().Position();
        // The nearest target still standing ahead; steer so its lane meets the runner's.
        const CutableCharacter* next = nullptr;
        for (const CutableCharacter* t : targets) {
            const float ahead = t->Owner().Position().z - at.z;
            if (!t->IsCut() && ahead > 0.3f && (!next || ahead < next->Owner().Position().z - at.z)) next = t;
        }
        if (next) {
            const float steer = std::clamp((next->Owner().Position().x - at.x) * 0.5f, -0.5f, 0.5f);
            send(&Trigger::OnDrag, engine::Vec2(press.x + steer * 540.0f / runner->input->sensetivity, press.y));
        } else if (pressed) {
            send(&Trigger::OnPointerUp, press);
            pressed = false;
        }
        e.RunFrames(1);
    }
    ASSERT_EQ(finishes, 1) << "the runner reached the finish";

    size_t cut = 0;
    for (const CutableCharacter* t : targets) cut += t->IsCut();
    size_t waveforms = 0;
    for (const auto& line : plugin.CallLines()) waveforms += line.rfind("VibrateWaveform(", 0) == 0;
    EXPECT_EQ(cut, targets.size()) << "every target was cut";
    EXPECT_EQ(waveforms, cut) << "one waveform per cut";

    auto* level = LevelController::Instance()->Level();
    ASSERT_TRUE(level);
    EXPECT_NEAR(runner->Owner().Position().z, level->FinishPosition().z, 1e-3f);
    EXPECT_NEAR(runner->Owner().Position().x, level->FinishPosition().x, 1e-3f);
    EXPECT_FALSE(runner->IsEnabled());
    e.RunFrames(30);
    EXPECT_NEAR(runner->Owner().Position().z, level->FinishPosition().z, 1e-3f) << "it stays on the finish";
    // The boss cutscene, its quick-time event (untapped: the minimum points) and the closing cutscene.
    const int32_t money = LevelController::Instance()->Money();
    for (int frame = 0; frame < 600 && !GameManager::Instance()->Won(); ++frame) e.RunFrames(1);
    EXPECT_TRUE(GameManager::Instance()->Won()) << "the finish ends the run with a win";
    EXPECT_EQ(LevelController::Instance()->Money(), money + level->minQtePoints);
}

// The runner template's steering tuning on a phone-sized screen (1080 px wide, 400 dpi): a quick
// 1 cm drag, let go, moves the runner about one lane (the 1.3 m between a row's enemies), and a
// small 20 px offset held for a second moves it less than a lane, far from a wall.
TEST(RunnerRun, ACentimetreDragMovesAboutOneLaneAndASmallHeldOffsetStaysOffTheWalls) {
    GameplayRun run;
    engine::Engine& e = run.e;
    auto send = [&run](void (Trigger::*handler)(Tarn::InputSystem::PointerEventRecord&), float x) {
        run.Send(handler, engine::Vec2(x, 960));
    };
    run.Start(30);
    Character* runner = e.FindFirst<Character>();
    ASSERT_TRUE(runner && runner->LevelStarted());
    const float centimetre = engine::Screen::Dpi() / 2.54f;
    ASSERT_NEAR(centimetre, 157.5f, 0.1f);

    // A flick: 1 cm to the right over a tenth of a second, then the finger lifts.
    const float x0 = runner->Owner().Position().x;
    send(&Trigger::OnPointerDown, 540);
    for (int frame = 1; frame <= 6; ++frame) {
        send(&Trigger::OnDrag, 540 + centimetre * static_cast<float>(frame) / 6.0f);
        e.RunFrames(1);
    }
    send(&Trigger::OnPointerUp, 540 + centimetre);
    e.RunFrames(60);
    const float flick = runner->Owner().Position().x - x0;
    EXPECT_GT(flick, 1.0f);
    EXPECT_LT(flick, 1.6f);

    // A finger held 20 px left of its press point for a second.
    const float x1 = runner->Owner().Position().x;
    send(&Trigger::OnPointerDown, 540);
    send(&Trigger::OnDrag, 520);
    e.RunFrames(60);
    const float held = x1 - runner->Owner().Position().x;
    send(&Trigger::OnPointerUp, 520);
    EXPECT_GT(held, 0.3f);
    EXPECT_LT(held, 1.3f) << "less than a lane";
}
