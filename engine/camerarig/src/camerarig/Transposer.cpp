/*
 * A camera stage that keeps the camera at an offset from its follow target. The binding mode picks
 * the frame in which both the offset and the damping are measured, and position_ carries the
 * damped position from one update to the next.
 */
#include "engine/camerarig/Transposer.h"

#include <cmath>

#include "engine/camerarig/VirtualCamera.h"

namespace engine {

namespace {
Quat Heading(const Vec3& forward) {
    const Vec3 flat(forward.x, 0, forward.z);
    // A target facing straight up or down has no heading, so the world axes are used.
    if (glm::length(flat) < 1e-6f) return Quat(1, 0, 0, 0);
    // Zero yaw faces +Z: a forward of (1, 0, 0) gives atan2(1, 0), a quarter turn about Y.
    return glm::angleAxis(std::atan2(flat.x, flat.z), Vec3(0, 1, 0));
}
} // namespace

Quat Transposer::TargetFrame(const SceneObject& target) {
    switch (bindingMode) {
    case BindingMode::WorldSpace: return Quat(1, 0, 0, 0);
    case BindingMode::LockToTarget: return target.Rotation();
    case BindingMode::LockToTargetNoRoll: return LookRotation(target.Forward());
    case BindingMode::LockToTargetOnAssign:
        // The rotation is captured on first use; later turns of the target do not change the
        // frame.
        if (!haveAssigned_) {
            assignedFrame_ = target.Rotation();
            haveAssigned_ = true;
        }
        return assignedFrame_;
    case BindingMode::LockToTargetWithWorldUp:
    case BindingMode::SimpleFollowWithWorldUp:
    default: return Heading(target.Forward());
    }
}

void Transposer::MutateCameraState(VirtualCamera& camera, CameraState& state, float dt, bool previousValid) {
    SceneObject* target = camera.follow.Get();
    if (!target) {
        position_.Forget();
        return;
    }
    const Quat frame = TargetFrame(*target);
    const Vec3 desired = target->Position() + frame * followOffset;
    state.position = position_.Step(desired, frame, Vec3(xDamping, yDamping, zDamping), dt, previousValid);
}

void Transposer::ForcePosition(const Vec3& position, const Quat&) { position_.Force(position); }

void Transposer::OnTargetObjectWarped(const SceneObject&, const Vec3& delta) { position_.Shift(delta); }

} // namespace engine
