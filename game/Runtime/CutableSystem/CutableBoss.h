#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "Runtime/CharacterSystem/CharacterAnimatorController.h"
#include "Runtime/CutableSystem/ICutable.h"
#include "engine/animation/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/physics/Collider.h"
#include "engine/render/ParticleSystem.h"
#include "engine/slicing/Knife.h"
#include "engine/slicing/SliceResult.h"
#include "engine/slicing/Sliceable.h"

namespace Bladeway::Runtime::CutableSystem {

// The boss at the finish. Its skinned body is sliced at run time along the plane of one of three
// knives; the two pieces the slicer makes are thrown to opposite sides (keeping pace with the
// runner), cross-fade to the death state and are removed after destroyDelay.
//
// The knife of a side follows a fixed table that content relies on: a left attack cuts along
// leftKnife, a centre attack along rightKnife, a right attack along centerKnife.
//
// Only the first cut counts: later cuts (a second contact, the cutscene's blow after a contact)
// do nothing. A missing knife or slicer is reported once, naming the field; the cut still
// switches the contact off and plays the hit effect, so the level goes on to its end.
class CutableBoss final : public engine::Component, public ICutable {
public:
    static constexpr std::string_view RegisteredName = "CutableBoss";
    using AttackSide = Bladeway::Runtime::CharacterSystem::CharacterAnimatorController::AttackSide;

    engine::Ref<engine::Knife> leftKnife;
    engine::Ref<engine::Knife> rightKnife;
    engine::Ref<engine::Knife> centerKnife;
    engine::Ref<engine::Sliceable> slicer;
    engine::Ref<engine::Collider> collider;
    engine::Vec3 minVelocity{0.4f, 0.7f, 0.9f};
    engine::Vec3 maxVelocity{0.6f, 0.8f, 1.1f};
    engine::Vec3 minTorque{0.0f, 0.0f, 0.0f};
    engine::Vec3 maxTorque{1.0f, 1.0f, 1.0f};
    float pulseSpeed = 20.0f;
    std::string deathStateName;
    std::string idleStateName;
    // Fraction of the death state's length.
    float deathTransitionTime = 0.0625f;
    engine::Ref<engine::ParticleSystem> hitParticles;
    bool randomIdleStart = true;
    bool destroyParts = true;
    float destroyDelay = 0.0f;
    engine::Ref<engine::Animator> animator;
    // Raised once, when the boss is cut (whether or not it can be sliced), for what else a cut
    // shows or sounds (Feedback/CutFeedback): raised only when it has listeners.
    engine::Event<> onCut;
    // Hashes of the state names, set before the first frame.
    int32_t deathStateId = 0;
    int32_t idleStateId = 0;

    // The runner's contact: pays one unit of run money and cuts with the runner's attack side.
    void Cut(bool forceParts) override;
    // Cuts along the knife of a side (see the table above); the pieces are always launched.
    void Cut(AttackSide attackSide, bool forceParts);
    // Cuts along the knife's plane; with forceParts the slice result is handled (launch, death
    // state, removal), without it the slicer makes the pieces and they are left as they fall.
    void Cut(const engine::Knife& knife, bool forceParts);
    // The slicer's answer: launches both pieces, cross-fades them to the death state and, with
    // destroyParts, removes them after destroyDelay. A result that did not cut does nothing.
    void SliceHandler(const engine::SliceResult& result);
    // Removes pos and neg once the summed frame durations reach delay (at once when delay <= 0).
    engine::Routine DestroyParts(engine::Ref<engine::SceneObject> pos, engine::Ref<engine::SceneObject> neg,
                                 float delay);

    // True once a cut was asked for.
    bool IsCut() const { return cut_; }
    // The knife field a side cuts with, and its name for messages.
    const engine::Ref<engine::Knife>& KnifeFor(AttackSide side) const;
    static const char* KnifeFieldFor(AttackSide side);

    void Started() override;
    void Fields(engine::FieldVisitor& f) override;
    void Validate(engine::ValidationContext& context) override;

private:
    void CutAlong(const engine::Knife* knife, const char* knifeField, bool forceParts);
    void Launch(engine::SceneObject& piece, bool negateSideways, float runnerSpeed);

    bool cut_ = false;
};

} // namespace Bladeway::Runtime::CutableSystem
