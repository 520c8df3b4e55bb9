// The indicators as the gameplay scene wires them, over a real level and run.
#include "Game/GameManager.h"
#include "Game/LevelController.h"
#include "Game/Window_Gameplay.h"
#include "Game/Window_Menu.h"
#include "Game/Window_Result.h"
#include "GameTestEngine.h"
#include "Runtime/CharacterSystem/Character.h"
#include "Runtime/IntefaceSystem/DragLabelController.h"
#include "Runtime/IntefaceSystem/LevelProgressController.h"
#include "Runtime/IntefaceSystem/QuickTimeEventController.h"
#include "Runtime/IntefaceSystem/ScoreController.h"
#include "Tarn/InputSystem/InputManager.h"
#include "TestEngine.h"
#include "engine/core/Log.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"

using namespace Bladeway::Runtime::IntefaceSystem;

TEST(IndicatorsInGameplayScene, FollowTheWindowsTheRunnerTheMoneyAndTheEvent) {
    auto modules = UiModules();
    for (const auto& m : GameplayModules()) modules.push_back(m); // the scene's runner, cameras, cutscene
    GameTestEngine e{GameTestSettings(), modules};
    engine::LogCapture log;
    auto* ui = e.FindSystem<engine::UiSystem>();
    ASSERT_NE(e.Scenes().LoadScene("Gameplay"), nullptr);
    e.RunFrames(3);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u) << "the scene's indicators are wired completely";

    auto* hint = e.FindFirst<DragLabelController>();
    auto* bar = e.FindFirst<LevelProgressController>();
    auto* meter = e.FindFirst<QuickTimeEventController>();
    auto* score = e.FindFirst<ScoreController>();
    auto* window = e.FindFirst<Window_Gameplay>();
    ASSERT_TRUE(hint && bar && meter && score && window);
    auto* controller = LevelController::Instance();
    ASSERT_NE(controller->Level(), nullptr);

    // Start window: the finger slides; the money label reads the reset run money.
    EXPECT_TRUE(hint->IsEnabled());
    const engine::Vec2 before = hint->finger->anchoredPosition;
    e.RunFrames(10);
    EXPECT_NE(hint->finger->anchoredPosition, before);
    EXPECT_EQ(score->scoreValue->GetText(), "0");
    engine::RectTransform* fill = bar->progresValue->GetRectTransform();
    EXPECT_FLOAT_EQ(fill->sizeDelta.x, bar->minWidth) << "at the start line";
    EXPECT_FALSE(meter->IsEnabled());

    // The run: the hint stops, the bar grows with the runner, the label follows the money.
    engine::PointerEventData tap{0, engine::Vec2(540, 960)};
    Tarn::InputSystem::InputManager::Instance()->eventTrigger->OnPointerDown(tap);
    EXPECT_FALSE(hint->IsEnabled());
    e.RunFrames(60);
    const float progress = controller->Level()->Character()->CurrentPosition01();
    ASSERT_GT(progress, 0.0f);
    ASSERT_LT(progress, 1.0f);
    // Read in the same physics step as the runner's, before or after it: within a step of it.
    const float span = bar->maxWidth - bar->minWidth;
    EXPECT_GT(fill->sizeDelta.x, bar->minWidth);
    EXPECT_NEAR(fill->sizeDelta.x, bar->minWidth + span * progress, span * 0.02f);
    controller->AddMoney(3);
    EXPECT_EQ(score->scoreValue->GetText(), "3");

    // The quick-time event, raised as the level run raises it.
    auto* level = controller->Level();
    level->onQte.Raise(true);
    EXPECT_TRUE(meter->IsEnabled());
    EXPECT_TRUE(window->qte->IsEnabled());
    EXPECT_FALSE(window->main->IsEnabled());
    level->onQteUpdate.Raise(0.5f);
    engine::RectTransform* meterRect = meter->qteValue->GetRectTransform();
    const float half = (meter->maxWidth + meter->minWidth) / 2;
    EXPECT_EQ(meterRect->sizeDelta, engine::Vec2(half, half));
    auto drawsMeter = [&] {
        const engine::Image& image = *meter->qteValue;
        for (const engine::UiQuad& q : ui->DrawList())
            if (q.rect == image.ScreenRect() && q.color == image.DrawColor()) return true;
        return false;
    };
    EXPECT_TRUE(drawsMeter()) << "the meter is on screen in the gradient's colour";
    level->onQte.Raise(false);
    EXPECT_FALSE(drawsMeter());
    EXPECT_FALSE(meter->IsEnabled());
    EXPECT_FALSE(window->qte->IsEnabled());
    EXPECT_FALSE(window->main->IsEnabled());

    // Result and continue: the next level resets the label and the window.
    window->GoToResultWin();
    e.FindFirst<Window_Result>()->ContinueButton()->Press();
    EXPECT_EQ(score->scoreValue->GetText(), "0");
    e.RunFrames(3);
    EXPECT_TRUE(window->main->IsEnabled());
    EXPECT_FALSE(window->qte->IsEnabled());
    EXPECT_TRUE(hint->IsEnabled()) << "the start window shows again";
    EXPECT_FLOAT_EQ(fill->sizeDelta.x, bar->minWidth) << "the new level's runner stands on its start";
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u);
}
