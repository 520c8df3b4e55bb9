#pragma once
#include "engine/core/Math.h"

namespace Tarn::InputSystem {

// The input surface's 2D box collider, whose size the background fitter sets (the physics
// module's collider, through its adapter on the surface).
class IBackgroundSurfacePart {
public:
    virtual ~IBackgroundSurfacePart() = default;
    virtual void SetSurfaceSize(engine::Vec2 size) = 0;
};

} // namespace Tarn::InputSystem
