#include "engine/camerarig/PathCart.h"

#include "engine/camerarig/CameraRigSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace engine {

void PathCart::SetCartPosition(float distanceAlongPath) {
    position = distanceAlongPath;
    Place();
}

void PathCart::Place() {
    CameraPath* p = path.Get();
    SceneObject& o = Owner();
    if (!p) {
        if (!warned_) {
            warned_ = true;
            Log::Warning("PathCart '" + o.Path() + "': no path is set; the cart stays where it stands");
        }
        return;
    }
    if (!p->IsValid()) {
        if (!warned_) {
            warned_ = true;
            Log::Warning("PathCart '" + o.Path() + "': path '" + p->Owner().Path() + "' has " +
                         std::to_string(p->waypoints.size()) +
                         " waypoint(s), a path needs at least two; the cart stays at its first point");
        }
        o.SetPosition(p->waypoints.empty() ? p->Owner().Position() : p->EvaluatePosition(0));
        return;
    }
    position = p->StandardizeUnit(position, positionUnits);
    const float u = p->ToNativePathUnits(position, positionUnits);
    o.SetPositionAndRotation(p->EvaluatePosition(u), p->EvaluateOrientation(u));
}

void PathCart::Advance(float dt) {
    position += speed * dt;
    Place();
}

void PathCart::Tick(float dt) {
    if (updateMethod == CartUpdateMethod::Tick) Advance(dt);
}
void PathCart::PhysicsTick(float dt) {
    if (updateMethod == CartUpdateMethod::PhysicsTick) Advance(dt);
}
void PathCart::LateTick(float dt) {
    if (updateMethod == CartUpdateMethod::LateTick) Advance(dt);
}

void PathCart::Enabled() { CameraRigSystem::Join(*this, "PathCart"); }
void PathCart::Disabled() { CameraRigSystem::Leave(*this); }

} // namespace engine
