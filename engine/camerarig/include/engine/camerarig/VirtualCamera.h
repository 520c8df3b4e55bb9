#pragma once
#include <cstdint>
#include <string_view>

#include "engine/camerarig/CameraState.h"
#include "engine/camerarig/LensSettings.h"
#include "engine/core/Component.h"
#include "engine/io/FieldVisitor.h"

namespace engine {

class CameraStage;

// A camera pose and lens that a CameraBrain can show. Each frame the CameraRigSystem runs its body
// stage (position), then its aim stage (rotation), and writes the result to the camera's own
// transform. Among enabled virtual cameras on active objects the brain shows the one of highest
// priority (ties: the one enabled last).
class VirtualCamera : public Component {
public:
    static constexpr std::string_view RegisteredName = "VirtualCamera";
    int32_t priority = 10;
    Ref<SceneObject> follow;
    Ref<SceneObject> lookAt;
    LensSettings lens;

    // Places the camera at the pose at once: body stages restart their damping from it, so a follow
    // starts in place instead of sweeping in; an aim stage aims straight at its target on the next
    // frame (the rotation given holds for cameras without one). A brain showing this camera shows
    // the pose at once.
    void ForceCameraPosition(const Vec3& position, const Quat& rotation);
    // The follow or look-at target jumped by delta (a teleport): move with it without damping.
    void OnTargetObjectWarped(const SceneObject& target, const Vec3& delta);

    const CameraState& State() const { return state_; }
    // Width over height of the screen it is shown on (the brain sets it from its camera).
    void SetOutputAspect(float aspect) { state_.lens.aspect = aspect; }
    // Runs the stages for this frame (the CameraRigSystem calls it).
    void UpdateCameraState(float dt);
    // Counts enables, for ties of priority.
    uint64_t ActivationStamp() const { return activationStamp_; }
    CameraStage* Body() const;
    CameraStage* Aim() const;

    void Fields(FieldVisitor& f) override {
        f("priority", priority);
        f("follow", follow);
        f("lookAt", lookAt);
        f("lens", lens);
    }
    void Enabled() override;
    void Disabled() override;
    void Validate(ValidationContext& context) override;

private:
    CameraState state_;
    bool previousValid_ = false;
    uint64_t activationStamp_ = 0;
    uint64_t lastUpdateFrame_ = ~0ull;
};

} // namespace engine
