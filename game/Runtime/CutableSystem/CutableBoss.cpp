#include "Runtime/CutableSystem/CutableBoss.h"
#include <cstdint>
#include <limits>

#include "Game/LevelController.h"
#include "Runtime/CharacterSystem/Character.h"
#include "Runtime/LevelSystem/Level.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/io/ValidationContext.h"
#include "engine/physics/ForceMode.h"
#include "engine/slicing/SlicePlane.h"

namespace Bladeway::Runtime::CutableSystem {
namespace {

Bladeway::Runtime::CharacterSystem::Character* CurrentCharacter() {
    auto* controller = LevelController::Instance();
    auto* level = controller ? controller->Level() : nullptr;
    return level ? level->Character() : nullptr;
}

engine::Vec3 RandomBetween(engine::Random& random, const engine::Vec3& min, const engine::Vec3& max) {
    const float x = random.Range(min.x, max.x);
    const float y = random.Range(min.y, max.y);
    const float z = random.Range(min.z, max.z);
    return {x, y, z};
}

// Launch draws and the idle phase come from streams of their own, so a boss in a level shifts no
// other subsystem's draws.
engine::Random& LaunchStream() { return engine::Random::Stream("boss"); }
engine::Random& IdleStream() { return engine::Random::Stream("bossidle"); }

} // namespace

const engine::Ref<Knife>& CutableBoss::KnifeFor(AttackSide side) const {
    switch (side) {
    case AttackSide::Left: return leftKnife;
    case AttackSide::Right: return centerKnife;
    case AttackSide::Center: break;
    }
    return rightKnife;
}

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
    if (randomIdleStart && !cut_)
        if (auto* a = animator.Get()) a->Play(idleStateId, 0, IdleStream().Value());
}

void CutableBoss::Cut(bool /*forceParts*/) {
    if (cut_) return;
    if (auto* controller = LevelController::Instance())
        controller->SetMoney(controller->Money() < std::numeric_limits<int32_t>::max() ? controller->Money() + 1 : controller->Money());
    AttackSide side = AttackSide::Center;
    if (auto* character = CurrentCharacter())
        if (auto* driver = character->AnimatorController()) side = driver->Side();
    Cut(side, false);
}

void CutableBoss::Cut(AttackSide attackSide, bool /*forceParts*/) {
    CutAlong(KnifeFor(attackSide).Get(), KnifeFieldFor(attackSide), true);
}

void CutableBoss::Cut(const Knife& knife, bool forceParts) { CutAlong(&knife, "knife", forceParts); }

void CutableBoss::CutAlong(const Knife* knife, const char* knifeField, bool forceParts) {
    if (cut_) return;
    cut_ = true;
    auto* sliceable = slicer.Get();
    if (!knife) ReportOnce(std::string(knifeField) + " is not set; the boss cannot be cut along it and stays whole");
    else if (!sliceable) ReportOnce("slicer is not set; the boss cannot be sliced and stays whole");
    if (knife && sliceable) {
        // The order of the cross product decides which piece is the positive one.
        const engine::SlicePlane plane{glm::cross(knife->MoveDirection(), knife->BladeDirection()), knife->Position()};
        engine::Sliceable::Callback callback;
        if (forceParts) {
            engine::Ref<CutableBoss> self(this);
            callback = [self](const engine::SliceResult& result) {
                if (auto* boss = self.Get()) boss->SliceHandler(result);
            };
        }
        sliceable->Slice(plane, std::move(callback));
    }
    if (auto* contact = collider.Get()) contact->SetEnabled(false);
    if (auto* effect = hitParticles.Get()) effect->Play(true);
}

void CutableBoss::SliceHandler(const engine::SliceResult& result) {
    if (!result.sliced) return;
    const bool negativeLeft = LaunchStream().Value() < 0.5f;
    const auto* character = CurrentCharacter();
    const float speed = character ? character->CurrentSpeed() : 0.0f;
    if (auto* neg = result.outObjectNeg.Get()) Launch(*neg, negativeLeft, speed);
    if (auto* pos = result.outObjectPos.Get()) Launch(*pos, !negativeLeft, speed);
    if (destroyParts) StartRoutine(DestroyParts(result.outObjectPos, result.outObjectNeg, destroyDelay));
}

void CutableBoss::Launch(engine::SceneObject& piece, bool negateSideways, float runnerSpeed) {
    // The draws are made whether or not the piece has a body, so one piece lacking it does not
    // change how the other flies.
    auto& random = LaunchStream();
    engine::Vec3 velocity = RandomBetween(random, minVelocity, maxVelocity);
    if (negateSideways) velocity.x = -velocity.x;
    const engine::Vec3 spin = RandomBetween(random, minTorque, maxTorque);
    if (auto* body = piece.GetComponentInChildren<engine::Rigidbody>()) {
        body->AddForce(velocity * pulseSpeed + engine::Vec3(0, 0, 1) * runnerSpeed, engine::ForceMode::VelocityChange);
        body->AddTorque(spin, engine::ForceMode::VelocityChange);
    }
    if (auto* a = piece.GetComponent<engine::Animator>()) a->CrossFade(deathStateId, deathTransitionTime);
}

engine::Routine CutableBoss::DestroyParts(engine::Ref<engine::SceneObject> pos, engine::Ref<engine::SceneObject> neg,
                                          float delay) {
    float elapsed = 0.0f;
    while (elapsed < delay) {
        co_await engine::wait::NextFrame{};
        elapsed += engine::Time::DeltaTime();
    }
    if (auto* p = pos.Get()) engine::Destroy(*p);
    if (auto* n = neg.Get()) engine::Destroy(*n);
}

void CutableBoss::ReportOnce(const std::string& message) {
    if (reported_) return;
    reported_ = true;
    engine::Log::Error("CutableBoss '" + Owner().Path() + "': " + message);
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
