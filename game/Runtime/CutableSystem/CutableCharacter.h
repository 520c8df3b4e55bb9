#pragma once
#include <string_view>
#include <vector>

#include "MeshAnimator/MeshAnimation.h"
#include "MeshAnimator/MeshAnimator.h"
#include "Runtime/CharacterSystem/CharacterAnimatorController.h"
#include "Runtime/CutableSystem/ICutable.h"
#include "engine/core/Check.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/ParticleSystem.h"

namespace Bladeway::Runtime::CutableSystem {

// An enemy built from three mesh frame players: the whole body, and a pre-split upper and lower
// half on objects of their own, inactive until the cut. A cut pays one unit of run money, hides
// the whole body, shows the halves playing the cut animation of the runner's attack side and
// throws them to opposite sides (keeping pace with the runner), switches the contact collider
// off, plays the hit effect and removes the halves after destroyDelay.
//
// The animation arrays hold one entry per side: [0] left, [1] centre, [2] right. Designer data
// that lacks an entry, a half or a body is reported at load naming the field; a cut then still
// pays, hides the body and switches the collider off, and skips what is missing.
class CutableCharacter final : public engine::Component, public ICutable {
public:
    static constexpr std::string_view RegisteredName = "CutableCharacter";
    using AttackSide = Bladeway::Runtime::CharacterSystem::CharacterAnimatorController::AttackSide;
    using MeshAnimation = ::MeshAnimator::MeshAnimation;
    using MeshAnimatorType = ::MeshAnimator::MeshAnimator;

    engine::Ref<engine::Collider> collider;
    engine::Vec3 minVelocity{0.4f, 0.7f, 0.9f};
    engine::Vec3 maxVelocity{0.6f, 0.8f, 1.1f};
    engine::Vec3 minTorque{0.0f, 0.0f, 0.0f};
    engine::Vec3 maxTorque{1.0f, 1.0f, 1.0f};
    float pulseSpeed = 20.0f;
    engine::Ref<engine::ParticleSystem> hitParticles;
    // Not consulted by the cut: the halves are removed when a hit effect is set (kept for content).
    bool destroyParts = true;
    float destroyDelay = 0.0f;
    std::vector<engine::AssetRef<MeshAnimation>> upperAnimations;
    std::vector<engine::AssetRef<MeshAnimation>> lowerAnimations;
    engine::Ref<MeshAnimatorType> full;
    engine::Ref<MeshAnimatorType> upper;
    engine::Ref<MeshAnimatorType> lower;
    engine::Ref<engine::Rigidbody> upperBody;
    engine::Ref<engine::Rigidbody> lowerBody;
    // Raised once, when the figure is cut (its body hidden), for what else a cut shows or sounds
    // (Feedback/CutFeedback): raised only when it has listeners.
    engine::Event<> onCut;

    // Pays one unit and cuts with the animations of the runner's attack side.
    void Cut(bool forceParts) override;
    // Cuts with the animations of a side (left 0, centre 1, right 2 in the arrays).
    void Cut(AttackSide attackSide, bool forceParts);
    // Cuts with the given pair of half animations.
    void Cut(const engine::AssetRef<MeshAnimation>& upperAnimation,
             const engine::AssetRef<MeshAnimation>& lowerAnimation);
    // A cut by a knife of scene content (its position and directions are not used): switches the
    // contact off and plays the hit effect; it shows no halves and pays nothing.
    void Cut(const engine::SceneObject& knife, bool forceParts);
    // Removes pos and neg once the summed frame durations reach delay (at once when delay <= 0).
    engine::Routine DestroyParts(engine::Ref<engine::SceneObject> pos, engine::Ref<engine::SceneObject> neg,
                                 float delay);

    bool IsCut() const { return cut_; }
    // The array index of a side's animations.
    static int SideIndex(AttackSide side);

    void Started() override;
    void Fields(engine::FieldVisitor& f) override;
    void Validate(engine::ValidationContext& context) override;
    // "Cut": the runner's cut, for scene content (timeline signals, animation events).
    void Methods(engine::MethodList& methods) override;

private:
    void Launch(engine::Rigidbody& body, bool negateSideways, float runnerSpeed);

    bool cut_ = false;
    engine::ReportOnce reports_; // the first problem of a cut, once
};

} // namespace Bladeway::Runtime::CutableSystem
