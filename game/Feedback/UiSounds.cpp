/*
 * Maps interface events to sounds. The result window, the buttons and the consent dialog are
 * hooked at creation, the pointer-down route at start, and Destroyed undoes them all. The handlers
 * keep no state of their own: they ask the menu or the GameManager when called.
 */
#include "Feedback/UiSounds.h"

#include "Feedback/GameSounds.h"
#include "Game/GameManager.h"
#include "Game/SoundManager.h"
#include "Game/Window_Menu.h"
#include "Game/Window_Result.h"
#include "Tarn/Analytics/AdsEvents.h"
#include "Tarn/InputSystem/InputManager.h"
#include "engine/io/FieldVisitor.h"

namespace Feedback {

using Tarn::Analytics::AdsEvents;
using Tarn::InputSystem::InputManager;
using Tarn::InputSystem::PointerEventTriggerType;

void UiSounds::Fields(engine::FieldVisitor& f) {
    f("startWindow", startWindow);
    f("resultWindow", resultWindow);
    f("buttons", buttons);
}

void UiSounds::Created() {
    if (auto* result = resultWindow.Get()) result->onShow.Add(this, &UiSounds::ResultShowHandler);
    for (auto& ref : buttons)
        if (auto* button = ref.Get()) button->onClick.Add(this, &UiSounds::ClickHandler);
    AdsEvents::ConsentDialogClosed().Add(this, &UiSounds::ClickHandler);
}

// The input routes are made when the input manager is created: they are there once the scene starts.
void UiSounds::Started() {
    // Without a start window no tap can start a level, so the route is left alone.
    if (auto* input = InputManager::Instance(); input && startWindow)
        (*input)[PointerEventTriggerType::PointerDown].callback.Add(this, &UiSounds::TapHandler);
}

void UiSounds::Destroyed() {
    if (auto* result = resultWindow.Get()) result->onShow.Remove(this, &UiSounds::ResultShowHandler);
    for (auto& ref : buttons)
        if (auto* button = ref.Get()) button->onClick.Remove(this, &UiSounds::ClickHandler);
    AdsEvents::ConsentDialogClosed().Remove(this, &UiSounds::ClickHandler);
    // startWindow is not asked here, so the handler comes off the route even if that reference has
    // emptied since Started.
    if (auto* input = InputManager::Instance())
        (*input)[PointerEventTriggerType::PointerDown].callback.Remove(this, &UiSounds::TapHandler);
}

void UiSounds::TapHandler(const Tarn::InputSystem::PointerEventRecord&) {
    if (const auto* menu = startWindow.Get(); menu && menu->IsWaitingForTap())
        SoundManager::Play(GameSounds::LevelStart);
}

void UiSounds::ResultShowHandler(bool shown) {
    // GoToResult stores the outcome before it shows the result window, so Won() already speaks of
    // the run just finished.
    if (shown && GameManager::Instance() && GameManager::Instance()->Won()) SoundManager::Play(GameSounds::WinJingle);
}

void UiSounds::ClickHandler() { SoundManager::Play(GameSounds::ButtonClick); }

} // namespace Feedback
