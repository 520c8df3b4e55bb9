/*
 * Ties one sound to contacts on the animation driver's side triggers and another to the runner's
 * fury event. Creation and destruction both go through Follow, which visits the same triggers and
 * runner either way, so hooking and unhooking stay matched.
 */
#include "Feedback/RunnerSounds.h"

#include "Feedback/GameSounds.h"
#include "Game/SoundManager.h"
#include "Runtime/CharacterSystem/Character.h"
#include "Runtime/CharacterSystem/CharacterAnimatorController.h"
#include "Runtime/CharacterSystem/CharacterTrigger.h"
#include "engine/io/FieldVisitor.h"
#include "engine/io/ValidationContext.h"

namespace Feedback {

using Bladeway::Runtime::CharacterSystem::Character;
using Bladeway::Runtime::CharacterSystem::CharacterTrigger;

void RunnerSounds::Fields(engine::FieldVisitor& f) {
    f("character", character);
    f("animatorController", animatorController);
}

void RunnerSounds::Validate(engine::ValidationContext& context) {
    if (!character) context.Error("character", "no runner set; fury makes no sound");
    if (!animatorController) context.Error("animatorController", "no animation driver set; attacks make no sound");
}

void RunnerSounds::Created() { Follow(true); }
void RunnerSounds::Destroyed() { Follow(false); }

void RunnerSounds::Follow(bool follow) {
    if (auto* driver = animatorController.Get())
        for (const auto& side : driver->triggers)
            if (CharacterTrigger* t = side.Get()) {
                // Removing before adding makes Follow repeatable: a trigger listed twice, or a
                // second Follow(true), still leaves one subscription and one swish per contact.
                // With follow false, only the removal runs.
                t->onCut.Remove(this, &RunnerSounds::SideContactHandler);
                if (follow) t->onCut.Add(this, &RunnerSounds::SideContactHandler);
            }
    if (Character* runner = character.Get()) {
        runner->onFuryStarted.Remove(this, &RunnerSounds::FuryStartedHandler);
        if (follow) runner->onFuryStarted.Add(this, &RunnerSounds::FuryStartedHandler);
    }
}

void RunnerSounds::SideContactHandler(Bladeway::Runtime::CutableSystem::ICutable&) {
    // A driver without its three sides of everything attacks nothing (it reports so at creation).
    const auto* driver = animatorController.Get();
    // Asked at each contact and not when subscribing, so a driver that becomes configured after
    // this component's Created is still heard.
    if (driver && driver->Configured()) SoundManager::Play(GameSounds::BladeSwish);
}

void RunnerSounds::FuryStartedHandler(Character&) { SoundManager::Play(GameSounds::FuryStart); }

} // namespace Feedback
