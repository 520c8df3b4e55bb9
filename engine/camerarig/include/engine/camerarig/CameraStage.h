#pragma once
#include "engine/camerarig/CameraState.h"
#include "engine/core/Component.h"
#include "engine/io/FieldVisitor.h"

namespace engine {

class VirtualCamera;

// A stage of a virtual camera, a component on the camera's object. The body stage places the
// camera (Transposer, TrackedDolly), the aim stage turns it (Composer, HardLookAt). A camera
// without a body stays where its object stands; without an aim it keeps its object's rotation.
class CameraStage : public Component {
public:
    enum class Stage { Body, Aim };
    virtual Stage StageKind() const = 0;
    // Changes state for this frame. previousValid is false on the first frame and after a pose
    // was forced: the stage then goes straight to its goal (no damping).
    virtual void MutateCameraState(VirtualCamera& camera, CameraState& state, float dt, bool previousValid) = 0;
    // The camera was placed at a pose at once: damping restarts from there.
    virtual void ForcePosition(const Vec3& /*position*/, const Quat& /*rotation*/) {}
    // A target jumped by delta: keep the stage's damping state relative to it.
    virtual void OnTargetObjectWarped(const SceneObject& /*target*/, const Vec3& /*delta*/) {}
};

} // namespace engine
