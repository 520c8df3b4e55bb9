/*
 * Drives one run: Created subscribes to the level-start and cut events, Started binds the main
 * camera, and PhysicsTick does nothing until LevelStartedHandler sets levelStarted. Each later
 * step ages fury, reads the steering, derives the speed from accelerationTime and moves the
 * capsule, until the predicted position reaches the finish. Cuts arrive on a separate path,
 * through the animator controller's onCut, and add fury points that CutHandler turns into blade
 * colour and finally into fury mode. furyMode_ joins the two paths: CutHandler sets it and
 * UpdateFury clears it.
 */
#include "Runtime/CharacterSystem/Character.h"

#include <glm/gtx/quaternion.hpp>

#include "Extensions/ExtentionMethods.h"
#include "Game/GameManager.h"
#include "Game/LevelController.h"
#include "Tarn/CameraSystem/CameraManager.h"
#include "engine/camerarig/CameraBrain.h"
#include "engine/core/Time.h"
#include "engine/io/ValidationContext.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"

namespace Bladeway::Runtime::CharacterSystem {

namespace {
const engine::Quat identity{1, 0, 0, 0};

// A zero vector falls back to +X, since dividing by its length would put NaN into the rotation
// built from it.
engine::Vec3 Normalized(const engine::Vec3& v) {
    const float length = glm::length(v);
    return length > 0 ? v / length : engine::Vec3(1, 0, 0);
}
} // namespace

void Character::Created() {
    if (!characterController)
        characterController = engine::Ref<engine::CharacterController>(GetComponent<engine::CharacterController>());
    SetTrailsEmitting(false);
    maxSpeed = acceleration.Evaluate(1.0f);
    forwardRotation = identity;
    rightThresholdDirection = Normalized(rightThresholdDirection);
    // glm::rotation expects unit vectors, hence the normalizing just before. The default direction
    // (1, 0, 0) gives a quarter turn from +Z, the model's pose at a steering value of 1.
    rightRotation = glm::rotation(engine::Vec3(0, 0, 1), rightThresholdDirection);
    GameManager::LevelStarted().Add(this, &Character::LevelStartedHandler);
    // A duration that is not positive would divide by zero: the runner then never starts.
    oneDivDuration = accelerationDuration > 0 ? 1.0f / accelerationDuration : 0.0f;
    if (CharacterAnimatorController* driver = animatorController.Get()) driver->onCut.Add(this, &Character::CutHandler);
}

void Character::Started() {
    auto* cameras = Tarn::CameraSystem::CameraManager::Instance();
    engine::VirtualCamera* camera = cameras ? cameras->MainVirtualCamera() : nullptr;
    if (!camera) return;
    camera->follow = cameraAnchor;
    camera->lookAt = cameraAnchor;
    const engine::Transposer* body = cameras->MainCameraTransposer();
    const engine::Vec3 offset = body ? body->followOffset : engine::Vec3(0);
    camera->ForceCameraPosition(Owner().Position() + offset, Owner().Rotation());
    // The previous level's cutscene camera is gone with its scene: show the new run at once
    // instead of swinging over from the old boss view.
    if (engine::Camera* gameplay = cameras->GameplayCamera())
        if (auto* brain = gameplay->Owner().GetComponent<engine::CameraBrain>()) brain->CutToNextPick();
}

void Character::LevelStartedHandler(int32_t /*levelIndex*/) {
    // Unsubscribing first makes the start a one-time event for this runner, even when the duration
    // check keeps it standing.
    GameManager::LevelStarted().Remove(this, &Character::LevelStartedHandler);
    if (!(accelerationDuration > 0)) return; // reported by Validate; standing is the safe state
    levelStarted = true;
    if (CharacterAnimatorController* driver = animatorController.Get()) driver->Run();
}

void Character::PhysicsTick(float /*dt*/) {
    if (!levelStarted) return;
    LevelController* controller = LevelController::Instance();
    const LevelSystem::Level* level = controller ? controller->Level() : nullptr;
    engine::CharacterController* mover = characterController.Get();
    // Without a course (or one of zero length, reported by the level's Validate) there is no
    // progress to measure: the runner stands.
    if (!level || !mover || level->StartPosition() == level->FinishPosition()) return;

    if (furyMode_) UpdateFury();
    const float steering = input ? input->Input() : 0.0f;
    // Steering is the slerp factor, and a negative value extrapolates to the mirrored side. With a
    // quarter turn as rightRotation, 0.5 leans the model 45 degrees right and -0.5 leans it 45
    // degrees left.
    if (engine::SceneObject* model = animatorTransform.Get())
        model->SetLocalRotation(glm::slerp(forwardRotation, rightRotation, steering));
    if (engine::SceneObject* anchor = cameraAnchor.Get()) anchor->SetRotation(identity);

    // With a duration of 2, oneDivDuration is 0.5, so half a second into the run the curve is read
    // at 0.25. Past the duration the cached end value of the curve applies.
    if (accelerationTime <= accelerationDuration)
        currentSpeed_ = acceleration.Evaluate(engine::Clamp01(accelerationTime * oneDivDuration));
    else currentSpeed_ = maxSpeed;

    const float step = engine::Time::FixedDeltaTime();
    velocity = Owner().Forward() * currentSpeed_ + Owner().Right() * (steering * sideSpeed);
    movement = velocity * step;
    const engine::Vec3 position = Owner().Position();
    const engine::Vec3 predicted = position + movement;
    // Progress is taken for where this step would end, so an overshoot is caught before it
    // happens: on a straight course from z 0 to z 100, a runner at 99.5 about to move 1 gets 1.005
    // and takes the finish branch.
    currentPosition01_ = ExtentionMethods::InverseLerp(predicted, level->StartPosition(), level->FinishPosition());

    const engine::Vec3 gravity = engine::Physics::Gravity();
    if (currentPosition01_ >= 1.0f) {
        // Covers just the remaining distance instead of the full step. Gravity acts as a constant
        // speed here, so it is scaled by the step but does not build up over time.
        mover->Move((level->FinishPosition() - position) + gravity * step);
        if (CharacterAnimatorController* driver = animatorController.Get()) driver->Owner().SetRotation(identity);
        // Disabling comes before the event, so listeners find the runner already stopped.
        SetEnabled(false);
        if (onFinishReached.HasListeners()) onFinishReached.Raise(*this);
        return;
    }
    mover->Move((velocity + gravity) * step);
    accelerationTime += step;
}

void Character::UpdateFury() {
    // The time is checked before it is advanced, so the step that ends fury adds nothing: with a
    // duration of 0.5 and steps of 0.25, two steps count and the third switches fury off.
    if (furyTime >= futyModeDuration) {
        furyMode_ = false;
        if (CharacterAnimatorController* driver = animatorController.Get()) driver->DisableFury();
    } else {
        furyTime += engine::Time::FixedDeltaTime();
    }
}

void Character::CutHandler(CutableSystem::ICutable& /*cutable*/) {
    // The fury volume's cuts also arrive through onCut; without this return they would earn points
    // toward the next fury during the current one.
    if (furyMode_) return;
    if (furyModeThreshold <= 0) return; // reported by Validate: without a threshold there is no fury
    furyPoints_ += 1;
    SetTrailsEmitting(true);
    // The casts avoid integer division, which would give 0 until the threshold. With a threshold
    // of 4 the first cut reads the gradient at 0.25 and the fourth at 1, before the points are
    // reset.
    const engine::Color c =
        furyGradient.Evaluate(static_cast<float>(furyPoints_) / static_cast<float>(furyModeThreshold));
    for (size_t i = 0; i < blades.size(); ++i) {
        if (auto* blade = blades[i].Get()) blade->RuntimeRecolorBase(bladeSubmeshIndex, c);
        // A blade without its trail (reported by Validate) is recoloured alone.
        if (i < bladeTrails.size())
            if (auto* trail = bladeTrails[i].Get()) {
                // The designer's trail colours act as per-channel factors on the blade colour, so
                // white leaves it unchanged.
                trail->startColor = {c.r * startTrailColor.r, c.g * startTrailColor.g, c.b * startTrailColor.b,
                                     c.a * startTrailColor.a};
                trail->endColor = {c.r * endTrailColor.r, c.g * endTrailColor.g, c.b * endTrailColor.b,
                                   c.a * endTrailColor.a};
            }
    }
    if (furyPoints_ >= furyModeThreshold) {
        SetTrailsEmitting(false);
        // Time, points and flag are all set before the driver, the particles and the listeners are
        // called, so code reacting to onFuryStarted sees FuryMode() true and FuryPoints() 0.
        furyTime = 0;
        furyPoints_ = 0;
        furyMode_ = true;
        if (CharacterAnimatorController* driver = animatorController.Get()) driver->EnableFury();
        if (engine::ParticleSystem* particles = furyParticles.Get()) particles->Play(true);
        if (onFuryStarted.HasListeners()) onFuryStarted.Raise(*this);
    }
}

void Character::SetTrailsEmitting(bool emitting) {
    for (auto& t : bladeTrails)
        if (engine::TrailRenderer* trail = t.Get()) trail->emitting = emitting;
}

// The mover is off while the position is written and is always on afterwards, even if it was off
// before the call. Speed ramp, progress and fury are left as they are.
void Character::Teleport(const engine::Vec3& position) {
    engine::CharacterController* mover = characterController.Get();
    if (mover) mover->SetEnabled(false);
    Owner().SetPosition(position);
    if (mover) mover->SetEnabled(true);
}

// Covers a runner destroyed before its level starts; after a start LevelStartedHandler has already
// removed itself.
void Character::Destroyed() { GameManager::LevelStarted().Remove(this, &Character::LevelStartedHandler); }

void Character::Fields(engine::FieldVisitor& f) {
    f("input", input);
    f("cameraAnchor", cameraAnchor);
    f("acceleration", acceleration);
    f("accelerationDuration", accelerationDuration);
    f("sideSpeed", sideSpeed);
    f("animatorTransform", animatorTransform);
    f("rightThresholdDirection", rightThresholdDirection);
    f("characterController", characterController);
    f("animatorController", animatorController);
    f("furyModeThreshold", furyModeThreshold);
    f("futyModeDuration", futyModeDuration);
    f("furyParticles", furyParticles);
    f("blades", blades);
    f("bladeTrails", bladeTrails);
    f("furyGradient", furyGradient);
    f("bladeSubmeshIndex", bladeSubmeshIndex);
    f("startTrailColor", startTrailColor);
    f("endTrailColor", endTrailColor);
}

void Character::Validate(engine::ValidationContext& context) {
    if (!(accelerationDuration > 0)) context.Error("accelerationDuration", "must be > 0; the runner stays standing");
    if (furyModeThreshold <= 0) context.Error("furyModeThreshold", "must be > 0; fury mode never starts");
    if (bladeTrails.size() < blades.size())
        context.Error("bladeTrails", "holds " + std::to_string(bladeTrails.size()) + " trail(s) for " +
                                         std::to_string(blades.size()) + " blade(s); each blade needs its trail");
    for (size_t i = 0; i < blades.size(); ++i) {
        const auto* blade = blades[i].Get();
        const int submeshes = blade ? blade->SubMeshCount() : 0;
        // A blade that reports no submeshes is skipped, as there is no range to check against. All
        // blades share one index, so the loop stops at the first mismatch.
        if (blade && submeshes > 0 && (bladeSubmeshIndex < 0 || bladeSubmeshIndex >= submeshes)) {
            context.Error("bladeSubmeshIndex", std::to_string(bladeSubmeshIndex) + " names no submesh of blade " +
                                                   std::to_string(i) + " ('" + blade->Owner().Name() + "', " +
                                                   std::to_string(submeshes) +
                                                   " submesh(es)); the blades keep their colour");
            break;
        }
    }
    // Mirrors Created, which falls back to the mover on the runner's own object: only the lack of
    // both is an error.
    if (!characterController && !GetComponent<engine::CharacterController>())
        context.Error("characterController", "no capsule mover on the runner; it cannot move");
    if (!input) context.Error("input", "must be set; the runner cannot steer");
}

} // namespace Bladeway::Runtime::CharacterSystem
