/*
 * Takes the start window from shown to dismissed through a chain of one-shot subscriptions. Show
 * goes straight to SpawnLevelHandler when a level already exists and otherwise waits for
 * onSpawnLevel; that handler then listens for pointer-down, and the first press hides the window
 * and notifies GameManager. Both handlers unsubscribe themselves before they go on, and Destroyed
 * drops both subscriptions so that neither event keeps a pointer to a dead window.
 */
#include "Game/Window_Menu.h"

#include "Game/GameManager.h"
#include "Game/LevelController.h"
#include "Tarn/InputSystem/InputManager.h"
#include "engine/core/Log.h"

using Tarn::InputSystem::InputManager;
using Tarn::InputSystem::PointerEventTriggerType;

void Window_Menu::Fields(engine::FieldVisitor& f) {
    WindowBase::Fields(f);
    f("_hideByTap", _hideByTap);
}

void Window_Menu::Show() {
    WindowBase::Show();
    // With _hideByTap off nothing is subscribed here, so no tap reaches this window.
    if (_hideByTap) {
        if (auto* controller = LevelController::Instance()) {
            if (auto* level = controller->Level()) {
                SpawnLevelHandler(*level);
            } else {
                // Removing before adding keeps a single subscription when Show runs twice before
                // the level spawns.
                controller->onSpawnLevel.Remove(this, &Window_Menu::SpawnLevelHandler);
                controller->onSpawnLevel.Add(this, &Window_Menu::SpawnLevelHandler);
            }
        }
    }
    engine::Log::Info("[WindowSystem] Show");
}

void Window_Menu::Hide() {
    WindowBase::Hide();
    engine::Log::Info("[WindowSystem] Hide");
}

void Window_Menu::SpawnLevelHandler(Bladeway::Runtime::LevelSystem::Level&) {
    if (auto* controller = LevelController::Instance())
        controller->onSpawnLevel.Remove(this, &Window_Menu::SpawnLevelHandler);
    auto* input = InputManager::Instance();
    if (!input) {
        reports_.Error(*this, "no InputManager; the start window cannot hear taps");
        return;
    }
    // One subscription at most, also when the window is shown again before a tap.
    (*input)[PointerEventTriggerType::PointerDown].callback.Remove(this, &Window_Menu::OnPointerDown);
    (*input)[PointerEventTriggerType::PointerDown].callback.Add(this, &Window_Menu::OnPointerDown);
    // Set only once the subscription is in place: without an InputManager the method has already
    // returned and IsWaitingForTap does not turn true.
    armed_ = true;
}

void Window_Menu::OnPointerDown(const Tarn::InputSystem::PointerEventRecord&) {
    if (auto* input = InputManager::Instance())
        (*input)[PointerEventTriggerType::PointerDown].callback.Remove(this, &Window_Menu::OnPointerDown);
    armed_ = false;
    Hide();
    if (auto* game = GameManager::Instance()) game->MenuHided();
}

void Window_Menu::Destroyed() {
    if (auto* input = InputManager::Instance())
        (*input)[PointerEventTriggerType::PointerDown].callback.Remove(this, &Window_Menu::OnPointerDown);
    if (auto* controller = LevelController::Instance())
        controller->onSpawnLevel.Remove(this, &Window_Menu::SpawnLevelHandler);
}
