/*
 * Turns the foot events of the run animation into step sounds. Both feet lead to the same Step,
 * which decides whether the runner is in a state to be heard.
 */
#include "Feedback/Footsteps.h"

#include "Feedback/GameSounds.h"
#include "Game/SoundManager.h"
#include "Runtime/CharacterSystem/Character.h"
#include "engine/io/FieldVisitor.h"
#include "engine/io/ValidationContext.h"

namespace Feedback {

using Bladeway::Runtime::CharacterSystem::Character;

// The events are found by these names, so they must match the clip's.
void Footsteps::Methods(engine::MethodList& methods) {
    methods.Add("FootR", [this] { FootR(); });
    methods.Add("FootL", [this] { FootL(); });
}

void Footsteps::Fields(engine::FieldVisitor& f) { f("character", character); }

void Footsteps::Validate(engine::ValidationContext& context) {
    if (!character) context.Error("character", "no runner set; its steps make no sound");
}

void Footsteps::Step() {
    const Character* runner = character.Get();
    // A refused step is not counted either, so Steps() counts only those that asked for a sound.
    if (!runner || !runner->LevelStarted() || !runner->IsEnabled()) return;
    ++steps_;
    SoundManager::Play(GameSounds::Footstep);
}

} // namespace Feedback
