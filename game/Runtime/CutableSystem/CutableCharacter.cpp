/*
 * Replaces a whole figure with two prepared halves when it is cut, throws them apart and later
 * removes them. The overloads form a chain: the bool one pays and reads the runner's side, the
 * side one looks up an animation pair, and the pair one sets cut_ and makes the swap. The overload
 * taking a scene object stands outside that chain and touches only the contact and the hit effect.
 * Side choice and launches draw from one random stream, so the order of the draws affects the
 * result.
 */
#include "Runtime/CutableSystem/CutableCharacter.h"
#include <utility>

#include "Runtime/CharacterSystem/Character.h"
#include "Runtime/CutableSystem/CutPieces.h"
#include "engine/core/Check.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/io/ValidationContext.h"

namespace Bladeway::Runtime::CutableSystem {

// Maps by name, so the array order does not depend on the enum's numeric values. Center and values
// outside the enum both give 1, the middle entry.
int CutableCharacter::SideIndex(AttackSide side) {
    switch (side) {
    case AttackSide::Left: return 0;
    case AttackSide::Right: return 2;
    case AttackSide::Center: break;
    }
    return 1;
}

void CutableCharacter::Started() {
    if (cut_) return; // cut before its first frame: the halves are already flying
    if (auto* p = upper.Get()) p->Owner().SetActive(false);
    if (auto* p = lower.Get()) p->Owner().SetActive(false);
}

void CutableCharacter::Cut(bool /*forceParts*/) {
    // The pair overload has this guard too, but payment happens before it is reached, so a
    // repeated cut must stop here to pay nothing.
    if (cut_) return;
    CutPieces::PayOne();
    // Without a runner or an animation driver the cut uses the centre animations, index 1.
    AttackSide side = AttackSide::Center;
    if (auto* character = CutPieces::CurrentRunner())
        if (auto* driver = character->AnimatorController()) side = driver->Side();
    // The flag is ignored by the side overload; this call only hands over the side.
    Cut(side, false);
}

void CutableCharacter::Cut(AttackSide attackSide, bool /*forceParts*/) {
    const auto i = static_cast<size_t>(SideIndex(attackSide));
    // Stands in for a missing entry, so the pair overload still runs and hides the body and
    // switches the contact off.
    const engine::AssetRef<MeshAnimation> none;
    // With two upper animations and a Right attack, i is 2 and 2 >= 2, so this reports and passes
    // an empty upper animation on. The report shares the key "cut" with the one in the pair
    // overload, so this more specific message comes first and the general one is not added.
    if (i >= upperAnimations.size() || i >= lowerAnimations.size())
        reports_.Error(*this,
                       "no cut animation for side index " + std::to_string(i) + " in upperAnimations (" +
                           std::to_string(upperAnimations.size()) + " entries) or lowerAnimations (" +
                           std::to_string(lowerAnimations.size()) + " entries); the halves stay hidden",
                       "cut");
    Cut(i < upperAnimations.size() ? upperAnimations[i] : none, i < lowerAnimations.size() ? lowerAnimations[i] : none);
}

void CutableCharacter::Cut(const engine::AssetRef<MeshAnimation>& upperAnimation,
                           const engine::AssetRef<MeshAnimation>& lowerAnimation) {
    if (cut_) return;
    // Set before onCut is raised, so a listener that asks for another cut does not start a second
    // swap.
    cut_ = true;
    if (auto* body = full.Get())
        if (auto* r = body->Renderer()) r->SetEnabled(false);
    if (onCut.HasListeners()) onCut.Raise();

    auto* upperPlayer = upper.Get();
    auto* lowerPlayer = lower.Get();
    // All or nothing: if one half or its animation is missing, neither half is shown. The rigid
    // bodies are not part of the test, so a half without one appears but is not thrown.
    const bool halves = upperPlayer && lowerPlayer && upperAnimation && lowerAnimation;
    if (!halves)
        reports_.Error(*this, "the cut has no halves to show (upper, lower or their animations missing)", "cut");
    if (halves) {
        upperPlayer->SetMeshAnimation(upperAnimation);
        lowerPlayer->SetMeshAnimation(lowerAnimation);
        // Activation has to come before SetTime, since enabling a player picks a phase that would
        // overwrite the time.
        upperPlayer->Owner().SetActive(true);
        lowerPlayer->Owner().SetActive(true);
        // A cut animation plays from its start, not from the random phase an enabled player takes.
        upperPlayer->SetTime(0.0f);
        lowerPlayer->SetTime(0.0f);

        auto& random = engine::Random::Stream("cutables");
        // One draw sends the halves to opposite sides: 0.7 leaves the upper half's x as drawn and
        // negates the lower's.
        const bool upperLeft = random.Value() < 0.5f;
        const float speed = CutPieces::RunnerSpeed();
        // Upper launches before lower, and each body takes six values from the stream; a missing
        // body takes none.
        if (auto* body = upperBody.Get()) Launch(*body, upperLeft, speed);
        if (auto* body = lowerBody.Get()) Launch(*body, !upperLeft, speed);
    }

    if (auto* contact = collider.Get()) contact->SetEnabled(false);
    if (auto* effect = hitParticles.Get()) {
        effect->Play(true);
        // A true halves means both players are non-null, which the dereferences below need. This
        // comes last because a delay of 0 removes the halves within the call.
        if (halves)
            StartRoutine(DestroyParts(engine::Ref<engine::SceneObject>(&upperPlayer->Owner()),
                                      engine::Ref<engine::SceneObject>(&lowerPlayer->Owner()), destroyDelay));
    }
}

// Neither reads nor sets cut_, so a later Cut(bool) still pays and shows the halves.
void CutableCharacter::Cut(const engine::SceneObject& /*knife*/, bool /*forceParts*/) {
    if (auto* contact = collider.Get()) contact->SetEnabled(false);
    if (auto* effect = hitParticles.Get()) effect->Play(true);
}

void CutableCharacter::Launch(engine::Rigidbody& body, bool negateSideways, float runnerSpeed) {
    CutPieces::Throw::Draw(engine::Random::Stream("cutables"), minVelocity, maxVelocity, minTorque, maxTorque,
                           pulseSpeed, negateSideways, runnerSpeed)
        .ApplyTo(body);
}

engine::Routine CutableCharacter::DestroyParts(engine::Ref<engine::SceneObject> pos,
                                               engine::Ref<engine::SceneObject> neg, float delay) {
    return CutPieces::DestroyAfter(std::move(pos), std::move(neg), delay);
}

void CutableCharacter::Fields(engine::FieldVisitor& f) {
    f("collider", collider);
    f("minVelocity", minVelocity);
    f("maxVelocity", maxVelocity);
    f("minTorque", minTorque);
    f("maxTorque", maxTorque);
    f("pulseSpeed", pulseSpeed);
    f("hitParticles", hitParticles);
    f("destroyParts", destroyParts);
    f("destroyDelay", destroyDelay);
    f("upperAnimations", upperAnimations);
    f("lowerAnimations", lowerAnimations);
    f("full", full);
    f("upper", upper);
    f("lower", lower);
    f("upperBody", upperBody);
    f("lowerBody", lowerBody);
}

void CutableCharacter::Methods(engine::MethodList& methods) {
    // The argument true selects the bool overload, so a cut from scene content pays and uses the
    // runner's current side.
    methods.Add("Cut", [this] { Cut(true); });
}

void CutableCharacter::Validate(engine::ValidationContext& context) {
    auto sides = [&](const char* field, const std::vector<engine::AssetRef<MeshAnimation>>& animations) {
        // A short array gets one message for its length and its entries are not looked at. With
        // three or more, each entry is checked, including those past index 2 that SideIndex cannot
        // reach.
        if (animations.size() < 3) {
            context.Error(field,
                          "has " + std::to_string(animations.size()) +
                              " entries; needs three (left, centre, right); a cut of a missing side shows no halves");
            return;
        }
        for (size_t i = 0; i < animations.size(); ++i) {
            const auto* a = animations[i].Get();
            // The name comes from the reference here, because there is no loaded animation to ask.
            if (!a)
                context.Error(field, "entry " + std::to_string(i) + " ('" + animations[i].Name() +
                                         "') is not a MeshAnimation");
            else if (a->FrameCount() == 0)
                context.Error(field, "entry " + std::to_string(i) + " ('" + a->Name() + "') has no frames");
        }
    };
    sides("upperAnimations", upperAnimations);
    sides("lowerAnimations", lowerAnimations);
    if (!full.Get()) context.Error("full", "is not set; the cut cannot hide the whole body");
    if (!upper.Get()) context.Error("upper", "is not set; the cut shows no halves");
    if (!lower.Get()) context.Error("lower", "is not set; the cut shows no halves");
    if (!upperBody.Get()) context.Error("upperBody", "is not set; the upper half is not thrown");
    if (!lowerBody.Get()) context.Error("lowerBody", "is not set; the lower half is not thrown");
    if (!collider.Get()) context.Error("collider", "is not set; the enemy raises no contacts");
}

} // namespace Bladeway::Runtime::CutableSystem
