/*
 * Builds a camera's pose and lens each frame by passing one CameraState through its body and aim
 * stages, then writes the pose back to the transform. previousValid_ tells the stages whether they
 * may damp from the frame before: enabling clears it, and an update or a forced pose sets it.
 */
#include "engine/camerarig/VirtualCamera.h"

#include "engine/camerarig/CameraRigSystem.h"
#include "engine/camerarig/CameraStage.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/io/ValidationContext.h"

namespace engine {

namespace {
// The first enabled stage of a kind wins; further ones on the same object have no effect.
CameraStage* FindStage(const SceneObject& o, CameraStage::Stage kind) {
    for (CameraStage* s : o.GetComponents<CameraStage>())
        if (s->IsEnabled() && s->StageKind() == kind) return s;
    return nullptr;
}
} // namespace

CameraStage* VirtualCamera::Body() const { return FindStage(Owner(), CameraStage::Stage::Body); }
CameraStage* VirtualCamera::Aim() const { return FindStage(Owner(), CameraStage::Stage::Aim); }

void VirtualCamera::ForceCameraPosition(const Vec3& position, const Quat& rotation) {
    Owner().SetPositionAndRotation(position, rotation);
    state_.position = position;
    state_.rotation = rotation;
    state_.lens = lens;
    for (CameraStage* s : Owner().GetComponents<CameraStage>()) s->ForcePosition(position, rotation);
    // Lets the next update damp from the forced pose; with false the body would jump straight to
    // its desired place.
    previousValid_ = true;
}

void VirtualCamera::OnTargetObjectWarped(const SceneObject& target, const Vec3& delta) {
    // Stages that keep a position have to shift it by the same delta, or their damping would sweep
    // across the jump.
    for (CameraStage* s : Owner().GetComponents<CameraStage>()) s->OnTargetObjectWarped(target, delta);
    state_.position += delta;
}

void VirtualCamera::UpdateCameraState(float dt) {
    SceneObject& o = Owner();
    // Starting from the transform means that a camera without a body or aim stage, or whose stage
    // returns early, keeps its placement.
    state_.position = o.Position();
    state_.rotation = o.Rotation();
    // Copying the designer's lens would overwrite the aspect the brain has set, so it is carried
    // across.
    const float aspect = state_.lens.aspect;
    state_.lens = lens;
    state_.lens.aspect = aspect;
    // Body runs before aim, because aiming measures its direction from the position just computed.
    if (CameraStage* body = Body()) body->MutateCameraState(*this, state_, dt, previousValid_);
    if (CameraStage* aim = Aim()) aim->MutateCameraState(*this, state_, dt, previousValid_);
    o.SetPositionAndRotation(state_.position, state_.rotation);
    previousValid_ = true;
}

void VirtualCamera::Validate(ValidationContext& context) {
    if (lens.fieldOfView <= 0 || lens.fieldOfView >= 180)
        context.Error("lens", "fieldOfView must lie between 0 and 180");
    if (lens.nearClipPlane <= 0) context.Error("lens", "nearClipPlane must be > 0");
    if (lens.farClipPlane <= lens.nearClipPlane) context.Error("lens", "farClipPlane must be beyond nearClipPlane");
}

void VirtualCamera::Enabled() {
    if (CameraRigSystem* rig = CameraRigSystem::Join(*this)) activationStamp_ = rig->NextActivationStamp();
    state_.position = Owner().Position();
    state_.rotation = Owner().Rotation();
    state_.lens = lens;
    // A camera enabled again goes straight to its place instead of sweeping in from where it was
    // last shown.
    previousValid_ = false;
}

void VirtualCamera::Disabled() { CameraRigSystem::Leave(*this); }

} // namespace engine
