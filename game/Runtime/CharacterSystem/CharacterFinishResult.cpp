/*
 * Ends the run with a win when the runner raises onFinishReached. The subscription lasts from
 * Started to Destroyed, and an unset runner means no subscription.
 */
#include "Runtime/CharacterSystem/CharacterFinishResult.h"

#include "Game/Window_Gameplay.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/io/ValidationContext.h"

namespace Bladeway::Runtime::CharacterSystem {

void CharacterFinishResult::Started() {
    if (Character* runner = character.Get()) runner->onFinishReached.Add(this, &CharacterFinishResult::FinishReachedHandler);
}

void CharacterFinishResult::Destroyed() {
    if (Character* runner = character.Get()) runner->onFinishReached.Remove(this, &CharacterFinishResult::FinishReachedHandler);
}

// The window is looked up at the moment of the finish, so it need not exist when the level starts.
// Without one the run does not end here and a warning is logged.
void CharacterFinishResult::FinishReachedHandler(Character& /*runner*/) {
    if (auto* window = engine::FindObjectOfType<Window_Gameplay>()) window->GoToResultWin();
    else engine::Log::Warning("CharacterFinishResult '" + Owner().Path() + "': no in-run window to end the run through");
}

void CharacterFinishResult::Validate(engine::ValidationContext& context) {
    if (!character) context.Error("character", "must be set; the run would not end at the finish");
}

} // namespace Bladeway::Runtime::CharacterSystem
