#include "Autoplay.h"

#include "Game/GameManager.h"
#include "Game/Window_Gameplay.h"
#include "Game/Window_Menu.h"
#include "Game/Window_Result.h"
#include "Tarn/InputSystem/InputManager.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"

namespace bladeway_app {

namespace {
// Frames the bot waits on the result window before it presses continue, as a player would.
constexpr int kResultFrames = 30;
} // namespace

Autoplay::Autoplay(bool bot, int levels) : bot_(bot), levels_(levels) {
    GameManager::LevelStarted().Add(this, [this](int32_t level) { LevelStartedHandler(level); });
    GameManager::LevelFinished().Add(this, [this](bool won, int32_t place, int32_t level) {
        LevelFinishedHandler(won, place, level);
    });
}

Autoplay::~Autoplay() {
    if (!engine::Engine::TryCurrent()) return;
    GameManager::LevelStarted().Remove(this);
    GameManager::LevelFinished().Remove(this);
}

void Autoplay::LevelStartedHandler(int32_t) {
    phase_ = Phase::Running;
    runStart_ = engine::Time::Monotonic();
}

void Autoplay::LevelFinishedHandler(bool, int32_t, int32_t) {
    ++finished_;
    phase_ = Phase::Result;
    resultFrames_ = 0;
}

void Autoplay::AfterFrame() {
    if (!bot_ || Done()) return;
    auto& e = engine::Engine::Current();
    switch (phase_) {
    case Phase::WaitingForStart: {
        auto* menu = e.FindObjectOfType<Window_Menu>();
        auto* input = Tarn::InputSystem::InputManager::Instance();
        if (menu && menu->IsWaitingForTap() && input && input->eventTrigger) {
            // A tap in the middle of the screen reaches the input surface's receiver.
            engine::PointerEventData tap{0, engine::Vec2(540, 960)};
            input->eventTrigger->OnPointerDown(tap);
            input->eventTrigger->OnPointerUp(tap);
        }
        break;
    }
    case Phase::Running:
        if (engine::Time::Monotonic() - runStart_ >= kRunSeconds)
            if (auto* gameplay = e.FindObjectOfType<Window_Gameplay>()) gameplay->GoToResultWin();
        break;
    case Phase::Result:
        if (++resultFrames_ >= kResultFrames) {
            auto* result = e.FindObjectOfType<Window_Result>();
            if (auto* button = result ? result->ContinueButton() : nullptr) {
                phase_ = Phase::WaitingForStart;
                button->Press();
            }
        }
        break;
    }
}

} // namespace bladeway_app
