/*
 * Turns a cart's position along its path into the pose of its object. Advance adds speed times dt
 * and calls Place, which converts the position to path units and sets the transform. Place depends
 * on nothing but the current fields, so calling it again in the same frame does no harm.
 */
#include "engine/camerarig/PathCart.h"

#include "engine/camerarig/CameraRigSystem.h"
#include "engine/core/Engine.h"

namespace engine {

void PathCart::SetCartPosition(float distanceAlongPath) {
    position = distanceAlongPath;
    Place();
}

void PathCart::Place() {
    CameraPath* p = path.Get();
    SceneObject& o = Owner();
    // One report for the cart's path, whichever of its problems comes first.
    if (!p) {
        reports_.Warning(*this, "no path is set; the cart stays where it stands", "path");
        return;
    }
    if (!p->IsValid()) {
        reports_.Warning(
            *this,
            [&] {
                return "path " + Quoted(p->Owner()) + " has " + std::to_string(p->waypoints.size()) +
                       " waypoint(s), a path needs at least two; the cart stays at its first point";
            },
            "path");
        // Only the position is set here; the object keeps its rotation, as one point gives no
        // direction.
        o.SetPosition(p->waypoints.empty() ? p->Owner().Position() : p->EvaluatePosition(0));
        return;
    }
    // The wrapped or clamped value is stored back. On a looped path 10 long, 9.8 plus 3 * 0.1
    // becomes 0.1, so position does not grow without limit; on an open path it stops at the end.
    position = p->StandardizeUnit(position, positionUnits);
    const float u = p->ToNativePathUnits(position, positionUnits);
    o.SetPositionAndRotation(p->EvaluatePosition(u), p->EvaluateOrientation(u));
}

void PathCart::Advance(float dt) {
    position += speed * dt;
    Place();
}

void PathCart::Tick(float dt) {
    // The three hooks share this pattern, so a cart advances in just the one that updateMethod
    // names.
    if (updateMethod == CartUpdateMethod::Tick) Advance(dt);
}
void PathCart::PhysicsTick(float dt) {
    if (updateMethod == CartUpdateMethod::PhysicsTick) Advance(dt);
}
void PathCart::LateTick(float dt) {
    if (updateMethod == CartUpdateMethod::LateTick) Advance(dt);
}

void PathCart::Enabled() { CameraRigSystem::Join(*this); }
void PathCart::Disabled() { CameraRigSystem::Leave(*this); }

} // namespace engine
