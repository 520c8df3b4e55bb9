/*
 * Puts the camera at an offset from its follow target, in a frame chosen by the binding mode, and
 * damps the move from the last position. That last position is shared state: MutateCameraState
 * stores it, ForcePosition replaces it and OnTargetObjectWarped shifts it.
 */
#include "engine/camerarig/Transposer.h"

#include <cmath>

#include "engine/camerarig/VirtualCamera.h"

namespace engine {

namespace {
Quat Heading(const Vec3& forward) {
    const Vec3 flat(forward.x, 0, forward.z);
    // A forward vector pointing straight up or down has no heading, so identity stands in.
    // Otherwise +Z gives 0 degrees and +X gives 90.
    if (glm::length(flat) < 1e-6f) return Quat(1, 0, 0, 0);
    return glm::angleAxis(std::atan2(flat.x, flat.z), Vec3(0, 1, 0));
}
} // namespace

Quat Transposer::TargetFrame(const SceneObject& target) {
    switch (bindingMode) {
    case BindingMode::WorldSpace: return Quat(1, 0, 0, 0);
    case BindingMode::LockToTarget: return target.Rotation();
    case BindingMode::LockToTargetNoRoll: return LookRotation(target.Forward());
    case BindingMode::LockToTargetOnAssign:
        // The rotation is captured on first use and then held, so later turns of the target do not
        // swing the offset.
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
        // Forgetting the history makes the next target start undamped at its desired position.
        havePrevious_ = false;
        return;
    }
    const Quat frame = TargetFrame(*target);
    const Vec3 desired = target->Position() + frame * followOffset;
    Vec3 pos = desired;
    if (previousValid && havePrevious_)
        pos = DampInFrame(previousPosition_, desired, frame, Vec3(xDamping, yDamping, zDamping), dt);
    previousPosition_ = pos;
    havePrevious_ = true;
    state.position = pos;
}

void Transposer::ForcePosition(const Vec3& position, const Quat&) {
    previousPosition_ = position;
    havePrevious_ = true;
}

void Transposer::OnTargetObjectWarped(const SceneObject&, const Vec3& delta) { previousPosition_ += delta; }

} // namespace engine
