#pragma once
#include <string_view>

#include "engine/camerarig/CameraPath.h"
#include "engine/camerarig/CameraStage.h"
#include "engine/camerarig/DampedPosition.h"
#include "engine/core/Check.h"

namespace engine {

// Body stage: rides a path at pathPosition (in positionUnits), offset by pathOffset in the path's
// local frame, with damping per axis of that frame.
class TrackedDolly final : public CameraStage {
public:
    static constexpr std::string_view RegisteredName = "TrackedDolly";
    Ref<CameraPath> path;
    float pathPosition = 0;
    PathPositionUnits positionUnits = PathPositionUnits::PathUnits;
    Vec3 pathOffset{0, 0, 0};
    float xDamping = 0;
    float yDamping = 0;
    float zDamping = 1;

    Stage StageKind() const override { return Stage::Body; }
    void MutateCameraState(VirtualCamera& camera, CameraState& state, float dt, bool previousValid) override;
    void ForcePosition(const Vec3& position, const Quat& rotation) override;

    void Fields(FieldVisitor& f) override {
        f("path", path);
        f("pathPosition", pathPosition);
        f("positionUnits", positionUnits);
        f("pathOffset", pathOffset);
        f("xDamping", xDamping);
        f("yDamping", yDamping);
        f("zDamping", zDamping);
    }

private:
    DampedPosition position_;
    ReportOnce reports_;
};

} // namespace engine
