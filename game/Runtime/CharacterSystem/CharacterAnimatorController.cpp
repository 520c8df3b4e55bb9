/*
 * Turns contacts of the cut volumes into animation, cuts and the onCut event. Created hashes the
 * state names and subscribes one handler per volume; the side handlers meet in SideAttack, and the
 * fury handler goes straight to Cut. The runner calls Run, EnableFury and DisableFury from
 * outside, and the last two also decide which volumes are live. State changes go through
 * CrossFadeTo, so they share one fade time.
 */
#include "Runtime/CharacterSystem/CharacterAnimatorController.h"

#include "Game/LevelController.h"
#include "engine/animation/Animator.h"
#include "engine/core/Log.h"
#include "engine/io/ValidationContext.h"
#include "engine/physics/Collider.h"

namespace Bladeway::Runtime::CharacterSystem {

namespace {
void SetColliderEnabled(const engine::Ref<CharacterTrigger>& trigger, bool enabled) {
    if (CharacterTrigger* t = trigger.Get())
        if (engine::Collider* c = t->Collider()) c->SetEnabled(enabled);
}
} // namespace

void CharacterAnimatorController::Created() {
    // Returning here leaves the id arrays empty and no volume subscribed, so SideAttack is never
    // reached with an index those arrays cannot hold.
    if (triggers.size() != 3 || baseAttacksNames.size() != 3 || additionalAttacksNames.size() != 3) {
        engine::Log::Error(WrongCountsError);
        return;
    }
    baseAttackIds.assign(3, 0);
    additionalAttacksIds.assign(3, 0);
    for (size_t i = 0; i < 3; ++i) {
        baseAttackIds[i] = engine::Animator::StringToHash(baseAttacksNames[i]);
        additionalAttacksIds[i] = engine::Animator::StringToHash(additionalAttacksNames[i]);
        SetColliderEnabled(triggers[i], true);
    }
    furyStateId = engine::Animator::StringToHash(furyStateName);
    idleStateId = engine::Animator::StringToHash(idleStateName);
    cutSceneIdleId = engine::Animator::StringToHash(cutSceneIdleName);
    if (CharacterTrigger* t = triggers[0].Get()) t->onCut.Add(this, &CharacterAnimatorController::LeftCutHandler);
    if (CharacterTrigger* t = triggers[1].Get()) t->onCut.Add(this, &CharacterAnimatorController::CenterCutHandler);
    if (CharacterTrigger* t = triggers[2].Get()) t->onCut.Add(this, &CharacterAnimatorController::RightCutHandler);
    if (CharacterTrigger* t = furyTrigger.Get()) t->onCut.Add(this, &CharacterAnimatorController::FuryCutHandler);
    // Fury starts switched off while the side volumes are on, the same split that SetSideVolumes
    // keeps later.
    SetColliderEnabled(furyTrigger, false);
    configured_ = true;
}

void CharacterAnimatorController::Started() {
    LevelController* controller = LevelController::Instance();
    if (auto* level = controller ? controller->Level() : nullptr)
        level->onQte.Add(this, &CharacterAnimatorController::QteHandler);
}

// One flag serves all three sides, so the sets alternate by contact and not by side: a left
// contact followed by a right one plays the left base attack, then the right additional one. The
// fade, side_ and the flag are settled before Cut because its onCut listeners may read Side() or
// start fury; the fury fade is then requested after the attack's and not replaced by it.
void CharacterAnimatorController::SideAttack(size_t index, AttackSide side, CutableSystem::ICutable& cutable) {
    const std::vector<int32_t>& ids = isBaseAttack ? baseAttackIds : additionalAttacksIds;
    CrossFadeTo(ids[index]);
    side_ = side;
    isBaseAttack = !isBaseAttack;
    Cut(cutable);
}

// The array index and the enum value differ: left is index 0 but AttackSide 1, and centre is index
// 1 but AttackSide 0. Both are passed, so neither is cast from the other.
void CharacterAnimatorController::LeftCutHandler(CutableSystem::ICutable& c) { SideAttack(0, AttackSide::Left, c); }
void CharacterAnimatorController::CenterCutHandler(CutableSystem::ICutable& c) { SideAttack(1, AttackSide::Center, c); }
void CharacterAnimatorController::RightCutHandler(CutableSystem::ICutable& c) { SideAttack(2, AttackSide::Right, c); }
void CharacterAnimatorController::FuryCutHandler(CutableSystem::ICutable& c) { Cut(c); }

void CharacterAnimatorController::Cut(CutableSystem::ICutable& cutable) {
    cutable.Cut(true);
    LevelController* controller = LevelController::Instance();
    // Without a level controller the vibration is skipped, but the cut and the event still happen.
    if (controller) controller->VibrateOnce(vibratePattern);
    if (onCut.HasListeners()) onCut.Raise(cutable);
}

void CharacterAnimatorController::Run() { CrossFadeTo(idleStateId); }

// The fury volume gets the opposite state, so that side and fury volumes do not both report the
// same object.
void CharacterAnimatorController::SetSideVolumes(bool enabled) {
    for (const auto& t : triggers) SetColliderEnabled(t, enabled);
    SetColliderEnabled(furyTrigger, !enabled);
}

void CharacterAnimatorController::EnableFury() {
    SetSideVolumes(false);
    CrossFadeTo(furyStateId);
}

void CharacterAnimatorController::DisableFury() {
    SetSideVolumes(true);
    CrossFadeTo(idleStateId);
}

void CharacterAnimatorController::QteHandler(bool show) {
    // Hiding the prompt starts no fade; the cutscene idle state stays until another call changes
    // it.
    if (show) CrossFadeTo(cutSceneIdleId);
}

void CharacterAnimatorController::CrossFadeTo(int32_t id) {
    // A missing animator drops only the fade, so cuts and volume switching work without one.
    if (engine::Animator* a = animator.Get()) a->CrossFade(id, crossFadeTime, 0);
}

void CharacterAnimatorController::Fields(engine::FieldVisitor& f) {
    f("animator", animator);
    f("triggers", triggers);
    f("furyTrigger", furyTrigger);
    f("baseAttacksNames", baseAttacksNames);
    f("additionalAttacksNames", additionalAttacksNames);
    f("furyStateName", furyStateName);
    f("idleStateName", idleStateName);
    f("cutSceneIdleName", cutSceneIdleName);
    f("crossFadeTime", crossFadeTime);
    f("vibratePattern", vibratePattern);
}

void CharacterAnimatorController::Validate(engine::ValidationContext& context) {
    if (!animator) context.Error("animator", "must be set; the runner would not animate");
    if (!furyTrigger) context.Error("furyTrigger", "must be set; cuts in fury mode would never happen");
    for (size_t i = 0; i < triggers.size(); ++i)
        if (!triggers[i]) context.Error("triggers", "entry " + std::to_string(i) + " is empty");
}

// Makes these methods callable by name; the strings must match the names that callers use.
void CharacterAnimatorController::Methods(engine::MethodList& methods) {
    methods.Add("FootR", [this] { FootR(); });
    methods.Add("FootL", [this] { FootL(); });
    methods.Add("Hit", [this] { Hit(); });
    methods.Add("Run", [this] { Run(); });
}

} // namespace Bladeway::Runtime::CharacterSystem
