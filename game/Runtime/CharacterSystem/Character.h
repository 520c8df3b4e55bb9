#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

#include "Runtime/CharacterSystem/CharacterAnimatorController.h"
#include "Runtime/CharacterSystem/CharacterInput.h"
#include "Runtime/MeshUtility/VertexStreamsRecolorable.h"
#include "engine/animation/AnimationCurve.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/io/FieldVisitor.h"
#include "engine/physics/CharacterController.h"
#include "engine/render/Gradient.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TrailRenderer.h"

namespace Bladeway::Runtime::CharacterSystem {

// The runner. Once the level has started it moves every physics step along its own forward
// direction at the speed of its acceleration curve, plus sideways by the steering input, leans the
// model toward the steering side, reports its progress along the course (CurrentPosition01: 0 at
// the level's start, 1 at its finish, not clamped) and stops exactly on the finish, raising
// onFinishReached once and disabling itself. It counts the cuts outside fury as fury points,
// recolours the blades along furyGradient as they grow, and at furyModeThreshold swaps the side
// volumes for the fury volume for futyModeDuration seconds (counted in physics steps).
//
// Designer data that would divide by zero (accelerationDuration or furyModeThreshold not
// positive, a course whose start is its finish) is reported by the validate hooks and leaves the
// runner standing (or without fury) instead.
class Character final : public engine::Component {
public:
    static constexpr std::string_view RegisteredName = "Character";
    engine::Event<Character&> onFinishReached;
    // Raised when fury mode begins, for what else it shows or sounds (Feedback/RunnerSounds):
    // raised only when it has listeners.
    engine::Event<Character&> onFuryStarted;

    engine::Ref<CharacterInput> input;
    engine::Ref<engine::SceneObject> cameraAnchor;
    engine::AnimationCurve acceleration;
    float accelerationDuration = 1;
    float sideSpeed = 1;
    engine::Ref<engine::SceneObject> animatorTransform;
    engine::Vec3 rightThresholdDirection{1, 0, 0};
    engine::Ref<engine::CharacterController> characterController;
    engine::Ref<CharacterAnimatorController> animatorController;
    int32_t furyModeThreshold = 1;
    float futyModeDuration = 1;
    engine::Ref<engine::ParticleSystem> furyParticles;
    std::vector<engine::Ref<MeshUtility::VertexStreamsRecolorable>> blades;
    std::vector<engine::Ref<engine::TrailRenderer>> bladeTrails;
    engine::Gradient furyGradient;
    int32_t bladeSubmeshIndex = 0;
    engine::Color startTrailColor = engine::Color::White();
    engine::Color endTrailColor = engine::Color::White();

    float CurrentSpeed() const { return currentSpeed_; }
    float CurrentPosition01() const { return currentPosition01_; }
    int32_t FuryPoints() const { return furyPoints_; }
    bool FuryMode() const { return furyMode_; }
    CharacterAnimatorController* AnimatorController() const { return animatorController.Get(); }
    bool LevelStarted() const { return levelStarted; }

    void Teleport(const engine::Vec3& position);

    void Created() override;
    void Started() override;
    void PhysicsTick(float dt) override;
    void Destroyed() override;
    void Fields(engine::FieldVisitor& f) override;
    void Validate(engine::ValidationContext& context) override;

private:
    void LevelStartedHandler(int32_t levelIndex);
    void CutHandler(CutableSystem::ICutable& cutable);
    void UpdateFury();
    void SetTrailsEmitting(bool emitting);

    bool levelStarted = false;
    float accelerationTime = 0;
    float oneDivDuration = 0;
    engine::Vec3 velocity{0, 0, 0};
    engine::Vec3 movement{0, 0, 0};
    engine::Quat forwardRotation{1, 0, 0, 0};
    engine::Quat rightRotation{1, 0, 0, 0};
    float maxSpeed = 0;
    float furyTime = 0;

    float currentSpeed_ = 0;
    float currentPosition01_ = 0;
    int32_t furyPoints_ = 0;
    bool furyMode_ = false;
};

} // namespace Bladeway::Runtime::CharacterSystem
