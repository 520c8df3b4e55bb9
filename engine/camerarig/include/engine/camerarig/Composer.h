#pragma once
#include <string_view>

#include "engine/camerarig/CameraStage.h"

namespace engine {

// Aim stage: turns the camera (no roll) so the look-at target, moved by trackedObjectOffset in its
// own frame, appears at (screenX, screenY) of the screen: 0..1 from the left and from the top,
// 0.5 the centre. Damping is in seconds for the horizontal (yaw) and vertical (pitch) turn.
class Composer final : public CameraStage {
public:
    static constexpr std::string_view RegisteredName = "Composer";
    Vec3 trackedObjectOffset{0, 0, 0};
    float horizontalDamping = 0.5f;
    float verticalDamping = 0.5f;
    float screenX = 0.5f;
    float screenY = 0.5f;

    Stage StageKind() const override { return Stage::Aim; }
    void MutateCameraState(VirtualCamera& camera, CameraState& state, float dt, bool previousValid) override;
    void ForcePosition(const Vec3& position, const Quat& rotation) override;

    void Fields(FieldVisitor& f) override {
        f("trackedObjectOffset", trackedObjectOffset);
        f("horizontalDamping", horizontalDamping);
        f("verticalDamping", verticalDamping);
        f("screenX", screenX);
        f("screenY", screenY);
    }

private:
    Quat previousRotation_{1, 0, 0, 0};
    bool havePrevious_ = false;
};

// Aim stage: points straight at the look-at target.
class HardLookAt final : public CameraStage {
public:
    static constexpr std::string_view RegisteredName = "HardLookAt";
    Stage StageKind() const override { return Stage::Aim; }
    void MutateCameraState(VirtualCamera& camera, CameraState& state, float dt, bool previousValid) override;
};

} // namespace engine
