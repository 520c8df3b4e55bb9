/*
 * Slices the boss along a knife's plane on the first cut and throws the pieces. The Cut overloads
 * differ in how they pick the knife and in whether the slice result is handled; each ends in
 * CutAlong, which sets the cut_ latch. When the result is to be handled, the slicer answers
 * through SliceHandler, which launches the pieces and starts their removal. Started hashes the
 * death state's name, which Launch needs for its cross-fade.
 */
#include "Runtime/CutableSystem/CutableBoss.h"
#include <utility>

#include "Runtime/CharacterSystem/Character.h"
#include "Runtime/CutableSystem/CutPieces.h"
#include "engine/core/Check.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/io/ValidationContext.h"
#include "engine/slicing/SlicePlane.h"

namespace Bladeway::Runtime::CutableSystem {
namespace {

// Launch draws and the idle phase come from streams of their own, so a boss in a level shifts no
// other subsystem's draws.
engine::Random& LaunchStream() { return engine::Random::Stream("boss"); }
engine::Random& IdleStream() { return engine::Random::Stream("bossidle"); }

} // namespace

// Center shares the final return with values outside the enum, so there is a knife reference for
// every input. Keep the cases in step with KnifeFieldFor.
const engine::Ref<engine::Knife>& CutableBoss::KnifeFor(AttackSide side) const {
    switch (side) {
    case AttackSide::Left: return leftKnife;
    case AttackSide::Right: return centerKnife;
    case AttackSide::Center: break;
    }
    return rightKnife;
}

// Mirrors KnifeFor case by case, because CutAlong puts this name in its error when the knife is
// null: a Right attack without a knife must report "centerKnife".
const char* CutableBoss::KnifeFieldFor(AttackSide side) {
    switch (side) {
    case AttackSide::Left: return "leftKnife";
    case AttackSide::Right: return "centerKnife";
    case AttackSide::Center: break;
    }
    return "rightKnife";
}

void CutableBoss::Started() {
    deathStateId = engine::Animator::StringToHash(deathStateName);
    idleStateId = engine::Animator::StringToHash(idleStateName);
    // A boss cut before this runs is not sent back to idle, but its hashes are still set above for
    // the pieces' cross-fade.
    if (randomIdleStart && !cut_)
        if (auto* a = animator.Get()) a->Play(idleStateId, 0, IdleStream().Value());
}

void CutableBoss::Cut(bool /*forceParts*/) {
    // CutAlong has the same guard, but payment comes first here, so without this one a second
    // contact would pay again.
    if (cut_) return;
    CutPieces::PayOne();
    // Stays Center, and so cuts along rightKnife, when there is no runner or no animation driver.
    AttackSide side = AttackSide::Center;
    if (auto* character = CutPieces::CurrentRunner())
        if (auto* driver = character->AnimatorController()) side = driver->Side();
    // The false has no effect: the side overload ignores its flag and always asks CutAlong to
    // handle the result.
    Cut(side, false);
}

void CutableBoss::Cut(AttackSide attackSide, bool /*forceParts*/) {
    CutAlong(KnifeFor(attackSide).Get(), KnifeFieldFor(attackSide), true);
}

void CutableBoss::Cut(const engine::Knife& knife, bool forceParts) { CutAlong(&knife, "knife", forceParts); }

void CutableBoss::CutAlong(const engine::Knife* knife, const char* knifeField, bool forceParts) {
    if (cut_) return;
    // Set before slicing and before onCut, so a cut requested from a listener returns at once. It
    // also stays set when the knife or slicer is missing, so a failed cut is not retried.
    cut_ = true;
    auto* sliceable = slicer.Get();
    // The knife is checked first; when both are missing, only the knife is reported.
    if (!knife)
        engine::ContentError(*this,
                             std::string(knifeField) + " is not set; the boss cannot be cut along it and stays whole");
    else if (!sliceable) engine::ContentError(*this, "slicer is not set; the boss cannot be sliced and stays whole");
    if (knife && sliceable) {
        // The order of the cross product decides which piece is the positive one.
        const engine::SlicePlane plane{glm::cross(knife->MoveDirection(), knife->BladeDirection()), knife->Position()};
        // Stays empty without forceParts, so SliceHandler is not called and the pieces get no
        // launch, cross-fade or removal.
        engine::Sliceable::Callback callback;
        if (forceParts) {
            // The callback holds a Ref and looks the boss up when the result arrives, rather than
            // relying on a raw this.
            engine::Ref<CutableBoss> self(this);
            callback = [self](const engine::SliceResult& result) {
                if (auto* boss = self.Get()) boss->SliceHandler(result);
            };
        }
        sliceable->Slice(plane, std::move(callback));
    }
    if (auto* contact = collider.Get()) contact->SetEnabled(false);
    if (auto* effect = hitParticles.Get()) effect->Play(true);
    if (onCut.HasListeners()) onCut.Raise();
}

void CutableBoss::SliceHandler(const engine::SliceResult& result) {
    if (!result.sliced) return;
    // One draw settles both directions, so the pieces always part. A draw of 0.3 negates the
    // negative piece's x: with the default ranges and pulseSpeed 20 it gets -8 to -12 and the
    // positive piece 8 to 12.
    const bool negativeLeft = LaunchStream().Value() < 0.5f;
    const float speed = CutPieces::RunnerSpeed();
    // The negative piece draws first, and both share one stream, so swapping these lines would
    // change how each flies. With both present the stream advances 13 values: one for the side and
    // six per piece.
    if (auto* neg = result.outObjectNeg.Get()) Launch(*neg, negativeLeft, speed);
    if (auto* pos = result.outObjectPos.Get()) Launch(*pos, !negativeLeft, speed);
    // Comes after both launches, because a delay of 0 destroys the pieces within this call.
    if (destroyParts) StartRoutine(DestroyParts(result.outObjectPos, result.outObjectNeg, destroyDelay));
}

void CutableBoss::Launch(engine::SceneObject& piece, bool negateSideways, float runnerSpeed) {
    // Drawn whether or not the piece has a body, so one piece lacking it does not change how the
    // other flies.
    const auto launch = CutPieces::Throw::Draw(LaunchStream(), minVelocity, maxVelocity, minTorque, maxTorque,
                                               pulseSpeed, negateSideways, runnerSpeed);
    // The body may sit on a child of the piece, while the animator is looked for on the piece
    // itself.
    if (auto* body = piece.GetComponentInChildren<engine::Rigidbody>()) launch.ApplyTo(*body);
    if (auto* a = piece.GetComponent<engine::Animator>()) a->CrossFade(deathStateId, deathTransitionTime);
}

engine::Routine CutableBoss::DestroyParts(engine::Ref<engine::SceneObject> pos, engine::Ref<engine::SceneObject> neg,
                                          float delay) {
    return CutPieces::DestroyAfter(std::move(pos), std::move(neg), delay);
}

void CutableBoss::Fields(engine::FieldVisitor& f) {
    f("leftKnife", leftKnife);
    f("rightKnife", rightKnife);
    f("centerKnife", centerKnife);
    f("slicer", slicer);
    f("collider", collider);
    f("minVelocity", minVelocity);
    f("maxVelocity", maxVelocity);
    f("minTorque", minTorque);
    f("maxTorque", maxTorque);
    f("pulseSpeed", pulseSpeed);
    f("deathStateName", deathStateName);
    f("idleStateName", idleStateName);
    f("deathTransitionTime", deathTransitionTime);
    f("hitParticles", hitParticles);
    f("randomIdleStart", randomIdleStart);
    f("destroyParts", destroyParts);
    f("destroyDelay", destroyDelay);
    f("animator", animator);
}

// The side named in each knife message follows KnifeFor's table, so a change there must be made
// here too.
void CutableBoss::Validate(engine::ValidationContext& context) {
    if (!leftKnife.Get()) context.Error("leftKnife", "is not set; a left attack cannot cut the boss");
    if (!rightKnife.Get()) context.Error("rightKnife", "is not set; a centre attack cannot cut the boss");
    if (!centerKnife.Get()) context.Error("centerKnife", "is not set; a right attack cannot cut the boss");
    if (!slicer.Get()) context.Error("slicer", "is not set; the boss cannot be sliced");
    if (!animator.Get()) context.Error("animator", "is not set; the boss does not idle");
    if (!collider.Get()) context.Error("collider", "is not set; the boss raises no contacts");
    if (deathStateName.empty()) context.Error("deathStateName", "is empty; the pieces keep the boss's pose");
}

} // namespace Bladeway::Runtime::CutableSystem
