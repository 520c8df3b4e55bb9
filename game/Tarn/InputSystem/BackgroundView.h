#pragma once
#include "engine/core/Math.h"

namespace Tarn::InputSystem {

// What the background fitter needs of the perspective camera above the input surface. The
// gameplay camera's component provides it (the renderer's camera, through its adapter).
class IBackgroundCamera {
public:
    virtual ~IBackgroundCamera() = default;
    virtual float FieldOfView() const = 0;   // vertical, degrees
    virtual float FarClipPlane() const = 0;
    virtual float Aspect() const = 0;        // width over height of the view
};

// A part of the input surface whose size the fitter sets: the sprite's drawn size, the 2D box
// collider's size.
class IBackgroundSurfacePart {
public:
    virtual ~IBackgroundSurfacePart() = default;
    virtual void SetSurfaceSize(engine::Vec2 size) = 0;
};

} // namespace Tarn::InputSystem
