/*
 * Listens to the cut event of the enemy or boss on its own object, and on a cut hides the shadow
 * object and plays the named sound.
 */
#include "Feedback/CutFeedback.h"

#include "Game/SoundManager.h"
#include "Runtime/CutableSystem/CutableBoss.h"
#include "Runtime/CutableSystem/CutableCharacter.h"
#include "engine/io/FieldVisitor.h"
#include "engine/io/ValidationContext.h"

namespace Feedback {

using Bladeway::Runtime::CutableSystem::CutableBoss;
using Bladeway::Runtime::CutableSystem::CutableCharacter;

namespace {
// The cut event of the cuttable on the object, or null.
engine::Event<>* CutEventOn(const engine::Component& c) {
    // The character is looked for first, so on an object with both kinds its event is the one
    // used.
    if (auto* enemy = c.GetComponent<CutableCharacter>()) return &enemy->onCut;
    if (auto* boss = c.GetComponent<CutableBoss>()) return &boss->onCut;
    return nullptr;
}
} // namespace

void CutFeedback::Fields(engine::FieldVisitor& f) {
    f("shadow", shadow);
    f("sound", sound);
}

void CutFeedback::Validate(engine::ValidationContext& context) {
    if (!CutEventOn(*this)) context.Error("", "no CutableCharacter or CutableBoss on its object; it shows nothing");
}

void CutFeedback::Created() {
    if (auto* cut = CutEventOn(*this)) cut->Add(this, &CutFeedback::CutHandler);
}

// Looks the event up again instead of keeping a pointer from creation; when no cuttable is found
// there is nothing to remove.
void CutFeedback::Destroyed() {
    if (auto* cut = CutEventOn(*this)) cut->Remove(this, &CutFeedback::CutHandler);
}

void CutFeedback::CutHandler() {
    // Shadow and sound are independent: either may be left unset and the other still works.
    if (auto* s = shadow.Get()) s->SetActive(false);
    if (!sound.empty()) SoundManager::Play(sound);
}

} // namespace Feedback
