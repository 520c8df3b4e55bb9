#include "Autoplay.h"

#include <algorithm>

#include "Game/GameManager.h"
#include "Game/Window_Gameplay.h"
#include "Game/Window_Menu.h"
#include "Game/Window_Result.h"
#include "Runtime/CharacterSystem/Character.h"
#include "Runtime/CutableSystem/ICutable.h"
#include "Tarn/InputSystem/InputManager.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/render/Screen.h"

namespace bladeway_app {

namespace {
// Frames the bot waits on the result window before it presses continue, as a player would.
constexpr int kResultFrames = 30;
// Where the bot's finger goes down, and how hard it steers per metre of sideways offset.
const engine::Vec2 kPress(540, 960);
constexpr float kSteerPerMetre = 0.5f;

// One event of the bot's finger (pointer 0) at a screen position, through the surface's receiver.
void Press(void (Tarn::InputSystem::PointerEventTrigger::*handler)(Tarn::InputSystem::PointerEventRecord&),
           Tarn::InputSystem::PointerEventTrigger& trigger, engine::Vec2 position) {
    Tarn::InputSystem::PointerEventRecord record{0, position};
    (trigger.*handler)(record);
}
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
    pressed_ = false;
    released_ = false;
}

void Autoplay::LevelFinishedHandler(bool, int32_t, int32_t) {
    if (pressed_)
        if (auto* input = Tarn::InputSystem::InputManager::Instance(); input && input->eventTrigger)
            Press(&Tarn::InputSystem::PointerEventTrigger::OnPointerUp, *input->eventTrigger, kPress);
    pressed_ = false;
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
        if (!Steer() && engine::Time::Monotonic() - runStart_ >= kRunSeconds)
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

bool Autoplay::Steer() {
    using Bladeway::Runtime::CharacterSystem::Character;
    auto& e = engine::Engine::Current();
    auto* runner = e.FindObjectOfType<Character>();
    auto* input = Tarn::InputSystem::InputManager::Instance();
    if (!runner || !runner->IsEnabled() || !input || !input->eventTrigger) return runner != nullptr;
    auto& trigger = *input->eventTrigger;
    if (released_) return true;
    if (!pressed_) {
        Press(&Tarn::InputSystem::PointerEventTrigger::OnPointerDown, trigger, kPress);
        pressed_ = true;
    }
    // The nearest cuttable still standing ahead of the runner, by distance along its forward.
    const engine::SceneObject& body = runner->Owner();
    const engine::Vec3 at = body.Position(), forward = body.Forward(), right = body.Right();
    const engine::SceneObject* next = nullptr;
    float nextAhead = 0;
    for (auto* cutable : e.FindObjectsOfType<Bladeway::Runtime::CutableSystem::ICutable>()) {
        auto* component = dynamic_cast<engine::Component*>(cutable);
        if (!component || !component->Owner().ActiveInHierarchy()) continue;
        const float ahead = glm::dot(component->Owner().Position() - at, forward);
        if (ahead > 0.3f && (!next || ahead < nextAhead)) {
            next = &component->Owner();
            nextAhead = ahead;
        }
    }
    if (!next) {
        Press(&Tarn::InputSystem::PointerEventTrigger::OnPointerUp, trigger, kPress);
        pressed_ = false;
        released_ = true;
        return true;
    }
    // The steering value asked for, turned into the finger offset that gives it: half a screen
    // width is one unit before the runner's sensitivity.
    const float sideways = glm::dot(next->Position() - at, right);
    const float steer = std::clamp(sideways * kSteerPerMetre, -0.5f, 0.5f);
    const float sensitivity = runner->input ? std::max(runner->input->sensetivity, 0.01f) : 3.0f;
    const float offset = steer * static_cast<float>(engine::Screen::Width()) * 0.5f / sensitivity;
    Press(&Tarn::InputSystem::PointerEventTrigger::OnDrag, trigger, engine::Vec2(kPress.x + offset, kPress.y));
    return true;
}

} // namespace bladeway_app
