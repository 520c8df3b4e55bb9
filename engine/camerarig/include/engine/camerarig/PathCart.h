#pragma once
#include <string_view>

#include "engine/camerarig/CameraPath.h"
#include "engine/core/Check.h"
#include "engine/core/Component.h"
#include "engine/io/FieldVisitor.h"

namespace engine {

// Which of the cart's hooks moves it. Content gives the number (0, 1, 2).
enum class CartUpdateMethod { Tick = 0, PhysicsTick = 1, LateTick = 2 };

// Places its object on a path at `position` (in positionUnits), facing along it, and moves it at
// `speed` units a second in the fixed step or per frame. Writes to `position` from elsewhere (a
// timeline track) are picked up in the same frame by the CameraRigSystem. On a path with fewer
// than two waypoints the cart stays at the first waypoint (or the path's origin), with one warning.
class PathCart : public Component {
public:
    static constexpr std::string_view RegisteredName = "PathCart";
    Ref<CameraPath> path;
    float position = 0;
    PathPositionUnits positionUnits = PathPositionUnits::Distance;
    float speed = 0;
    CartUpdateMethod updateMethod = CartUpdateMethod::Tick;

    // Sets the position and places the object at once.
    void SetCartPosition(float distanceAlongPath);
    // Puts the object where `position` says.
    void Place();

    void Fields(FieldVisitor& f) override {
        f("path", path);
        f("position", position);
        f("positionUnits", positionUnits);
        f("speed", speed);
        f("updateMethod", updateMethod);
    }
    void Enabled() override;
    void Disabled() override;
    void Tick(float dt) override;
    void PhysicsTick(float dt) override;
    void LateTick(float dt) override;

private:
    void Advance(float dt);
    ReportOnce reports_;
};

} // namespace engine
