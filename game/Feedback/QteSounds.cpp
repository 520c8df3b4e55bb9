/*
 * Plays the quick-time event's sounds through two subscriptions, the level's onQte and the
 * pointer-down route, which share the flag open_. onQte sets the flag and sounds the opening or
 * the payment; a pointer-down sounds only while the flag is set.
 */
#include "Feedback/QteSounds.h"

#include "Feedback/GameSounds.h"
#include "Game/LevelController.h"
#include "Game/SoundManager.h"
#include "Runtime/LevelSystem/Level.h"
#include "Tarn/InputSystem/InputManager.h"

namespace Feedback {

using Tarn::InputSystem::InputManager;
using Tarn::InputSystem::PointerEventTriggerType;

void QteSounds::Started() {
    if (auto* input = InputManager::Instance())
        (*input)[PointerEventTriggerType::PointerDown].callback.Add(this, &QteSounds::TapHandler);
    if (auto* controller = LevelController::Instance()) {
        controller->onSpawnLevel.Add(this, &QteSounds::SpawnLevelHandler);
        // A level already in play has had its onSpawnLevel, so it is taken up by hand here.
        if (auto* level = controller->Level()) SpawnLevelHandler(*level);
    }
}

void QteSounds::Destroyed() {
    if (auto* input = InputManager::Instance())
        (*input)[PointerEventTriggerType::PointerDown].callback.Remove(this, &QteSounds::TapHandler);
    if (auto* controller = LevelController::Instance()) {
        controller->onSpawnLevel.Remove(this, &QteSounds::SpawnLevelHandler);
        if (auto* level = controller->Level()) level->onQte.Remove(this, &QteSounds::QteHandler);
    }
}

void QteSounds::SpawnLevelHandler(Bladeway::Runtime::LevelSystem::Level& level) {
    // Removed first, so a level announced twice still sounds once per event.
    level.onQte.Remove(this, &QteSounds::QteHandler);
    level.onQte.Add(this, &QteSounds::QteHandler);
    // A level left in the middle of its event would otherwise keep taps sounding in the next one.
    open_ = false;
}

void QteSounds::QteHandler(bool open) {
    open_ = open;
    SoundManager::Play(open ? GameSounds::QteOpen : GameSounds::Coin);
}

void QteSounds::TapHandler(const Tarn::InputSystem::PointerEventRecord&) {
    if (open_) SoundManager::Play(GameSounds::QteTap);
}

} // namespace Feedback
