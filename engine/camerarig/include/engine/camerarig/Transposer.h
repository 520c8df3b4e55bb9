#pragma once
#include <string_view>

#include "engine/camerarig/CameraStage.h"
#include "engine/camerarig/DampedPosition.h"

namespace engine {

// How a Transposer's follow offset turns with the target.
enum class BindingMode {
    LockToTargetOnAssign = 0,    // the target's rotation when following began
    LockToTargetWithWorldUp = 1, // the target's heading only
    LockToTargetNoRoll = 2,      // heading and pitch
    LockToTarget = 3,            // the full rotation
    WorldSpace = 4,              // world axes
    SimpleFollowWithWorldUp = 5, // treated as LockToTargetWithWorldUp
};

// Body stage: keeps the camera at followOffset from the follow target, in the frame chosen by
// bindingMode, closing the gap with damping (seconds per axis of that frame; 0 is rigid).
class Transposer final : public CameraStage {
public:
    static constexpr std::string_view RegisteredName = "Transposer";
    BindingMode bindingMode = BindingMode::LockToTargetWithWorldUp;
    Vec3 followOffset{0, 0, -10};
    float xDamping = 1;
    float yDamping = 1;
    float zDamping = 1;

    Stage StageKind() const override { return Stage::Body; }
    void MutateCameraState(VirtualCamera& camera, CameraState& state, float dt, bool previousValid) override;
    void ForcePosition(const Vec3& position, const Quat& rotation) override;
    void OnTargetObjectWarped(const SceneObject& target, const Vec3& delta) override;
    // The frame the offset is expressed in, for the target as it stands.
    Quat TargetFrame(const SceneObject& target);

    void Fields(FieldVisitor& f) override {
        f("bindingMode", bindingMode);
        f("followOffset", followOffset);
        f("xDamping", xDamping);
        f("yDamping", yDamping);
        f("zDamping", zDamping);
    }

private:
    DampedPosition position_;
    Quat assignedFrame_{1, 0, 0, 0};
    bool haveAssigned_ = false;
};

} // namespace engine
