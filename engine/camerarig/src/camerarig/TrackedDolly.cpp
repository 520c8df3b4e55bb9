/*
 * Places a camera on a path and damps it toward that place. It does not advance pathPosition
 * itself, beyond wrapping or clamping it, so motion along the path comes from whoever writes that
 * field.
 */
#include "engine/camerarig/TrackedDolly.h"

#include "engine/camerarig/VirtualCamera.h"

namespace engine {

void TrackedDolly::MutateCameraState(VirtualCamera& camera, CameraState& state, float dt, bool previousValid) {
    CameraPath* p = path.Get();
    if (!p || !p->IsValid()) {
        // Checked first so the message is not built again on each frame.
        if (!reports_.Reported("path"))
            reports_.Warning(
                "TrackedDolly " + Quoted(camera.Owner()),
                (p ? "path " + Quoted(p->Owner()) + " has fewer than two waypoints" : std::string("no path is set")) +
                    "; the camera stays where it stands",
                "path");
        return;
    }
    pathPosition = p->StandardizeUnit(pathPosition, positionUnits);
    const float u = p->ToNativePathUnits(pathPosition, positionUnits);
    const Quat frame = p->EvaluateOrientation(u);
    // The offset is turned by the path's orientation, roll included, so it follows the bends. Step
    // damps along the axes of the same frame.
    const Vec3 desired = p->EvaluatePosition(u) + frame * pathOffset;
    state.position = position_.Step(desired, frame, Vec3(xDamping, yDamping, zDamping), dt, previousValid);
}

void TrackedDolly::ForcePosition(const Vec3& position, const Quat&) { position_.Force(position); }

} // namespace engine
